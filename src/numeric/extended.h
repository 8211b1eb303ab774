// The extended type: a 64-bit significand with an explicit leading bit, a
// 15-bit exponent and a sign, rounding to nearest with ties to even. Every
// step the program takes "at extended precision" is written in `Extended`;
// a value becomes a double only where it is stored as one (StoreDouble).
//
// Two representations give the same bits, and the core is written against
// either: the x87's long double (x87/extended_type.h), and a software type
// (software/extended_type.h); CMake puts the chosen one's folder on the
// include path. Each provides
//   Extended, kExtendedInfinity, ExtendedFromParts(significand, exponent),
//   StoreDouble, BitsOf, ExtendedFromBits, Sqrt, ScaledByPowerOfTwo, Abs,
//   SignBit, IsFinite, ExtendedFlags, ClearExtendedFlags
// and the arithmetic and comparison operators of a floating-point type.
#pragma once

#include <cstdint>
#include <limits>

#include "extended_type.h"  // the chosen representation
#include "numeric/extended_format.h"

namespace deviation_rank {

static_assert(std::numeric_limits<double>::digits == 53 && std::numeric_limits<double>::is_iec559,
              "double must be IEEE 754 binary64");

// The binary exponent e of a positive normal x = 2^e * 1.f.
inline int BinaryExponent(Extended x) {
  constexpr int kBias = 16383;
  return (BitsOf(x).sign_exponent & 0x7FFF) - kBias;
}

// x rounded to an integer, ties to even, for 0 <= x < 2^63: after adding
// 2^63 the significand holds 2^63 plus the rounded value exactly.
inline std::uint64_t RoundToInteger(Extended x) {
  const Extended shift = ExtendedFromParts(1, 63);
  return BitsOf(x + shift).significand - (std::uint64_t{1} << 63);
}

}  // namespace deviation_rank
