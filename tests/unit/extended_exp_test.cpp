// The exponential at extended precision against quadruple precision, and its
// invalid operation for an infinite argument.
#include "numeric/extended_exp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "failure/errors.h"
#include "failure/floating_point_faults.h"
#include "support/samples.h"
#include "support/wide.h"

using namespace deviation_rank;

namespace {

// Error of ExtendedExp in units of the last place of the extended result.
double UlpError(Extended x) {
  const Quad reference = QuadExp(QuadFromExtended(x));
  const Extended ours = ExtendedExp(x);
  int exponent = 0;
  QuadFrexp(reference, &exponent);
  // ulp of an extended value in [2^(e-1), 2^e): 2^(e-64), no finer than the
  // smallest subnormal 2^-16445.
  const int ulp_exponent = std::max(exponent - 64, -16445);
  return static_cast<double>(QuadAbs(QuadFromExtended(ours) - reference) /
                             QuadLdexp(1, ulp_exponent));
}

// A random extended value in [low, high] with all 64 bits of its
// significand random: a double plus a random part below its last bit.
Extended RandomExtended(std::mt19937_64& random, double low, double high) {
  std::uniform_real_distribution<double> coarse(low, high);
  std::uniform_real_distribution<double> fine(-1, 1);
  const double x = coarse(random);
  return Extended{x} + Extended{x * 0x1p-53 * fine(random)};
}

TEST(ExtendedExp, WithinOneUnitInTheLastPlace) {
  std::mt19937_64 random(4);
  double worst = 0;
  for (int i = 0; i < Samples(1000000); ++i) {
    worst = std::max(worst, UlpError(RandomExtended(random, -800, 0)));
  }
  for (int i = 0; i < Samples(20000); ++i) {
    worst = std::max(worst, UlpError(RandomExtended(random, -11400, -11355)));
  }
  for (double x : {0.0, -0.0, -1e-30, 1e-30, 1.0, -1.0, 700.0}) {
    worst = std::max(worst, UlpError(x));
  }
  RecordProperty("worst_ulp_error", std::to_string(worst));
  std::printf("worst error: %.3f ulp\n", worst);
  EXPECT_LE(worst, 1.0);
  EXPECT_EQ(ExtendedExp(0), 1);
  EXPECT_EQ(ExtendedExp(-11400.5), 0);
  EXPECT_EQ(ExtendedExp(11400), kExtendedInfinity);
}

TEST(ExtendedExp, InfiniteArgumentIsAnInvalidOperation) {
  ASSERT_TRUE(SetFloatingPointSettings());
  const Extended result = ExtendedExp(-kExtendedInfinity);
  EXPECT_TRUE(result != result);  // NaN
  EXPECT_THROW(CheckFloatingPointFaults(), EInvalidOp);
  ASSERT_TRUE(SetFloatingPointSettings());
}

}  // namespace
