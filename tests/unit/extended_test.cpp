// The extended type's own helpers against the C library's x87 long double:
// scaling by a power of two is ldexpl's single rounding, bit for bit, from
// the largest values to below the smallest subnormal. Built wherever there
// is an x87, for either representation of the type.
#include "numeric/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "support/samples.h"
#include "support/x87.h"

using namespace deviation_rank;

namespace {

long double Hard(Extended x) {
  return X87FromBits(BitsOf(x));
}

// The same value's fields, NaN payloads included.
bool SameBits(Extended ours, long double library) {
  const ExtendedBits bits = BitsOf(ours);
  const ExtendedBits hard = BitsOfX87(library);
  return bits.significand == hard.significand && bits.sign_exponent == hard.sign_exponent;
}

TEST(Extended, ScaledByPowerOfTwoIsLdexp) {
  // Values at the ends of the range and in between, against scales that
  // cross every boundary: overflow, the smallest normal, subnormals with
  // ties (a significand ending in 1 then 0s), and far below.
  const Extended kValues[] = {
      1,
      -1,
      ExtendedFromBits({0xC000000000000001, 0x3FFF}),  // 1.5 plus one unit: ties once shifted
      ExtendedFromBits({0xFFFFFFFFFFFFFFFF, 0x7FFE}),  // the largest finite
      ExtendedFromBits({0x8000000000000000, 0x0001}),  // the smallest normal
      ExtendedFromBits({0x0000000000000001, 0x0000}),  // the smallest subnormal
      ExtendedFromBits({0x4000000000000003, 0x8000}),  // a negative subnormal
      ExtendedFromBits({0xFFFFFFFFFFFFFFFF, 0x3FBE}),  // just below 2^-64
      ExtendedFromBits({0x8000000000000000, 0x3FBF}),  // 2^-64
      0,
      -Extended{0},
      kExtendedInfinity,
      -kExtendedInfinity,
  };
  const int kScales[] = {0,      1,     -1,     63,     -63,    64,     -64,    -65,
                         16383,  16384, -16382, -16383, -16445, -16446, -16447, -16318,
                         -16381, 32766, 32767,  -32764, -32765, -32830, -49018, -49020,
                         49149,  49150, -40000, 40000,  100000, -100000};
  for (const Extended x : kValues) {
    for (const int n : kScales) {
      EXPECT_TRUE(SameBits(ScaledByPowerOfTwo(x, n), std::ldexp(Hard(x), n)))
          << std::hex << BitsOf(x).sign_exponent << ":" << BitsOf(x).significand << std::dec
          << " * 2^" << n;
    }
  }
}

TEST(Extended, ScaledByPowerOfTwoIsLdexpOnRandomOperands) {
  std::mt19937_64 random(7);
  const int count = Samples(2000000);
  int differences = 0;
  for (int i = 0; i < count; ++i) {
    // Any finite sign; exponents anywhere, near 1 (where a scale into the
    // subnormals takes more than one step) and among the subnormals.
    const std::uint64_t kind = random() % 3;
    const auto biased = static_cast<std::uint16_t>(kind == 0   ? random() % 0x7FFF
                                                   : kind == 1 ? 16383 - 100 + random() % 200
                                                               : random() % 64);
    std::uint64_t significand = random();
    // Significands that round to a tie at some position once shifted: a
    // zero then ones (0111..1), or a one, zeros and a last one (1000..01).
    const int p = 1 + static_cast<int>(random() % 63);
    const std::uint64_t low = (std::uint64_t{1} << p) - 1;
    switch (random() % 4) {
      case 0: significand = (significand & ~low) | low >> 1; break;
      case 1: significand = (significand & ~low) | (low ^ low >> 1) | 1; break;
      case 2: significand &= ~low; break;  // short ones
      default: break;
    }
    // The leading bit is explicit: set for normals, clear for subnormals.
    significand = biased == 0 ? significand & ~(std::uint64_t{1} << 63)
                              : significand | std::uint64_t{1} << 63;
    const auto sign = static_cast<std::uint16_t>(random() % 2 ? 0x8000 : 0);
    const Extended x = ExtendedFromBits({significand, static_cast<std::uint16_t>(sign | biased)});
    // Half of the scales land the result among the subnormals or just
    // around them, where a careless step would round twice.
    const int exponent = biased == 0 ? -16382 : biased - 16383;
    const int n = random() % 2 ? static_cast<int>(random() % 100000) - 50000
                               : -16450 + static_cast<int>(random() % 80) - exponent;
    if (!SameBits(ScaledByPowerOfTwo(x, n), std::ldexp(Hard(x), n)) && differences++ == 0) {
      ADD_FAILURE() << std::hex << biased << ":" << significand << std::dec << " * 2^" << n;
    }
  }
  EXPECT_EQ(differences, 0) << "of " << count;
}

}  // namespace
