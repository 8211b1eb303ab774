#include "conversion/score_conversion.h"

#include "numeric/extended.h"
#include "numeric/fast/fast_road.h"

namespace deviation_rank {

namespace {

constexpr int kIntervals = 100;

}  // namespace

double NormalDensity(double x) {
  double density;
  fast_road::NormalDensities(&x, &density, 1);
  return density;
}

double AreaFromMean(double z) {
  // 1. h := z / 100.
  const double h = StoreDouble(Extended{z} / kIntervals);

  // 2-4. s := f(0) / 2; 99 times t := t + h (repeated addition, not k * h)
  // and s := f(t) + s; s := f(z) / 2 + s, the last ordinate taken at z
  // itself, not at the accumulated t. The fast road takes all 101 ordinates
  // and both chains of sums in one pass.
  const double s = fast_road::TrapezoidSum(h, z, kIntervals);
  // 5. s := s * h.
  return StoreDouble(Extended{s} * h);
}

double StandardisedScore(double score) {
  return StoreDouble((Extended{score} - Extended{kScaleMean}) / Extended{kScaleSd});
}

double TopPercentFor(double score) {
  const double area = AreaFromMean(StandardisedScore(score));
  return StoreDouble(Extended{kHalfPopulationPercent} - Extended{area} * Extended{kPercent});
}

}  // namespace deviation_rank
