// The exact statistics on big integers (big_unsigned.h): the sums kept
// whole, and a ratio or a square root rounded once, to the nearest double.
#include "classroom/exact_statistics.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "numeric/big_unsigned.h"

namespace deviation_rank {

namespace {

using namespace big;

constexpr int kLeastExponent = -1074;  // the unit of the sum: the least subnormal
constexpr int kBitsKept = 55;          // a quotient's bits before rounding: 53, a guard, one more

// (q + f) 2^exponent rounded to the nearest double, ties to even, where f is
// 0 or, with sticky, a fraction strictly between 0 and 1; q has at least
// kBitsKept bits unless it is exact.
double RoundToDouble(const Limbs& q, bool sticky, int exponent) {
  const int length = BitLength(q);
  if (length == 0) return 0;
  const int top = length - 1 + exponent;  // the leading bit's power of two
  if (top >= 1024) return HUGE_VAL;
  const int drop = std::max(length - 53, kLeastExponent - exponent);
  if (drop <= 0) {
    double value = 0;
    for (std::size_t i = q.size(); i-- > 0;) value = value * 0x1p32 + q[i];
    return std::ldexp(value, exponent);
  }
  std::uint64_t kept = 0;
  for (int i = length - 1; i >= drop; --i) kept = (kept << 1) | (Bit(q, i) ? 1 : 0);
  const bool half = Bit(q, drop - 1);
  bool below = sticky;
  for (int i = 0; i < drop - 1 && !below; ++i) below = Bit(q, i);
  if (half && (below || (kept & 1) != 0)) ++kept;
  return std::ldexp(static_cast<double>(kept), exponent + drop);
}

// numerator 2^exponent / (d1 d2), correctly rounded.
double RoundRatio(const Limbs& numerator, int exponent, std::uint32_t d1, std::uint32_t d2) {
  const int shift = std::max(0, kBitsKept + 66 - BitLength(numerator));
  bool sticky = false;
  const Limbs q = DivideSmall(DivideSmall(ShiftLeft(numerator, shift), d1, sticky), d2, sticky);
  return RoundToDouble(q, sticky, exponent - shift);
}

// The integer and the power of two of a finite double: x = m 2^e, with
// e >= -1074 and m below 2^53.
void Split(double x, std::uint64_t& m, int& e) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  m = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) {
    e = kLeastExponent;
  } else {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
}

}  // namespace

void ExactMoments::Add(double score) {
  std::uint64_t m;
  int e;
  Split(score, m, e);
  ++count_;
  if (m == 0) return;
  AddShifted(std::signbit(score) ? negative_ : positive_, m, 0, e - kLeastExponent);
  // m^2 below 2^106, as two 64-bit halves.
  const std::uint64_t m_low = m & 0xFFFFFFFF;
  const std::uint64_t m_high = m >> 32;
  const std::uint64_t low_low = m_low * m_low;
  const std::uint64_t cross = 2 * m_low * m_high;  // below 2^(32 + 21 + 1)
  const std::uint64_t high_high = m_high * m_high;
  std::uint64_t low = low_low + (cross << 32);
  std::uint64_t high = high_high + (cross >> 32) + (low < low_low ? 1 : 0);
  AddShifted(squares_, low, high, 2 * (e - kLeastExponent));
}

Limbs ExactMoments::SumMagnitude(bool& below_zero) const {
  Limbs positive = positive_;
  Limbs negative = negative_;
  Trim(positive);
  Trim(negative);
  below_zero = Compare(positive, negative) < 0;
  return below_zero ? Subtract(negative, positive) : Subtract(positive, negative);
}

double ExactMoments::Ratio(std::uint32_t divisor) const {
  bool below_zero = false;
  const double magnitude = RoundRatio(SumMagnitude(below_zero), kLeastExponent, divisor, 1);
  return below_zero ? -magnitude : magnitude;
}

double ExactMoments::Mean() const {
  return Ratio(count_);
}

double ExactMoments::Sum() const {
  return Ratio(1);
}

double ExactMoments::Sd(Divisor divisor) const {
  // sum (x - mean)^2 = (N Q - S^2) / N, in units of 2^-2148; over N (or N -
  // 1) again, and the root takes the units to 2^-1074.
  Limbs squares = squares_;
  Trim(squares);
  bool below_zero = false;
  const Limbs sum = SumMagnitude(below_zero);
  const Limbs spread = Subtract(MultiplySmall(squares, count_), Multiply(sum, sum));
  const std::uint32_t second = divisor == Divisor::kSample ? count_ - 1 : count_;
  // Scale by 4^k, so that the root has kBitsKept bits at least.
  const int half_shift = std::max(0, kBitsKept + 33 - (BitLength(spread) - 64) / 2);
  bool sticky = false;
  const Limbs quotient =
      DivideSmall(DivideSmall(ShiftLeft(spread, 2 * half_shift), count_, sticky), second, sticky);
  bool exact = true;
  const Limbs root = SquareRoot(quotient, exact);
  return RoundToDouble(root, sticky || !exact, kLeastExponent - half_shift);
}

double MeanOfTwo(double a, double b) {
  ExactMoments two;
  two.Add(a);
  two.Add(b);
  return two.Mean();
}

}  // namespace deviation_rank
