// Powers of ten at extended precision: exact as far as they can be, and the
// three rounded steps of a scaling close to the exact power everywhere.
#include "numeric/decimal_powers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "support/wide.h"

using namespace deviation_rank;

namespace {

TEST(DecimalPowers, ExactUpToTenToThe27) {
  // 10^n = 5^n 2^n, exact while 5^n fits 64 bits.
  std::uint64_t five_to_the_n = 1;
  for (int n = 0; n <= 27; ++n, five_to_the_n *= 5) {
    EXPECT_EQ(SmallPowerOfTen(n), ScaledByPowerOfTwo(static_cast<Extended>(five_to_the_n), n)) << n;
  }
}

// Within this many units in the last place of the exact 10^n, after at most
// three rounded factors and as many rounded products.
constexpr double kStepsError = 3;

double UlpsFromExact(Extended value, int n) {
  const Quad exact = QuadPow(10, n);
  int exponent = 0;
  QuadFrexp(exact, &exponent);
  return static_cast<double>(QuadAbs(QuadFromExtended(value) - exact) /
                             QuadLdexp(1, exponent - 64));
}

TEST(DecimalPowers, ScalingStaysCloseToTheExactPower) {
  // Quadruple precision holds 10^n exactly enough up to its range, 10^4932.
  for (int n = 0; n <= 4931; ++n) {
    ASSERT_LE(UlpsFromExact(MultiplyByPowerOfTen(1, n), n), kStepsError) << n;
    ASSERT_LE(UlpsFromExact(DivideByPowerOfTen(1, n), -n), kStepsError) << -n;
  }
}

TEST(DecimalPowers, MultiplyAndDivideAgreeOnExactPowers) {
  // Where every factor is exact the steps are exact too.
  EXPECT_EQ(MultiplyByPowerOfTen(7, 20), Extended{7e20});
  EXPECT_EQ(DivideByPowerOfTen(7e20, 20), 7);
  EXPECT_EQ(MultiplyByPowerOfTen(0.5, 3), 500);
}

}  // namespace
