// The fast road's contract kept by plain loops on the extended road alone,
// for the reference build that checks the fast one.
//
// Options: built instead of fast_road.cpp and the lane kernels when
// DEVIATION_RANK_REFERENCE_ARITHMETIC is ON.
#include "numeric/density_definition.h"
#include "numeric/extended.h"
#include "numeric/fast/fast_road.h"

namespace fast_road {

void NormalDensities(const double* x, double* density, int count) {
  for (int i = 0; i < count; ++i) density[i] = NormalDensityByDefinition(x[i]);
}

void RunningSums(double start, const double* addends, double* sums, int count) {
  double sum = start;
  for (int i = 0; i < count; ++i) sums[i] = sum = StoreDouble(Extended{sum} + addends[i]);
}

double LastRunningSum(double start, const double* addends, int count) {
  double sum = start;
  for (int i = 0; i < count; ++i) sum = StoreDouble(Extended{sum} + addends[i]);
  return sum;
}

void EqualSteps(double step, double* sums, int count) {
  double sum = 0;
  for (int i = 0; i < count; ++i) sums[i] = sum = StoreDouble(Extended{sum} + step);
}

double TrapezoidSum(double step, double end, int intervals) {
  double s = StoreDouble(Extended{NormalDensityByDefinition(0)} / 2);
  double t = 0;
  for (int i = 1; i < intervals; ++i) {
    t = StoreDouble(Extended{t} + step);
    s = StoreDouble(Extended{NormalDensityByDefinition(t)} + s);
  }
  return StoreDouble(Extended{NormalDensityByDefinition(end)} / 2 + s);
}

}  // namespace fast_road
