// The fast road's kernels in both lane widths, whichever this processor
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

namespace {

using fast_road::LaneKernels;

std::vector<const LaneKernels*> KernelsOnThisProcessor() {
  std::vector<const LaneKernels*> kernels = {&fast_road::kTwoLanes};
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

}  // namespace
