// The fast road's contract: the doubles of the extended definition, for any
// count of densities or running sums, whole blocks or not.
#include "numeric/fast/fast_road.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "numeric/density_definition.h"
#include "numeric/extended.h"
#include "support/plain_trapezoid.h"

using namespace deviation_rank;

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(FastRoad, DensitiesAreTheDefinedDouble) {
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> x(-40, 40);
  long checked = 0;
  while (checked < 2000000) {
    // Counts of every remainder, one value up to more than a chunk.
    const int count = 1 + static_cast<int>(random() % 300);
    std::vector<double> at(count);
    for (int i = 0; i < count; ++i) at[i] = (checked + i) % 4 ? x(random) : x(random) / 1024;
    std::vector<double> density(count);
    fast_road::NormalDensities(at.data(), density.data(), count);
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(density[i], NormalDensityByDefinition(at[i])) << std::hexfloat << at[i];
    }
    checked += count;
  }
  const std::vector<double> special = {0.0, -0.0, 1e-300, 5e-324, 37.4, 38.6, 1e10, 1e300, -37.5};
  std::vector<double> density(special.size());
  fast_road::NormalDensities(special.data(), density.data(), static_cast<int>(special.size()));
  for (std::size_t i = 0; i < special.size(); ++i) {
    EXPECT_EQ(density[i], NormalDensityByDefinition(special[i])) << special[i];
  }
  // Not a number in, not a number out, as on the extended road.
  const double no_numbers[3] = {kInfinity, -kInfinity, std::numeric_limits<double>::quiet_NaN()};
  fast_road::NormalDensities(no_numbers, density.data(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(std::isnan(density[i])) << no_numbers[i];
}

// The running sums on the extended road, one at a time.
std::vector<double> ExtendedSums(double start, const std::vector<double>& addends) {
  std::vector<double> sums;
  for (double a : addends) sums.push_back(start = StoreDouble(Extended{start} + a));
  return sums;
}

TEST(FastRoad, RunningSumsAreTheExtendedSums) {
  std::mt19937_64 random(9);
  std::uniform_real_distribution<double> unit(-0.5, 0.5);
  long differ_from_double = 0;
  for (int round = 0; round < 20000; ++round) {
    const int count = static_cast<int>(random() % 300);
    // Equal steps, as the abscissae take; ordinates of every size; tiny
    // values below the lanes' range; and steps that cancel to zero.
    const int kind = round % 4;
    const double h = unit(random);
    std::vector<double> addends(count);
    for (int i = 0; i < count; ++i) {
      switch (kind) {
        case 0: addends[i] = h; break;
        case 1:
          addends[i] = std::ldexp(unit(random) + 0.5, -static_cast<int>(random() % 64));
          break;
        case 2: addends[i] = std::ldexp(unit(random), -1060); break;
        default: addends[i] = i % 2 ? -h : h; break;
      }
    }
    const double start = kind == 3 ? 0 : unit(random);
    const std::vector<double> expected = ExtendedSums(start, addends);
    std::vector<double> sums(count);
    fast_road::RunningSums(start, addends.data(), sums.data(), count);
    ASSERT_EQ(sums, expected) << "round " << round << ", " << count << " sums";
    const double last = count ? expected.back() : start;
    ASSERT_EQ(fast_road::LastRunningSum(start, addends.data(), count), last) << "round " << round;
    double plain = start;
    for (double a : addends) plain += a;
    differ_from_double += plain != last;
  }
  // The cases are worth the name: plain double sums go wrong in some.
  EXPECT_GT(differ_from_double, 0);
}

// Equal steps from 0 against the extended chain: steps of every size, few
// significant bits or many, powers of two, the ends of the plain sums' range
// and beyond it, zero, infinity, not-a-number; counts of every size, 99 above
// all, and beyond the 1024 where plain sums are proved exact.
TEST(FastRoad, EqualStepsAreTheExtendedSums) {
  std::vector<double> steps = {0.1,
                               -0.1,
                               0.02,
                               0.5,
                               0x1.0000000000001p-3,
                               0x1.8p0,
                               0x1.0000000000002p-7,
                               0x1.0000000000004p5,
                               0x1.fffffffffffffp-1,
                               0x1p-900,
                               0x1.0000000000001p-900,
                               0x1p-901,
                               0x1p1000,
                               0x1.0000000000001p1000,
                               1.8e306,
                               5e-324,
                               0.0,
                               -0.0,
                               kInfinity,
                               -kInfinity};
  std::mt19937_64 random(10);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 100000; ++i) {
    const double h = std::ldexp(unit(random), static_cast<int>(random() % 40) - 20);
    // Steps with few significant bits tie more often.
    steps.push_back(i % 3 ? h : std::ldexp(std::round(std::ldexp(h, 12)), -12));
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const double h = steps[i];
    // Beyond 2048 steps the sums can leave 64 bits: there the checked chain
    // is needed, and the plain one would go wrong.
    const int count = i < 20 || i % 50 == 0 ? 4100
                      : i % 5               ? 99
                                            : 1 + static_cast<int>(random() % 300);
    const std::vector<double> expected = ExtendedSums(0, std::vector<double>(count, h));
    std::vector<double> sums(count);
    fast_road::EqualSteps(h, sums.data(), count);
    ASSERT_EQ(sums, expected) << std::hexfloat << h << ", " << count << " steps";
    if (i < 20) {
      fast_road::EqualSteps(h, sums.data(), 99);
      ASSERT_TRUE(std::equal(sums.begin(), sums.begin() + 99, expected.begin())) << h;
    }
  }
  double nothing = 42;
  fast_road::EqualSteps(1, &nothing, 0);
  EXPECT_EQ(nothing, 42);
  std::vector<double> not_a_number(5);
  fast_road::EqualSteps(std::numeric_limits<double>::quiet_NaN(), not_a_number.data(), 5);
  for (double t : not_a_number) EXPECT_TRUE(std::isnan(t));
}

// The one pass against the steps one at a time: the conversion's 100
// intervals above all, and every count of whole and partial blocks up to
// and beyond what one pass takes; steps of every size, those whose sums must
// be checked among them, and ends far from the last abscissa.
TEST(FastRoad, TrapezoidSumIsTheExtendedSum) {
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> unit(-1, 1);
  long plain_differs = 0;
  for (int round = 0; round < 60000; ++round) {
    const int intervals = round % 3 ? 100 : 1 + static_cast<int>(random() % 200);
    const double z = round % 7 ? unit(random) * 12 : std::ldexp(unit(random), random() % 60 - 30);
    const double step = round % 11 ? z / 100 : unit(random) / 8;
    const double end = round % 11 ? z : unit(random) * 40;
    const double expected = PlainTrapezoidSum(step, end, intervals);
    ASSERT_EQ(fast_road::TrapezoidSum(step, end, intervals), expected)
        << std::hexfloat << step << ", " << end << ", " << intervals << " intervals";
    // Plain double sums of the same densities go wrong now and then: the
    // cases reach the mending of flagged sums.
    double plain = NormalDensityByDefinition(0) / 2;
    double t = 0;
    for (int i = 1; i < intervals; ++i) plain += NormalDensityByDefinition(t += step);
    plain_differs += StoreDouble(Extended{NormalDensityByDefinition(end)} / 2 + plain) != expected;
  }
  EXPECT_GT(plain_differs, 0);
  const double specials[] = {0.0, -0.0, 0x1p-900, 0x1p-901, 5e-324, 0x1p1000, 1.8e306, 1e-20};
  for (double step : specials) {
    for (int intervals : {1, 2, 100, 127, 128, 129, 300}) {
      // An end beyond the doubles makes both not a number.
      const double fast = fast_road::TrapezoidSum(step, step * 100, intervals);
      const double extended = PlainTrapezoidSum(step, step * 100, intervals);
      EXPECT_TRUE(fast == extended || (std::isnan(fast) && std::isnan(extended)))
          << std::hexfloat << step << ", " << intervals << " intervals";
    }
  }
}

}  // namespace
