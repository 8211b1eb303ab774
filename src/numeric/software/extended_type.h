// The extended type in software (soft_extended.h), for processors without an
// x87 and, by choice, for x86: the same bits as the x87 gives, from integer
// arithmetic alone.
//
// Options: chosen by CMake where DEVIATION_RANK_SOFTWARE_EXTENDED is ON, as
// it is by default on processors other than x86.
#pragma once

#include <cstdint>

#include "numeric/soft_extended.h"

namespace deviation_rank {

using Extended = SoftExtended;

inline constexpr Extended kExtendedInfinity = SoftExtended::Infinity();

// significand * 2^exponent, exactly (a constant's digits).
constexpr Extended ExtendedFromParts(std::uint64_t significand, int exponent) {
  return SoftExtended::FromParts(significand, exponent);
}

// An extended intermediate rounded to the double it is stored as.
constexpr double StoreDouble(Extended value) {
  return value.ToDouble();
}

constexpr ExtendedBits BitsOf(Extended x) {
  return {x.Significand(), x.SignExponent()};
}

constexpr Extended ExtendedFromBits(ExtendedBits bits) {
  return SoftExtended::FromBits(bits);
}

constexpr Extended Sqrt(Extended x) {
  return x.Sqrt();
}
// x * 2^n with a single rounding.
constexpr Extended ScaledByPowerOfTwo(Extended x, int n) {
  return x.Scaled(n);
}
constexpr Extended Abs(Extended x) {
  return x.Abs();
}
constexpr bool SignBit(Extended x) {
  return x.SignBit();
}
constexpr bool IsFinite(Extended x) {
  return x.IsFinite();
}

// The software type's flags, one record for the program like a status word.
inline ExtendedFlagSet ExtendedFlags() {
  return SoftExtendedFlags();
}
inline void ClearExtendedFlags() {
  ClearSoftExtendedFlags();
}

}  // namespace deviation_rank
