// The extended format in software: a sign, a 15-bit biased exponent and a
// 64-bit significand with an explicit leading bit, laid out as the x87
// stores it. Every operation gives the correctly rounded result, to nearest
// with ties to even, with subnormals, infinities and NaN, and raises the
// invalid and overflow flags where the x87 raises them with a 64-bit
// precision setting, so that it gives the same bits as the x87 on any
// processor.
//
// It is written from the arithmetic's definition with 64- and 128-bit
// integers: each operation forms its exact result as a 128-bit significand,
// a binary exponent and a sticky bit for anything below, and one rounder
// (Round) makes the extended value of it.
//
//   SoftExtended third = SoftExtended{1} / 3;
//   third.ToDouble() == 0x1.5555555555555p-2    (the extended 0xAAAAAAAAAAAAAAABp-65)
//
// The flags, like the x87's status word, are one record for each thread:
// SoftExtendedFlags() reads them and ClearSoftExtendedFlags() clears them.
// Constant evaluation leaves them alone.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "numeric/extended_format.h"

namespace deviation_rank {

namespace soft_extended_detail {
inline thread_local ExtendedFlagSet flags;
__extension__ typedef unsigned __int128 U128;  // GCC and clang; 64-bit targets

constexpr int kBias = 16383;
constexpr std::uint16_t kMaxBiased = 0x7FFF;  // infinities and NaN
constexpr std::uint64_t kLeadingBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
// The unit of the last place of a value with biased exponent 1 (and of every
// subnormal): 2^(1 - 16383 - 63).
constexpr int kSmallestUnit = 1 - kBias - 63;

constexpr void FlagInvalid() {
  if (!std::is_constant_evaluated()) flags.invalid = true;
}
constexpr void FlagOverflow() {
  if (!std::is_constant_evaluated()) flags.overflow = true;
}

constexpr int LeadingZeros(U128 x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  if (high != 0) return std::countl_zero(high);
  return 64 + std::countl_zero(static_cast<std::uint64_t>(x));
}
}  // namespace soft_extended_detail

inline ExtendedFlagSet SoftExtendedFlags() {
  return soft_extended_detail::flags;
}
inline void ClearSoftExtendedFlags() {
  soft_extended_detail::flags = {};
}

class SoftExtended {
 public:
  constexpr SoftExtended() = default;

  // Exact: every double is an extended value.
  constexpr SoftExtended(double value) {  // NOLINT: converts implicitly, as long double does
    using namespace soft_extended_detail;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
      if (fraction == 0) {
        *this = Infinity(negative);
      } else {
        // A signalling NaN is quieted on the way in, and says so.
        if ((fraction & (std::uint64_t{1} << 51)) == 0) FlagInvalid();
        *this = FromBits({kLeadingBit | kQuietBit | (fraction << 11),
                          static_cast<std::uint16_t>((negative ? 0x8000 : 0) | kMaxBiased)});
      }
      return;
    }
    if (biased == 0) {
      *this = fraction == 0 ? Zero(negative) : Exact(negative, -1074, fraction);
      return;
    }
    *this = Exact(negative, biased - 1075, fraction | (std::uint64_t{1} << 52));
  }

  // Exact for every integer up to 64 bits.
  template <std::integral Integer>
  constexpr SoftExtended(Integer value) {  // NOLINT: converts implicitly, as long double does
    const bool negative = value < 0;
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (negative) magnitude = ~magnitude + 1;
    *this = magnitude == 0 ? Zero(false) : Exact(negative, 0, magnitude);
  }

  // The value with these fields.
  static constexpr SoftExtended FromBits(ExtendedBits bits) {
    SoftExtended x;
    x.sign_exponent_ = bits.sign_exponent;
    x.significand_ = bits.significand;
    return x;
  }
  // significand * 2^exponent, which must be exact (a constant's digits).
  static constexpr SoftExtended FromParts(std::uint64_t significand, int exponent) {
    return significand == 0 ? Zero(false) : Exact(false, exponent, significand);
  }
  static constexpr SoftExtended Infinity(bool negative = false) {
    return FromBits({soft_extended_detail::kLeadingBit,
                     static_cast<std::uint16_t>((negative ? 0x8000 : 0) | 0x7FFF)});
  }

  constexpr std::uint64_t Significand() const { return significand_; }
  constexpr std::uint16_t SignExponent() const { return sign_exponent_; }
  constexpr bool SignBit() const { return (sign_exponent_ & 0x8000) != 0; }
  constexpr int Biased() const { return sign_exponent_ & 0x7FFF; }
  constexpr bool IsNaN() const {
    return Biased() == soft_extended_detail::kMaxBiased &&
           significand_ != soft_extended_detail::kLeadingBit;
  }
  constexpr bool IsInfinite() const {
    return Biased() == soft_extended_detail::kMaxBiased &&
           significand_ == soft_extended_detail::kLeadingBit;
  }
  constexpr bool IsFinite() const { return Biased() != soft_extended_detail::kMaxBiased; }
  constexpr bool IsZero() const { return IsFinite() && significand_ == 0; }

  // The nearest double, ties to even, with the double's subnormals; beyond
  // its range, infinity and the overflow flag.
  constexpr double ToDouble() const;
  // x * 2^n with a single rounding.
  constexpr SoftExtended Scaled(int n) const;
  constexpr SoftExtended Sqrt() const;

  constexpr SoftExtended operator-() const {
    return FromBits({significand_, static_cast<std::uint16_t>(sign_exponent_ ^ 0x8000)});
  }
  constexpr SoftExtended Abs() const {
    return FromBits({significand_, static_cast<std::uint16_t>(sign_exponent_ & 0x7FFF)});
  }

  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add(a, b); }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    // A NaN operand keeps its own sign.
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    return Add(a, -b);
  }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) { return Multiply(a, b); }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return Divide(a, b); }
  constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // == and != are quiet; <, <=, > and >= are signalling: a NaN operand
  // raises the invalid flag, as the x87 comparisons the compilers emit do.
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) {
      if (a.IsSignallingNaN() || b.IsSignallingNaN()) soft_extended_detail::FlagInvalid();
      return false;
    }
    if (a.IsZero() && b.IsZero()) return true;
    return a.sign_exponent_ == b.sign_exponent_ && a.significand_ == b.significand_;
  }
  friend constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
    if (a.IsNaN() || b.IsNaN()) {
      soft_extended_detail::FlagInvalid();
      return std::partial_ordering::unordered;
    }
    if (a.IsZero() && b.IsZero()) return std::partial_ordering::equivalent;
    if (a.SignBit() != b.SignBit()) {
      return a.SignBit() ? std::partial_ordering::less : std::partial_ordering::greater;
    }
    // Magnitudes are ordered as (biased exponent, significand); zero is (0, 0).
    const auto magnitude = [](SoftExtended x) {
      return (soft_extended_detail::U128{static_cast<std::uint16_t>(x.Biased())} << 64) |
             x.significand_;
    };
    const auto ma = magnitude(a);
    const auto mb = magnitude(b);
    if (ma == mb) return std::partial_ordering::equivalent;
    return (ma > mb) != a.SignBit() ? std::partial_ordering::greater : std::partial_ordering::less;
  }

 private:
  static constexpr SoftExtended Zero(bool negative) {
    return FromBits({0, static_cast<std::uint16_t>(negative ? 0x8000 : 0)});
  }
  // The default NaN of an invalid operation (the x87's "real indefinite").
  static constexpr SoftExtended DefaultNaN() {
    return FromBits({soft_extended_detail::kLeadingBit | soft_extended_detail::kQuietBit, 0xFFFF});
  }
  constexpr bool IsSignallingNaN() const {
    return IsNaN() && (significand_ & soft_extended_detail::kQuietBit) == 0;
  }
  // A NaN operand's result: the NaN (of the two, the one with the larger
  // significand) made quiet; a signalling one raises the invalid flag.
  static constexpr SoftExtended PropagateNaN(SoftExtended a, SoftExtended b);

  // The unit exponent e and significand m with |x| = m * 2^e, for a finite x.
  constexpr int UnitExponent() const {
    return (Biased() == 0 ? 1 : Biased()) - soft_extended_detail::kBias - 63;
  }

  // sign * significand * 2^exponent, representable exactly.
  static constexpr SoftExtended Exact(bool negative, int exponent, std::uint64_t significand) {
    return Round(negative, exponent, significand, false);
  }
  // The extended value nearest to sign * (significand + sticky) * 2^exponent,
  // significand not 0, where sticky stands for nonzero bits below the last.
  static constexpr SoftExtended Round(bool negative, int exponent,
                                      soft_extended_detail::U128 significand, bool sticky);

  static constexpr SoftExtended Add(SoftExtended a, SoftExtended b);
  static constexpr SoftExtended Multiply(SoftExtended a, SoftExtended b);
  static constexpr SoftExtended Divide(SoftExtended a, SoftExtended b);

  std::uint64_t significand_ = 0;
  std::uint16_t sign_exponent_ = 0;
};

constexpr SoftExtended SoftExtended::PropagateNaN(SoftExtended a, SoftExtended b) {
  if (a.IsSignallingNaN() || b.IsSignallingNaN()) soft_extended_detail::FlagInvalid();
  SoftExtended chosen = a;
  if (!a.IsNaN()) {
    chosen = b;
  } else if (b.IsNaN()) {
    const std::uint64_t ma = a.significand_ | soft_extended_detail::kQuietBit;
    const std::uint64_t mb = b.significand_ | soft_extended_detail::kQuietBit;
    if (mb > ma || (mb == ma && !b.SignBit())) chosen = b;
  }
  chosen.significand_ |= soft_extended_detail::kQuietBit;
  return chosen;
}

constexpr SoftExtended SoftExtended::Round(bool negative, int exponent,
                                           soft_extended_detail::U128 significand, bool sticky) {
  using namespace soft_extended_detail;
  // Put the leading bit at bit 127: |x| = significand * 2^exponent.
  const int zeros = LeadingZeros(significand);
  significand <<= zeros;
  exponent -= zeros;
  // The unit of the result: 64 bits below the leading one, but not below
  // the subnormals' unit.
  const int leading = exponent + 127;  // the leading bit's weight, 2^leading
  int unit = leading - 63;
  if (unit < kSmallestUnit) unit = kSmallestUnit;
  const int shift = unit - exponent;  // bits that go, at least 64
  std::uint64_t kept;
  bool round_up;
  if (shift > 128) {
    kept = 0;
    round_up = false;  // below half the smallest subnormal
  } else if (shift == 128) {
    kept = 0;
    const U128 half = U128{1} << 127;
    round_up = significand > half || (significand == half && sticky);
  } else {
    kept = static_cast<std::uint64_t>(significand >> shift);
    const U128 rest = significand & ((U128{1} << shift) - 1);
    const U128 half = U128{1} << (shift - 1);
    round_up = rest > half || (rest == half && (sticky || (kept & 1) != 0));
  }
  if (round_up) {
    ++kept;
    if (kept == 0) {  // carried out of the significand
      kept = kLeadingBit;
      ++unit;
    }
  }
  const std::uint16_t sign = negative ? 0x8000 : 0;
  if (kept == 0) return Zero(negative);
  // A subnormal keeps the biased exponent 0; a carry into its leading bit
  // makes it the smallest normal.
  const int biased = (kept & kLeadingBit) == 0 ? 0 : unit + 63 + kBias;
  if (biased >= kMaxBiased) {
    FlagOverflow();
    return Infinity(negative);
  }
  return FromBits({kept, static_cast<std::uint16_t>(sign | biased)});
}

constexpr SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b) {
  using namespace soft_extended_detail;
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  if (a.IsInfinite() || b.IsInfinite()) {
    if (a.IsInfinite() && b.IsInfinite() && a.SignBit() != b.SignBit()) {
      FlagInvalid();
      return DefaultNaN();
    }
    return a.IsInfinite() ? a : b;
  }
  if (a.IsZero() && b.IsZero()) return Zero(a.SignBit() && b.SignBit());
  if (a.IsZero()) return b;
  if (b.IsZero()) return a;
  // Both significands at bit 126 and below, so that the sum cannot carry
  // out; the smaller is shifted down to the larger's exponent, what falls
  // off kept as sticky.
  int ea = a.UnitExponent() - 63;
  int eb = b.UnitExponent() - 63;
  U128 ma = U128{a.significand_} << 63;
  U128 mb = U128{b.significand_} << 63;
  bool negative_a = a.SignBit();
  bool negative_b = b.SignBit();
  if (ea < eb || (ea == eb && ma < mb)) {
    std::swap(ea, eb);
    std::swap(ma, mb);
    std::swap(negative_a, negative_b);
  }
  bool sticky = false;
  const int distance = ea - eb;
  if (distance >= 128) {
    sticky = true;
    mb = 0;
  } else if (distance > 0) {
    sticky = (mb & ((U128{1} << distance) - 1)) != 0;
    mb >>= distance;
  }
  if (negative_a == negative_b) return Round(negative_a, ea, ma + mb, sticky);
  // a's magnitude is the larger. A sticky remainder of b lowers the
  // difference by less than one of its units: take one off, and keep sticky.
  U128 difference = ma - mb;
  if (sticky) --difference;
  if (difference == 0) return Zero(false);  // exact cancellation: +0 to nearest
  return Round(negative_a, ea, difference, sticky);
}

constexpr SoftExtended SoftExtended::Multiply(SoftExtended a, SoftExtended b) {
  using namespace soft_extended_detail;
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsInfinite() || b.IsInfinite()) {
    if (a.IsZero() || b.IsZero()) {
      FlagInvalid();
      return DefaultNaN();
    }
    return Infinity(negative);
  }
  if (a.IsZero() || b.IsZero()) return Zero(negative);
  const U128 product = U128{a.significand_} * b.significand_;
  return Round(negative, a.UnitExponent() + b.UnitExponent(), product, false);
}

constexpr SoftExtended SoftExtended::Divide(SoftExtended a, SoftExtended b) {
  using namespace soft_extended_detail;
  if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
  const bool negative = a.SignBit() != b.SignBit();
  if (a.IsInfinite()) {
    if (b.IsInfinite()) {
      FlagInvalid();
      return DefaultNaN();
    }
    return Infinity(negative);
  }
  if (b.IsInfinite()) return Zero(negative);
  if (b.IsZero()) {
    if (a.IsZero()) {
      FlagInvalid();
      return DefaultNaN();
    }
    return Infinity(negative);  // division by zero, not a fault here
  }
  if (a.IsZero()) return Zero(negative);
  // Both significands with their leading bit at bit 63.
  const int za = std::countl_zero(a.significand_);
  const int zb = std::countl_zero(b.significand_);
  const std::uint64_t ma = a.significand_ << za;
  const std::uint64_t mb = b.significand_ << zb;
  const int exponent = (a.UnitExponent() - za) - (b.UnitExponent() - zb);
  // ma * 2^64 / mb lies in [2^63, 2^65); 62 more quotient bits follow from
  // the remainder, and what remains after them is the sticky bit.
  const U128 numerator = U128{ma} << 64;
  const U128 quotient = numerator / mb;
  const U128 remainder = numerator % mb;
  const U128 more = (remainder << 62) / mb;
  const bool sticky = (remainder << 62) % mb != 0;
  return Round(negative, exponent - 64 - 62, (quotient << 62) | more, sticky);
}

constexpr SoftExtended SoftExtended::Sqrt() const {
  using namespace soft_extended_detail;
  if (IsNaN()) return PropagateNaN(*this, *this);
  if (IsZero()) return *this;  // sqrt(-0) is -0
  if (SignBit()) {
    FlagInvalid();
    return DefaultNaN();
  }
  if (IsInfinite()) return *this;
  // |x| = m * 2^e with e made even: sqrt = sqrt(m) * 2^(e/2).
  const int zeros = std::countl_zero(significand_);
  U128 m = U128{significand_ << zeros};
  int e = UnitExponent() - zeros;
  if (e % 2 != 0) {
    m <<= 1;
    --e;
  }
  // The root digit by digit, two bits of m (66 of them, top first) and then
  // two zero bits at a time: 67 bits of root, the remainder telling whether
  // anything is left below them.
  constexpr int kInputPairs = 33;
  constexpr int kZeroPairs = 34;
  U128 root = 0;
  U128 remainder = 0;
  for (int pair = 0; pair < kInputPairs + kZeroPairs; ++pair) {
    const int top = 2 * (kInputPairs - 1 - pair);
    const U128 next = pair < kInputPairs ? (m >> top) & 3 : 0;
    remainder = (remainder << 2) | next;
    const U128 trial = (root << 2) | 1;
    root <<= 1;
    if (remainder >= trial) {
      remainder -= trial;
      root |= 1;
    }
  }
  return Round(false, e / 2 - kZeroPairs, root, remainder != 0);
}

constexpr SoftExtended SoftExtended::Scaled(int n) const {
  if (!IsFinite() || IsZero()) return *this;
  return Round(SignBit(), UnitExponent() + n, significand_, false);
}

constexpr double SoftExtended::ToDouble() const {
  using namespace soft_extended_detail;
  const std::uint64_t sign = SignBit() ? std::uint64_t{1} << 63 : 0;
  if (IsNaN()) {
    if (IsSignallingNaN()) FlagInvalid();
    // Quiet, with the top 52 bits of the fraction.
    const std::uint64_t fraction = ((significand_ | kQuietBit) & ~kLeadingBit) >> 11;
    return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52) | fraction);
  }
  if (IsInfinite()) return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52));
  if (IsZero()) return std::bit_cast<double>(sign);
  // The double's unit: 52 bits below the leading one, not below 2^-1074.
  const int zeros = std::countl_zero(significand_);
  const std::uint64_t m = significand_ << zeros;
  const int e = UnitExponent() - zeros;  // |x| = m * 2^e, leading bit at 63
  int unit = e + 63 - 52;
  if (unit < -1074) unit = -1074;
  const int shift = unit - e;  // at least 11
  std::uint64_t kept;
  bool round_up;
  if (shift >= 65) {
    kept = 0;
    round_up = false;
  } else if (shift == 64) {
    kept = 0;
    round_up = m > kLeadingBit;  // a tie rounds to the even 0
  } else {
    kept = m >> shift;
    const std::uint64_t rest = m & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    round_up = rest > half || (rest == half && (kept & 1) != 0);
  }
  if (round_up) {
    ++kept;
    if (kept == std::uint64_t{1} << 53) {
      kept >>= 1;
      ++unit;
    }
  }
  if (kept == 0) return std::bit_cast<double>(sign);
  if (kept < (std::uint64_t{1} << 52)) return std::bit_cast<double>(sign | kept);  // subnormal
  const int biased = unit + 52 + 1023;
  if (biased >= 0x7FF) {
    FlagOverflow();
    return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52));
  }
  return std::bit_cast<double>(sign | (static_cast<std::uint64_t>(biased) << 52) |
                               (kept & ((std::uint64_t{1} << 52) - 1)));
}

}  // namespace deviation_rank
