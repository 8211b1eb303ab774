// The extended type as the x87's 80-bit long double, for x86 builds: the
// hardware does every extended step. Its results are exact only while the
// x87 works with a 64-bit significand and rounds to nearest, which the entry
// point and the unit tests set before they start.
//
// Options: replaced by software/extended_type.h where
// DEVIATION_RANK_SOFTWARE_EXTENDED is ON (and on processors without an x87).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/extended_format.h"

namespace deviation_rank {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit extended format");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must be the x87 80-bit extended format");

inline constexpr Extended kExtendedInfinity = std::numeric_limits<Extended>::infinity();

// significand * 2^exponent, exactly (a constant's digits): each factor is a
// power of two, and each partial product lies between 1 and the result.
constexpr Extended ExtendedFromParts(std::uint64_t significand, int exponent) {
  Extended value = static_cast<Extended>(significand);
  Extended factor = exponent < 0 ? 0.5L : 2.0L;
  for (int n = exponent < 0 ? -exponent : exponent; n != 0;) {
    if (n & 1) value *= factor;
    n >>= 1;
    if (n != 0) factor *= factor;
  }
  return value;
}

// An extended intermediate rounded to the double it is stored as.
inline double StoreDouble(Extended value) {
  return static_cast<double>(value);
}

inline ExtendedBits BitsOf(Extended x) {
  return BitsOfX87(x);
}

inline Extended ExtendedFromBits(ExtendedBits bits) {
  return X87FromBits(bits);
}

inline Extended Sqrt(Extended x) {
  return std::sqrt(x);
}
// x * 2^n with a single rounding, in products by exact powers of two
// rather than the C library's ldexpl, which would bring in libm for this
// alone. Steps beyond the range of one power are exact, or their rounding
// cannot matter: a step down by 2^-16318 rounds only where |x| < 2^-64,
// and then the whole result lies below half the smallest subnormal, 0.
inline Extended ScaledByPowerOfTwo(Extended x, int n) {
  constexpr int kLargestPower = 16383;     // 2^16383, the largest power of two
  constexpr int kSmallestNormal = -16382;  // 2^-16382, the smallest normal one
  constexpr int kStepDown = -16382 + 64;   // a step that keeps 64 bits above it
  constexpr Extended kUp = ExtendedFromParts(1, kLargestPower);
  constexpr Extended kDown = ExtendedFromParts(1, kStepDown);
  for (int step = 0; step < 2 && n > kLargestPower; ++step) {
    x *= kUp;
    n -= kLargestPower;
  }
  for (int step = 0; step < 2 && n < kSmallestNormal; ++step) {
    x *= kDown;
    n -= kStepDown;
  }
  // Any further scale gives infinity or 0 whatever x is.
  n = n > kLargestPower ? kLargestPower : n < kSmallestNormal ? kSmallestNormal : n;
  constexpr int kBias = 16383;
  const Extended power =
      ExtendedFromBits({std::uint64_t{1} << 63, static_cast<std::uint16_t>(n + kBias)});
  return x * power;
}
inline Extended Abs(Extended x) {
  return std::fabs(x);
}
inline bool SignBit(Extended x) {
  return std::signbit(x);
}
inline bool IsFinite(Extended x) {
  return std::isfinite(x);
}

// The x87 records its faults in its own status word, which the platform
// reads with the doubles' flags: the type keeps none of its own.
inline ExtendedFlagSet ExtendedFlags() {
  return {};
}
inline void ClearExtendedFlags() {}

}  // namespace deviation_rank
