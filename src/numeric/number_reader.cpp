#include "numeric/number_reader.h"

#include "numeric/decimal_powers.h"

namespace deviation_rank {

namespace {

constexpr int kMaxSignificantDigits = 64;
// From a decimal exponent n of 5120 on a token reads as infinity, and from
// -5120 down as zero, whatever its digits: the three scaling factors reach no
// further.
constexpr int kInfiniteExponent = 5120;
// Counters stop here; any larger value means the same thing.
constexpr std::int64_t kCounterLimit = std::int64_t{1} << 40;

void CountUp(std::int64_t& counter, std::int64_t step = 1) {
  if (counter < kCounterLimit) counter += step;
}

// value * 10^n for -5120 < n < 5120, and whether a finite value ran out of
// the extended range on the way.
Extended Scale(Extended value, int n, bool& overflow) {
  overflow = false;
  if (n > 0) {
    Extended scaled = MultiplyByPowerOfTen(value, n);
    overflow = scaled == kExtendedInfinity;
    return scaled;
  }
  if (n < 0) return DivideByPowerOfTen(value, -n);
  return value;
}

}  // namespace

void NumberScanner::AddDigit(int digit) {
  const bool in_fraction = state_ == State::kFraction;
  if (significant_ == 0 && digit == 0) {
    // A leading zero adds nothing to the value but still moves the point.
    if (in_fraction) CountUp(fraction_count_);
    return;
  }
  if (significant_ < kMaxSignificantDigits) {
    digits_ = digits_ * 10 + digit;
    ++significant_;
    if (in_fraction) CountUp(fraction_count_);
  } else if (!in_fraction) {
    CountUp(integer_excess_);
  }
}

void NumberScanner::Add(unsigned char byte) {
  const bool digit = byte >= '0' && byte <= '9';
  const bool sign = byte == '+' || byte == '-';
  const bool point = byte == '.';
  const bool exponent = byte == 'e' || byte == 'E';
  switch (state_) {
    case State::kStart:
      if (sign) {
        negative_ = byte == '-';
        state_ = State::kAfterSign;
        return;
      }
      [[fallthrough]];
    case State::kAfterSign:
    case State::kInteger:
      if (digit) {
        state_ = State::kInteger;
        AddDigit(byte - '0');
      } else if (point) {
        state_ = State::kFraction;
      } else if (exponent) {
        state_ = State::kExponentLetter;
      } else {
        state_ = State::kBroken;
      }
      return;
    case State::kFraction:
      if (digit) {
        AddDigit(byte - '0');
      } else {
        state_ = exponent ? State::kExponentLetter : State::kBroken;
      }
      return;
    case State::kExponentLetter:
      if (sign) {
        exponent_negative_ = byte == '-';
        state_ = State::kExponentSign;
        return;
      }
      [[fallthrough]];
    case State::kExponentSign:
    case State::kExponentDigits:
      if (digit) {
        state_ = State::kExponentDigits;
        if (exponent_ < kCounterLimit) exponent_ = exponent_ * 10 + (byte - '0');
      } else {
        state_ = State::kBroken;
      }
      return;
    case State::kBroken: return;
  }
}

NumberReading NumberScanner::Finish() const {
  using Status = NumberReading::Status;
  constexpr Extended kInfinity = kExtendedInfinity;
  if (state_ != State::kInteger && state_ != State::kFraction && state_ != State::kExponentDigits) {
    return {Status::kNotANumber, 0};
  }
  // The decimal exponent of the digits kept: the written one, plus the
  // integer digits dropped beyond the 64th significant one, less the digits
  // after the point that were kept. It alone decides the saturation.
  const std::int64_t n =
      (exponent_negative_ ? -exponent_ : exponent_) + integer_excess_ - fraction_count_;
  if (n >= kInfiniteExponent) return {Status::kNumber, negative_ ? -kInfinity : kInfinity};
  if (n <= -kInfiniteExponent) return {Status::kNumber, negative_ ? -Extended{0} : 0};
  // Within it, a value beyond the extended range overflows in the scaling.
  bool overflow = false;
  const Extended value = Scale(digits_, static_cast<int>(n), overflow);
  if (overflow) return {Status::kOverflow, negative_ ? -kInfinity : kInfinity};
  return {Status::kNumber, negative_ ? -value : value};
}

NumberReading ReadNumber(std::string_view token) {
  NumberScanner scanner;
  for (char c : token) scanner.Add(static_cast<unsigned char>(c));
  return scanner.Finish();
}

}  // namespace deviation_rank
