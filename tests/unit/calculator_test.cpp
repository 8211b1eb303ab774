// The calculator: reading a score token, raw scores, the answer's text and
// hundredths, ranks at their edges, the reverse lookup against a linear scan
// of its whole range, and the exact tail against independent references.
#include "calculator/calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "conversion/score_conversion.h"
#include "support/samples.h"

using namespace deviation_rank;

namespace {

using Status = ScoreReading::Status;

TEST(Calculator, ReadScore) {
  const struct {
    const char* token;
    Status status;
    double value;
  } cases[] = {
      {"70", Status::kNumber, 70},      {"-5", Status::kNumber, -5},
      {".5", Status::kNumber, 0.5},     {"7e1", Status::kNumber, 70},
      {"1e-400", Status::kNumber, 0},   {"70abc", Status::kNotANumber, 0},
      {"-", Status::kNotANumber, 0},    {"", Status::kNotANumber, 0},
      {"1e400", Status::kTooLarge, 0},  {"1e5000", Status::kTooLarge, 0},
      {"1e6000", Status::kInfinite, 0}, {"-1e6000", Status::kInfinite, 0},
  };
  for (const auto& c : cases) {
    const ScoreReading reading = ReadScore(c.token);
    EXPECT_EQ(reading.status, c.status) << c.token;
    EXPECT_EQ(reading.value, c.value) << c.token;
  }
}

TEST(Calculator, HensachiOfRaw) {
  const struct {
    double raw, mean, sd, hensachi;
  } cases[] = {
      {72, 60, 8, 65}, {60, 60, 1, 50}, {45, 60, 15, 40},
      {0, 50, 10, 0},  {-3, 0, 1, 20},  {1e300, 0, 1e-10, std::numeric_limits<double>::infinity()},
  };
  for (const auto& c : cases) {
    const Outcome hensachi = HensachiOfRaw(c.raw, c.mean, c.sd);
    if (std::isinf(c.hensachi)) {
      EXPECT_EQ(hensachi.refused, NoAnswer::kBeyondDoubles) << c.raw;
    } else {
      ASSERT_TRUE(hensachi.ok()) << c.raw;
      EXPECT_EQ(hensachi.value, c.hensachi) << c.raw;
    }
  }
  // Rounded once, at extended precision: 50 + 10 * (1/3) is 53.333... as the
  // double nearest the exact value.
  EXPECT_EQ(HensachiOfRaw(1, 0, 3).value, 50 + 10.0 / 3);
  // The rules on an sd and on people, which front ends ask before they ask.
  EXPECT_EQ(HensachiOfRaw(70, 60, 0).refused, NoAnswer::kSdNotAboveZero);
  EXPECT_EQ(SdRefusal(-0.0), NoAnswer::kSdNotAboveZero);
  EXPECT_EQ(SdRefusal(std::numeric_limits<double>::quiet_NaN()), NoAnswer::kSdNotAboveZero);
  EXPECT_FALSE(SdRefusal(5e-324));
  EXPECT_FALSE(PeopleRefusal(1.0));
  EXPECT_FALSE(PeopleRefusal(9007199254740992.0));
  EXPECT_FALSE(PeopleRefusal(kMostPeople));
  for (const double people : {0.0, 1.5, 9007199254740994.0, -1.0}) {
    EXPECT_EQ(PeopleRefusal(people), NoAnswer::kPeopleOutOfRange) << people;
  }
  EXPECT_EQ(PeopleRefusal(kMostPeople + 1), NoAnswer::kPeopleOutOfRange);
}

TEST(Calculator, AnswerTextAndHundredths) {
  const struct {
    double score;
    const char* text;
    std::int64_t hundredths;
  } cases[] = {
      {70, "2.28", 228},    {0, "100.00", 10000}, {50, "50.00", 5000},
      {130.57, "-0.00", 0}, {2050, "-0.72", -72}, {-1361.80, "100.01", 10001},
  };
  for (const auto& c : cases) {
    NumberTextBuffer buffer;
    EXPECT_EQ(AnswerText(TopPercentFor(c.score), buffer), c.text) << c.score;
    EXPECT_EQ(AnswerHundredths(TopPercentFor(c.score)), c.hundredths) << c.score;
  }
}

TEST(Calculator, RankAmongAtTheEdges) {
  const struct {
    double top_percent;
    std::int64_t people, rank;
  } cases[] = {
      {0, 1000, 1},
      {-0.0, 10, 1},
      {-3e-14, 1000, 1},
      {100, 1000, 1000},
      {100.01, 50, 50},
      {99.999, 10, 10},
      {50, 1000, 501},
      {2.2753, 1000, 23},
      {0.09, 1000, 1},
      {0.1, 1000, 2},
      {42, 1, 1},
      {0, 1, 1},
      {100, 1, 1},
      {1e-300, kMostPeople, 1},
      {100, kMostPeople, kMostPeople},
      {std::numeric_limits<double>::quiet_NaN(), 10, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RankAmong(c.top_percent, c.people), c.rank) << c.top_percent << " of " << c.people;
  }
}

// The binary search relies on the printed answer never rising over the
// range; both are checked against the plain scan, for every target in
// hundredths from 0 to 100 and for targets between them.
TEST(Calculator, ReverseLookupIsTheLinearScan) {
  std::vector<std::int64_t> printed;
  for (std::int64_t h = kLookupLowest; h <= kLookupHighest; ++h) {
    printed.push_back(AnswerHundredths(TopPercentFor(ScoreOfHundredths(h))));
    if (printed.size() > 1) {
      ASSERT_LE(printed.back(), printed[printed.size() - 2]) << h;
    }
  }
  // The target as the decimal typed: the largest whole number of hundredths
  // it holds, where a target within 1e-6 of a hundredth counts as that one.
  const auto scan = [&](double target) -> std::optional<std::int64_t> {
    const double nearest = std::round(target * 100);
    const double limit =
        std::fabs(target * 100 - nearest) < 1e-6 ? nearest : std::floor(target * 100);
    for (std::size_t i = 0; i < printed.size(); ++i) {
      if (printed[i] <= limit) return kLookupLowest + static_cast<std::int64_t>(i);
    }
    return std::nullopt;
  };
  std::vector<double> targets;
  for (int p = 0; p <= 10000; ++p) targets.push_back(p / 100.0);
  std::mt19937_64 random(18);
  std::uniform_real_distribution<double> any(0, 100);
  for (int i = 0; i < 2000; ++i) targets.push_back(any(random));
  for (double target :
       {0.03, 0.29, 0.004, 0.005, 0.0049999, 4.995, 99.995, 99.999999, -0.0, -0.01}) {
    targets.push_back(target);
  }
  for (const double target : targets) {
    const std::optional<ScoreAndAnswer> found = LowestScoreForTopPercent(target);
    const std::optional<std::int64_t> expected = scan(target);
    ASSERT_EQ(found.has_value(), expected.has_value()) << target;
    if (!found) continue;
    ASSERT_EQ(found->score, ScoreOfHundredths(*expected)) << target;
    ASSERT_EQ(found->top_percent, TopPercentFor(found->score)) << target;
  }
  // The examples people ask for.
  EXPECT_EQ(LowestScoreForTopPercent(5)->score, 66.45);
  EXPECT_EQ(LowestScoreForTopPercent(0)->score, 88.92);
  EXPECT_EQ(LowestScoreForTopPercent(100)->score, 0);
  EXPECT_FALSE(LowestScoreForTopPercent(-0.01));
}

// 100 * (1 - NormalDist(50, 10).cdf(score)) from Python's statistics module.
TEST(Calculator, ExactTailAgainstPythonsNormalDist) {
  const struct {
    double score, percent;
  } cases[] = {
      {0, 99.99997133484283},    {20, 99.86501019683699},
      {30, 97.72498680518208},   {36.5, 91.1492008562598},
      {40, 84.1344746068543},    {45, 69.14624612740131},
      {49.99, 50.0398942213911}, {50, 50.0},
      {55, 30.853753872598688},  {60, 15.865525393145708},
      {63.5, 8.850799143740208}, {67.32, 4.163678122012171},
      {70, 2.275013194817921},   {75, 0.6209665325776159},
      {80, 0.13498980316301035}, {88.92, 0.0049710622500809265},
  };
  for (const auto& c : cases) {
    // Python's value comes from 1 - cdf, which keeps about 1e-16 absolute.
    EXPECT_NEAR(ExactTopPercent(c.score), c.percent, 1e-11) << c.score;
  }
  NumberTextBuffer buffer;
  EXPECT_EQ(AnswerText(ExactTopPercent(80), buffer), "0.13");
  EXPECT_EQ(AnswerText(ExactTopPercent(20), buffer), "99.87");
}

// Within two units in the last place of 50 * erfc(z / sqrt 2) from the C
// library, from the centre far into the tails.
TEST(Calculator, ExactTailAgainstTheCLibrarysErfc) {
  std::mt19937_64 random(19);
  std::uniform_real_distribution<double> any(-8, 37);
  double worst = 0;
  const int count = Samples(200000);
  for (int i = 0; i < count; ++i) {
    const double z = i % 2 ? any(random) : any(random) / 8;
    const double ours = UpperTailPercent(z);
    const long double reference = 50.0L * std::erfc(static_cast<long double>(z) / std::sqrt(2.0L));
    const double ulp = std::nextafter(ours, INFINITY) - ours;
    const double error = static_cast<double>(std::fabs(ours - reference) / ulp);
    worst = std::max(worst, error);
    ASSERT_LE(error, 2.0) << std::hexfloat << z;
  }
  std::printf("worst error against erfcl: %.3f ulp\n", worst);
}

}  // namespace
