// The 80-bit extended format itself, apart from either representation of
// it: its two fields, its two fault flags, and the one place where an x87
// long double is taken apart into its fields and put together again.
//
// The fields of 1.0: the leading bit explicit, the biased exponent 16383; and
// of -2 * 1.5:
//
//   ExtendedFromBits(ExtendedBits{0x8000000000000000, 0x3FFF}) == 1
//   ExtendedFromBits(ExtendedBits{0xC000000000000000, 0xC000}) == -3
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

namespace deviation_rank {

// The two fields, in the order the x87 stores them: the significand with its
// leading bit, then the biased exponent with the sign in its top bit.
struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t sign_exponent;
};

// The faults that end a run, as the extended arithmetic records them.
struct ExtendedFlagSet {
  bool invalid = false;   // an invalid operation: inf - inf, 0 * inf, 0 / 0, a signalling NaN...
  bool overflow = false;  // a finite result rounded beyond the format's range
};

// An x87 long double's fields (only where long double is that format).
template <typename X87 = long double>
requires(std::numeric_limits<X87>::digits == 64) ExtendedBits BitsOfX87(X87 x) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &x, sizeof bits.significand);
  std::memcpy(&bits.sign_exponent, reinterpret_cast<const char*>(&x) + sizeof bits.significand,
              sizeof bits.sign_exponent);
  return bits;
}

// The x87 long double with these fields.
template <typename X87 = long double>
requires(std::numeric_limits<X87>::digits == 64) X87 X87FromBits(ExtendedBits bits) {
  X87 x = 0;
  std::memcpy(&x, &bits.significand, sizeof bits.significand);
  std::memcpy(reinterpret_cast<char*>(&x) + sizeof bits.significand, &bits.sign_exponent,
              sizeof bits.sign_exponent);
  return x;
}

}  // namespace deviation_rank
