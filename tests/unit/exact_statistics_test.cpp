// The exact statistics: cases whose answers are known, those where plain
// double arithmetic goes wrong, and random classes against integer and
// quadruple-precision arithmetic.
#include "classroom/exact_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "support/wide.h"

using namespace deviation_rank;

namespace {

ExactMoments Of(const std::vector<double>& scores) {
  ExactMoments moments;
  for (const double score : scores) moments.Add(score);
  return moments;
}

TEST(ExactStatistics, KnownAnswers) {
  const struct {
    std::vector<double> scores;
    double mean;
    double population;
    double sample;
  } cases[] = {
      {{2, 4, 4, 4, 5, 5, 7, 9}, 5, 2, std::sqrt(32.0 / 7)},
      {{-3, -1}, -2, 1, std::sqrt(2.0)},
      {{70, 70, 70}, 70, 0, 0},
      // A plain sum loses the 1 and the 1/3.
      {{1e16, 1, -1e16}, 1.0 / 3, 8164965809277260.0, 1e16},
      // A plain sum overflows.
      {{1.7976931348623157e308, 1.7976931348623157e308}, 1.7976931348623157e308, 0, 0},
      // Subnormals: 1.5 units of 2^-1074 round to 2, and the deviation's
      // half unit to 0, ties to even; the sample's 0.71 units to 1.
      {{5e-324, 1e-323}, 1e-323, 0, 5e-324},
      {{0.1, 0.2, 0.3}, 0.2, 0.0816496580927726, 0.09999999999999999},
  };
  for (const auto& c : cases) {
    const ExactMoments moments = Of(c.scores);
    EXPECT_EQ(moments.Mean(), c.mean) << c.scores.front();
    EXPECT_EQ(moments.Sd(Divisor::kPopulation), c.population) << c.scores.front();
    EXPECT_EQ(moments.Sd(Divisor::kSample), c.sample) << c.scores.front();
  }
  EXPECT_EQ(Of({1e308, 1e308, -1e308}).Sum(), 1e308);
  EXPECT_EQ(MeanOfTwo(0.1, 0.2), 0.15000000000000002);  // an exact tie, to even
  EXPECT_EQ(MeanOfTwo(-0.0, 0.0), 0.0);
}

// Scores k / 8 with k below 2^30: every sum is an exact integer, and the
// correctly rounded mean and deviation come from quadruple precision (a
// double rounding there would need the value within 2^-113 of a tie).
TEST(ExactStatistics, RandomClassesAgainstIntegers) {
  std::mt19937_64 random(26);
  for (int round = 0; round < 300; ++round) {
    const int n = 2 + static_cast<int>(random() % (round % 10 == 0 ? 20000 : 200));
    const std::int64_t spread = std::int64_t{1} << (1 + random() % 29);
    const std::int64_t offset = static_cast<std::int64_t>(random() % (std::uint64_t{1} << 29));
    ExactMoments moments;
    // Integers below 2^91, exact in quadruple precision's 113 bits.
    std::int64_t sum = 0;
    Quad squares = 0;
    for (int i = 0; i < n; ++i) {
      const std::int64_t k = offset - spread / 2 + static_cast<std::int64_t>(random() % spread);
      moments.Add(static_cast<double>(k) / 8);
      sum += k;
      squares += static_cast<Quad>(k) * k;
    }
    const Quad mean = static_cast<Quad>(sum) / (8 * n);
    ASSERT_EQ(moments.Mean(), static_cast<double>(mean)) << round;
    const Quad spread_sum = n * squares - static_cast<Quad>(sum) * sum;  // n^2 64 var, exactly
    const Quad population = QuadSqrt(spread_sum) / (8 * n);
    ASSERT_EQ(moments.Sd(Divisor::kPopulation), static_cast<double>(population)) << round;
    const Quad sample = QuadSqrt(spread_sum / (Quad(n) * (n - 1))) / 8;
    ASSERT_EQ(moments.Sd(Divisor::kSample), static_cast<double>(sample)) << round;
  }
}

}  // namespace
