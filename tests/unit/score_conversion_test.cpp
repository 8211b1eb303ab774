// The conversion from a score to its top percentage: the written
// percentages, its exact values and symmetry, and the plain step-by-step
// value it must equal.
#include "conversion/score_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>

#include "failure/errors.h"
#include "failure/floating_point_faults.h"
#include "numeric/density_definition.h"
#include "numeric/number_text.h"
#include "support/plain_trapezoid.h"

using namespace deviation_rank;

namespace {

struct ScoreCase {
  double score;
  const char* text;
};

TEST(ScoreConversion, WrittenPercentages) {
  const ScoreCase cases[] = {
      {0, "100.00"},      {-0.0, "100.00"},   {11.08, "100.00"},  {11.09, "99.99"},
      {20, "99.86"},      {36.5, "91.15"},    {40, "84.13"},      {45, "69.15"},
      {49.99, "50.04"},   {50, "50.00"},      {50.01, "49.96"},   {55, "30.85"},
      {60, "15.87"},      {63.5, " 8.85"},    {70, " 2.28"},      {75, " 0.62"},
      {80, " 0.14"},      {88.91, " 0.01"},   {88.92, " 0.00"},   {100, " 0.00"},
      {130.57, "-0.00"},  {1000, "-0.00"},    {1461.80, "-0.01"}, {2050, "-0.72"},
      {10050, "-149.47"}, {1e6, "-19896.12"}, {-50, "100.00"},    {-1361.80, "100.01"},
      {-1e6, "19998.11"},
  };
  NumberTextBuffer buffer;
  for (const ScoreCase& c : cases) {
    EXPECT_EQ(NumberText(TopPercentFor(c.score), buffer), c.text) << "score " << c.score;
  }
}

TEST(ScoreConversion, ExactValuesAndSymmetry) {
  EXPECT_EQ(TopPercentFor(50), 50.0);
  EXPECT_EQ(AreaFromMean(0), 0.0);
  // The 70-point example: z = 2, and the trapezoid value 2.2753...
  EXPECT_GE(TopPercentFor(70), 2.2753);
  EXPECT_LT(TopPercentFor(70), 2.2754);
  std::mt19937_64 random(2);
  std::uniform_real_distribution<double> z(0, 100);
  for (int i = 0; i < 20000; ++i) {
    const double x = i < 10000 ? z(random) / 25 : z(random);
    ASSERT_EQ(AreaFromMean(-x), -AreaFromMean(x)) << std::hexfloat << x;
  }
}

TEST(ScoreConversion, TrapezoidDeviationFromTheExactTail) {
  // Pulled towards 50 by about z^3 f(z) / 1200 points, most at z = sqrt 3.
  const double z = std::sqrt(3.0);
  const double exact = 50 - 50 * std::erf(z / std::sqrt(2.0));
  const double trapezoid = TopPercentFor(50 + 10 * z);
  EXPECT_NEAR(trapezoid - exact, 0.000385, 0.000005);
}

TEST(ScoreConversion, FastRoadsGiveThePlainResult) {
  std::mt19937_64 random(6);
  std::uniform_real_distribution<double> z(-20, 20);
  for (int i = 0; i < 20000; ++i) {
    const double at = i % 2 ? z(random) : z(random) * 1e4;
    ASSERT_EQ(AreaFromMean(at), PlainAreaFromMean(at)) << std::hexfloat << at;
  }
}

// The long sweep, apart from the unit tests: DEVIATION_RANK_LONG_SWEEP=N
// compares N random arguments between -1000 and 1000 (10^7 takes about a
// minute natively).
TEST(ScoreConversion, LongSweepAgainstThePlainSum) {
  const char* count_text = std::getenv("DEVIATION_RANK_LONG_SWEEP");
  if (count_text == nullptr) GTEST_SKIP() << "set DEVIATION_RANK_LONG_SWEEP=N to run it";
  const long count = std::atol(count_text);
  std::mt19937_64 random(20);
  std::uniform_real_distribution<double> z(-1000, 1000);
  for (long i = 0; i < count; ++i) {
    const double at = z(random);
    ASSERT_EQ(AreaFromMean(at), PlainAreaFromMean(at)) << std::hexfloat << at;
  }
  std::printf("%ld arguments: every AreaFromMean equals the plain sum\n", count);
}

// The faults are read as the dialogue reads them after a conversion: the
// hardware's flags and, with the software type, the type's own.
TEST(ScoreConversion, OnlyAnInfiniteScoreIsAnInvalidOperation) {
  ASSERT_TRUE(SetFloatingPointSettings());
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  for (double score : {kInfinity, -kInfinity}) {
    TopPercentFor(score);
    EXPECT_THROW(CheckFloatingPointFaults(), EInvalidOp) << score;
  }
  // No finite score raises any fault.
  for (double score : {0.0, 50.0, 1e6, -1e300, 1.7976931348623157e308, 5e-324}) {
    TopPercentFor(score);
    EXPECT_NO_THROW(CheckFloatingPointFaults()) << score;
  }
  ASSERT_TRUE(SetFloatingPointSettings());
}

}  // namespace
