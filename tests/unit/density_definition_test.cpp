// The density by its definition against quadruple precision.
#include "numeric/density_definition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "support/wide.h"

using namespace deviation_rank;

namespace {

// The density against e^(-x^2/2)/sqrt(2 pi) at quadruple precision: the
// extended result rounds to the same double but for a last-bit double
// rounding.
TEST(DensityDefinition, AgreesWithQuadPrecision) {
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> x(-40, 40);
  const Quad root_two_pi = QuadSqrt(2 * QuadPi());
  for (int i = 0; i < 100000; ++i) {
    const double at = x(random);
    const Quad wide = at;
    const double reference = static_cast<double>(QuadExp(-wide * wide / 2) / root_two_pi);
    const double ours = NormalDensityByDefinition(at);
    ASSERT_LE(std::fabs(ours - reference), std::nextafter(reference, 1.0) - reference)
        << std::hexfloat << at;
  }
  EXPECT_EQ(NormalDensityByDefinition(0), 0x1.9884533d43651p-2);  // 1 / sqrt(2 pi)
  EXPECT_EQ(NormalDensityByDefinition(38.6), 0.0);
  EXPECT_GT(NormalDensityByDefinition(38.0), 0.0);
  EXPECT_LT(NormalDensityByDefinition(38.0), std::numeric_limits<double>::min());  // subnormal
  EXPECT_GE(NormalDensityByDefinition(37.5), std::numeric_limits<double>::min());
}

}  // namespace
