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
#include <cstring>
#include <limits>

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
  ExtendedBits bits;
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&x) + sizeof bits.significand,
              sizeof bits.sign_exponent);
  return bits;
}

inline Extended ExtendedFromBits(ExtendedBits bits) {
  Extended x = 0;
  std::memcpy(&x, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&x) + sizeof bits.significand, &bits.sign_exponent,
              sizeof bits.sign_exponent);
  return x;
}

inline Extended Sqrt(Extended x) {
  return std::sqrt(x);
}
// x * 2^n with a single rounding.
inline Extended ScaledByPowerOfTwo(Extended x, int n) {
  return std::ldexp(x, n);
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
