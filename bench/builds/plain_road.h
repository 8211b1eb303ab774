// The fast road's contract kept by plain loops on the extended road alone,
// for the benchmark builds whose fast_road.cpp stands in for the lanes: the
// densities and the running sums. Each such build's fast_road.cpp includes
// it once and adds its own TrapezoidSum.
#pragma once

#include "numeric/density_definition.h"
#include "numeric/extended.h"
#include "numeric/fast/fast_road.h"

namespace deviation_rank {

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

}  // namespace fast_road

}  // namespace deviation_rank
