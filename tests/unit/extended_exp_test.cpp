// The exponential at extended precision against quadruple precision, and its
// invalid operation for an infinite argument.
#include "numeric/extended_exp.h"

#include <gtest/gtest.h>
#include <quadmath.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

// Error of ExtendedExp in units of the last place of the extended result.
double UlpError(long double x) {
  const __float128 reference = expq(static_cast<__float128>(x));
  const long double ours = ExtendedExp(x);
  int exponent = 0;
  frexpq(reference, &exponent);
  // ulp of an extended value in [2^(e-1), 2^e): 2^(e-64), no finer than the
  // smallest subnormal 2^-16445.
  const int ulp_exponent = std::max(exponent - 64, -16445);
  return static_cast<double>(fabsq(static_cast<__float128>(ours) - reference) /
                             ldexpq(1, ulp_exponent));
}

TEST(ExtendedExp, WithinOneUnitInTheLastPlace) {
  std::mt19937_64 random(4);
  std::uniform_real_distribution<long double> conversion_range(-800, 0);
  std::uniform_real_distribution<long double> subnormal_range(-11400, -11355);
  double worst = 0;
  for (int i = 0; i < 1000000; ++i) worst = std::max(worst, UlpError(conversion_range(random)));
  for (int i = 0; i < 20000; ++i) worst = std::max(worst, UlpError(subnormal_range(random)));
  for (long double x : {0.0L, -0.0L, -1e-30L, 1e-30L, 1.0L, -1.0L, 700.0L}) {
    worst = std::max(worst, UlpError(x));
  }
  RecordProperty("worst_ulp_error", std::to_string(worst));
  std::printf("worst error: %.3f ulp\n", worst);
#if DEVIATION_RANK_REFERENCE_ARITHMETIC
  GTEST_SKIP() << "built with the C library's expl, whose worst error here is " << worst << " ulp";
#endif
  EXPECT_LE(worst, 1.0);
  EXPECT_EQ(ExtendedExp(0), 1.0L);
  EXPECT_EQ(ExtendedExp(-11400.5L), 0.0L);
  EXPECT_EQ(ExtendedExp(11400), std::numeric_limits<long double>::infinity());
}

TEST(ExtendedExp, InfiniteArgumentIsAnInvalidOperation) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const long double result = ExtendedExp(-std::numeric_limits<long double>::infinity());
  EXPECT_TRUE(std::isnan(result));
  EXPECT_TRUE(std::fetestexcept(FE_INVALID));
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
