#include "conversion/score_conversion.h"

#include "numeric/extended.h"
#include "numeric/fast/fast_road.h"

namespace {

constexpr int kIntervals = 100;
constexpr int kInteriorOrdinates = kIntervals - 1;
constexpr Extended kScaleMean = 50;
constexpr Extended kScaleDeviation = 10;
constexpr Extended kPercent = 100;

}  // namespace

double NormalDensity(double x) {
  double density;
  fast_road::NormalDensities(&x, &density, 1);
  return density;
}

double AreaFromMean(double z) {
#if DEVIATION_RANK_BENCHMARK_FLOOR
  // Options: the benchmark's floor build times everything but the integral,
  // which one multiplication stands in for (the density at 0 times z).
  return StoreDouble(Extended{z} * 0x1.9884533d43651p-2);
#endif
  // 1. h := z / 100.
  const double h = StoreDouble(Extended{z} / kIntervals);

  // 2-3. t accumulates h by repeated addition, 99 times, not k * h. The 101
  // ordinates are independent of each other and are taken together: f(0),
  // f(z) (the last one is taken at z itself, not at the accumulated t), then
  // f(t1) .. f(t99).
  constexpr int kEnds = 2;
  double x[kEnds + kInteriorOrdinates] = {0, z};
  fast_road::EqualSteps(h, x + kEnds, kInteriorOrdinates);
  double f[kEnds + kInteriorOrdinates];
  fast_road::NormalDensities(x, f, kEnds + kInteriorOrdinates);

  // s := f(0) / 2, then s := f(t_i) + s for each t_i in turn.
  double s = StoreDouble(Extended{f[0]} / 2);
  s = fast_road::LastRunningSum(s, f + kEnds, kInteriorOrdinates);
  // 4. s := f(z) / 2 + s.
  s = StoreDouble(Extended{f[1]} / 2 + s);
  // 5. s := s * h.
  return StoreDouble(Extended{s} * h);
}

double TopPercentFor(double score) {
  const double z = StoreDouble((Extended{score} - kScaleMean) / kScaleDeviation);
  const double area = AreaFromMean(z);
  return StoreDouble(kScaleMean - Extended{area} * kPercent);
}
