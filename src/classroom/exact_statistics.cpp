// Big unsigned integers of 32-bit limbs, just the operations the exact
// statistics need: adding a shifted small integer, subtracting, multiplying,
// dividing by a 32-bit integer, the integer square root, and rounding a
// ratio to the nearest double.
#include "classroom/exact_statistics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

using Limbs = std::vector<std::uint32_t>;

constexpr int kLeastExponent = -1074;  // the unit of the sum: the least subnormal
constexpr int kBitsKept = 55;          // a quotient's bits before rounding: 53, a guard, one more

void Trim(Limbs& a) {
  while (!a.empty() && a.back() == 0) a.pop_back();
}

int BitLength(const Limbs& a) {
  if (a.empty()) return 0;
  return static_cast<int>(32 * (a.size() - 1)) + std::bit_width(a.back());
}

bool Bit(const Limbs& a, int i) {
  const std::size_t limb = static_cast<std::size_t>(i / 32);
  return limb < a.size() && ((a[limb] >> (i % 32)) & 1) != 0;
}

// a += value * 2^shift, for value below 2^128 given as two 64-bit halves.
void AddShifted(Limbs& a, std::uint64_t low, std::uint64_t high, int shift) {
  const std::size_t first = static_cast<std::size_t>(shift / 32);
  const int offset = shift % 32;
  // The value's bits from the first limb on: up to 128 + 31 bits, 5 limbs.
  std::uint32_t parts[6] = {};
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t word = i < 2 ? low : high;
    const std::uint32_t limb = static_cast<std::uint32_t>(word >> (32 * (i % 2)));
    parts[i] |= limb << offset;
    if (offset != 0) parts[i + 1] |= limb >> (32 - offset);
  }
  if (a.size() < first + 7) a.resize(first + 7, 0);
  std::uint64_t carry = 0;
  std::size_t i = first;
  for (int j = 0; j < 6; ++j, ++i) {
    const std::uint64_t sum = std::uint64_t{a[i]} + parts[j] + carry;
    a[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  for (; carry != 0; ++i) {
    if (i == a.size()) a.push_back(0);
    const std::uint64_t sum = std::uint64_t{a[i]} + carry;
    a[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
}

int Compare(const Limbs& a, const Limbs& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// a - b, for trimmed a >= b.
Limbs Subtract(const Limbs& a, const Limbs& b) {
  Limbs out(a.size());
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::int64_t d = std::int64_t{a[i]} - (i < b.size() ? b[i] : 0) - borrow;
    borrow = d < 0;
    out[i] = static_cast<std::uint32_t>(d + (borrow << 32));
  }
  Trim(out);
  return out;
}

Limbs Multiply(const Limbs& a, const Limbs& b) {
  Limbs out(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::uint64_t t = std::uint64_t{a[i]} * b[j] + out[i + j] + carry;
      out[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    out[i + b.size()] = static_cast<std::uint32_t>(carry);
  }
  Trim(out);
  return out;
}

Limbs MultiplySmall(const Limbs& a, std::uint32_t m) {
  Limbs out(a.size() + 1, 0);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::uint64_t t = std::uint64_t{a[i]} * m + carry;
    out[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
  out[a.size()] = static_cast<std::uint32_t>(carry);
  Trim(out);
  return out;
}

// a / d, rounded down; remainder says whether anything was left over.
Limbs DivideSmall(const Limbs& a, std::uint32_t d, bool& remainder) {
  Limbs out(a.size());
  std::uint64_t rest = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    const std::uint64_t t = (rest << 32) | a[i];
    out[i] = static_cast<std::uint32_t>(t / d);
    rest = t % d;
  }
  remainder = remainder || rest != 0;
  Trim(out);
  return out;
}

Limbs ShiftLeft(const Limbs& a, int shift) {
  if (a.empty()) return a;
  const std::size_t limbs = static_cast<std::size_t>(shift / 32);
  const int bits = shift % 32;
  Limbs out(a.size() + limbs + 1, 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    out[i + limbs] |= a[i] << bits;
    if (bits != 0) out[i + limbs + 1] |= a[i] >> (32 - bits);
  }
  Trim(out);
  return out;
}

// The integer square root, rounded down, by the digit-by-digit method;
// exact says whether it is the root exactly.
Limbs SquareRoot(const Limbs& a, bool& exact) {
  Limbs root;
  Limbs rest;  // what is left of a's leading bits once root^2 is taken off
  const int top = (BitLength(a) + 1) / 2 * 2;
  for (int bit = top - 2; bit >= 0; bit -= 2) {
    // rest := rest * 4 + the next two bits of a; trial := root * 4 + 1.
    rest = ShiftLeft(rest, 2);
    const std::uint32_t two = (Bit(a, bit + 1) ? 2u : 0u) | (Bit(a, bit) ? 1u : 0u);
    if (two != 0) {
      if (rest.empty()) rest.push_back(0);
      rest[0] |= two;
    }
    Limbs trial = ShiftLeft(root, 2);
    if (trial.empty()) trial.push_back(0);
    trial[0] |= 1;
    root = ShiftLeft(root, 1);
    if (Compare(rest, trial) >= 0) {
      rest = Subtract(rest, trial);
      if (root.empty()) root.push_back(0);
      root[0] |= 1;
    }
  }
  exact = rest.empty();
  return root;
}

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

double ExactMoments::Ratio(std::uint32_t divisor) const {
  Limbs positive = positive_;
  Limbs negative = negative_;
  Trim(positive);
  Trim(negative);
  const bool below_zero = Compare(positive, negative) < 0;
  const Limbs difference = below_zero ? Subtract(negative, positive) : Subtract(positive, negative);
  const double magnitude = RoundRatio(difference, kLeastExponent, divisor, 1);
  return below_zero ? -magnitude : magnitude;
}

double ExactMoments::Mean() const {
  return Ratio(count_);
}

double ExactMoments::Sum() const {
  return Ratio(1);
}

double ExactMoments::StandardDeviation(Divisor divisor) const {
  // sum (x - mean)^2 = (N Q - S^2) / N, in units of 2^-2148; over N (or N -
  // 1) again, and the root takes the units to 2^-1074.
  Limbs positive = positive_;
  Limbs negative = negative_;
  Limbs squares = squares_;
  Trim(positive);
  Trim(negative);
  Trim(squares);
  const Limbs sum =
      Compare(positive, negative) < 0 ? Subtract(negative, positive) : Subtract(positive, negative);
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
