// The extended type: a 64-bit significand with an explicit leading bit, a
// 15-bit exponent and a sign, rounding to nearest with ties to even. Every
// step the program takes "at extended precision" is written in `Extended`;
// a value becomes a double only where it is stored as one (StoreDouble).
//
// Here it is the x87 80-bit format, the hardware's long double. Its results
// are exact only while the x87 works with a 64-bit significand and rounds to
// nearest, which the entry point and the unit tests set before they start.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit extended format");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must be the x87 80-bit extended format");
static_assert(std::numeric_limits<double>::digits == 53 && std::numeric_limits<double>::is_iec559,
              "double must be IEEE 754 binary64");

// An extended intermediate rounded to the double it is stored as.
inline double StoreDouble(Extended value) {
  return static_cast<double>(value);
}

// The two fields of an extended value: the significand (leading bit
// explicit) and the biased exponent with the sign in its top bit.
struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
};
inline ExtendedBits BitsOf(Extended x) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&x) + sizeof bits.significand,
              sizeof bits.sign_exponent);
  return bits;
}

// The binary exponent e of a positive normal x = 2^e * 1.f.
inline int BinaryExponent(Extended x) {
  constexpr int kBias = 16383;
  return (BitsOf(x).sign_exponent & 0x7FFF) - kBias;
}

// x rounded to an integer, ties to even, for 0 <= x < 2^63: after adding
// 2^63 the significand holds 2^63 plus the rounded value exactly.
inline std::uint64_t RoundToInteger(Extended x) {
  constexpr Extended kShift = 0x1p63L;
  return BitsOf(x + kShift).significand - (std::uint64_t{1} << 63);
}
