// The fast road's kernels in every lane width this processor has (two lanes
// everywhere; four and eight on x86 with AVX2 or AVX-512), whichever it
// would choose: where they decide a density, it is the defined double, and
// they decide nearly everywhere; every running sum that may differ from the
// extended sum is flagged, and few others are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "numeric/density_definition.h"
#include "numeric/extended.h"
#include "numeric/fast/lane_kernels.h"
#include "numeric/fast/processor.h"

using namespace deviation_rank;

namespace {

using fast_road::LaneKernels;

std::vector<const LaneKernels*> KernelsOnThisProcessor() {
  std::vector<const LaneKernels*> kernels = {&fast_road::kTwoLanes};
#if !DEVIATION_RANK_WIDE_LANES
  std::printf("this build has the two-lane kernels alone\n");
#else
  if (fast_road::HasAvx2AndFma()) {
    kernels.push_back(&fast_road::kFourLanes);
  } else {
    std::printf("this processor has no AVX2 and FMA: the four-lane kernels are not tested\n");
  }
  if (fast_road::HasAvx512()) {
    kernels.push_back(&fast_road::kEightLanes);
  } else {
    std::printf("this processor has no AVX-512: the eight-lane kernels are not tested\n");
  }
#endif
  return kernels;
}

TEST(Lanes, DensitiesAreTheDefinedDouble) {
  constexpr int kCount = 4096;
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> x(-39, 39);
  for (const LaneKernels* kernels : KernelsOnThisProcessor()) {
    long decided_normal = 0;  // results that are normal doubles, |x| <= 37
    long normal = 0;
    for (int round = 0; round < 250; ++round) {
      std::vector<double> at(kCount);
      for (double& value : at) value = round % 2 ? x(random) : x(random) / 64;
      std::vector<double> density(kCount);
      std::vector<std::int64_t> decided(kCount);
      const bool all_decided =
          kernels->densities(at.data(), density.data(), decided.data(), kCount);
      EXPECT_EQ(all_decided, std::all_of(decided.begin(), decided.end(),
                                         [](std::int64_t known) { return known != 0; }))
          << kernels->name;
      for (int i = 0; i < kCount; ++i) {
        const bool normal_result = std::fabs(at[i]) <= 37;
        normal += normal_result;
        if (!decided[i]) continue;
        decided_normal += normal_result;
        ASSERT_EQ(density[i], NormalDensityByDefinition(at[i]))
            << kernels->name << std::hexfloat << at[i];
      }
    }
    EXPECT_GT(decided_normal, normal * 97 / 100) << kernels->name;
  }
}

// The lanes take the rounded square's binade as the exact square's: a
// square that rounds to a power of two is one. The arguments nearest the
// square roots of powers of two, where that could fail, show it and get the
// defined density.
TEST(Lanes, SquaresNearPowersOfTwo) {
  const double root_two_significand = std::ldexp(std::sqrt(2.0), 52);  // m near 2^52.5
  std::vector<double> at;
  for (double centre : {root_two_significand, 0x1p52, 0x1p53}) {
    for (int step = -2000; step <= 2000; ++step) {
      const double m = centre + step;
      if (m < 0x1p52 || m >= 0x1p53) continue;
      for (int k : {-60, -53, -52, -51, -50, -48}) at.push_back(std::ldexp(m, k));
    }
  }
  for (double x : at) {
    const double square = x * x;
    const double low = std::fma(x, x, -square);
    int exponent;
    const bool power_of_two = std::frexp(square, &exponent) == 0.5;
    ASSERT_TRUE(!power_of_two || low == 0) << std::hexfloat << x;
  }
  const int count = static_cast<int>(at.size());
  for (const LaneKernels* kernels : KernelsOnThisProcessor()) {
    std::vector<double> density(count);
    std::vector<std::int64_t> decided(count);
    kernels->densities(at.data(), density.data(), decided.data(), count);
    int decided_count = 0;
    for (int i = 0; i < count; ++i) {
      if (decided[i]) {
        ++decided_count;
        ASSERT_EQ(density[i], NormalDensityByDefinition(at[i]))
            << kernels->name << std::hexfloat << " at " << at[i];
      }
    }
    // The lanes decline only a narrow band: nearly every argument here is
    // decided, so the comparison above has something to compare.
    EXPECT_GT(decided_count, count * 9 / 10)
        << kernels->name << ": " << decided_count << " of " << count;
    std::printf("%s: %d of %d decided\n", kernels->name, decided_count, count);
  }
}

TEST(Lanes, SumCheckFlagsEveryDifference) {
  constexpr int kCount = 1024;
  std::mt19937_64 random(8);
  std::uniform_real_distribution<double> step(-0.5, 0.5);
  for (const LaneKernels* kernels : KernelsOnThisProcessor()) {
    long differences = 0;
    long flagged_count = 0;
    long tiny = 0;
    for (int round = 0; round < 400; ++round) {
      // Repeated equal steps, as the abscissae take, or ordinates of every
      // size: only an addend far smaller than the sum leaves more than 64
      // bits to round. Every 50th round works below the lanes' range.
      const double h = step(random);
      const int scale = round % 50 == 49 ? -1000 : 0;
      std::vector<double> addends(kCount);
      for (double& a : addends) {
        a = round % 2 ? h : std::ldexp(step(random) + 0.5, -static_cast<int>(random() % 64));
        a = std::ldexp(a, scale);
      }
      std::vector<double> chain(kCount + 1);
      chain[0] = std::ldexp(step(random), scale);
      for (int i = 0; i < kCount; ++i) chain[i + 1] = chain[i] + addends[i];
      std::vector<std::int64_t> flags(kCount);
      kernels->flag_sums(chain.data(), addends.data(), flags.data(), kCount);
      for (int i = 0; i < kCount; ++i) {
        const double extended = StoreDouble(Extended{chain[i]} + addends[i]);
        if (std::fabs(chain[i + 1]) < fast_road::kSmallestLaneMagnitude) {
          ++tiny;
          ASSERT_NE(flags[i], 0) << kernels->name << " left a tiny sum unflagged";
          continue;
        }
        flagged_count += flags[i] != 0;
        if (extended == chain[i + 1]) continue;
        ++differences;
        ASSERT_NE(flags[i], 0) << kernels->name << std::hexfloat << " " << chain[i] << " + "
                               << addends[i];
      }
    }
    EXPECT_GT(differences, 0) << kernels->name;
    EXPECT_GT(tiny, 0) << kernels->name;
    EXPECT_LT(flagged_count, 400 * kCount / 100) << kernels->name;
  }
}

// The densities the one pass leaves to the extended road, counted.
long declined_densities = 0;
double CountedDensity(double x) {
  ++declined_densities;
  return NormalDensityByDefinition(x);
}

// The one pass gives what its three parts give: the plain abscissae, their
// defined densities (the extended road's where the lanes decline), the plain
// running sums, and a flag on every sum that is not the extended one.
TEST(Lanes, TrapezoidPassIsItsThreeParts) {
  std::mt19937_64 random(12);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (const LaneKernels* kernels : KernelsOnThisProcessor()) {
    declined_densities = 0;
    long densities = 0;
    long differences = 0;
    for (int round = 0; round < 20000; ++round) {
      const int interior = round % 2 ? 99 : static_cast<int>(random() % 127);
      const double z = unit(random) * (round % 3 ? 12 : 40);
      const double step = z / 100;
      double x[fast_road::kTrapezoidRoom];
      double density[fast_road::kTrapezoidRoom];
      double sums[fast_road::kTrapezoidRoom];
      std::int64_t flags[fast_road::kTrapezoidRoom];
      const bool any_flag =
          kernels->trapezoid(step, z, interior, CountedDensity, x, density, sums, flags);
      double t = 0;
      bool flagged = false;
      for (int i = 0; i <= interior + 1; ++i) {
        const double expected_x = i == 0 ? 0 : i <= interior ? t += step : z;
        ASSERT_EQ(x[i], expected_x) << kernels->name << " abscissa " << i;
        ASSERT_EQ(density[i], NormalDensityByDefinition(x[i]))
            << kernels->name << std::hexfloat << " at " << x[i];
        if (i > interior) continue;
        ASSERT_EQ(sums[i], i == 0 ? density[0] / 2 : sums[i - 1] + density[i]) << kernels->name;
        if (i == 0) continue;
        // The flags are written only where the pass reports one.
        flagged |= any_flag && flags[i - 1] != 0;
        if (StoreDouble(Extended{sums[i - 1]} + density[i]) == sums[i]) continue;
        ++differences;
        ASSERT_TRUE(any_flag && flags[i - 1] != 0)
            << kernels->name << " left sum " << i << " unflagged";
      }
      ASSERT_EQ(any_flag, flagged) << kernels->name;
      densities += interior + 2;
    }
    EXPECT_GT(differences, 0) << kernels->name;
    // The lanes decide nearly all, but not all.
    EXPECT_GT(declined_densities, 0) << kernels->name;
    EXPECT_LT(declined_densities, densities / 50) << kernels->name;
  }
}

}  // namespace
