// The fast road: the doubles of the extended definition, for many densities
// or a whole chain of running sums at once, several to a vector register.
//
// Its one promise is exactness: every double it gives is bit for bit the one
// the extended steps give. Where a lane cannot prove that, the value is
// finished here on the extended road, so the caller never sees the lanes, the
// block size or the padding.
//
//   double x[3] = {0, 2, 40}, d[3];
//   fast_road::NormalDensities(x, d, 3);
//   d[1] == NormalDensityByDefinition(2)     (and so for every i)
//
//   double h[3] = {0.1, 0.1, 0.1}, t[3];
//   fast_road::RunningSums(0, h, t, 3);
//   t[2] == 0.30000000000000004              (t[1] == 0.2, each sum rounded)
#pragma once

namespace deviation_rank {

namespace fast_road {

// density[i] = NormalDensityByDefinition(x[i]) for i < count; x may hold any
// doubles, infinities and NaN included.
void NormalDensities(const double* x, double* density, int count);

// sums[i] = double(extended(sums[i - 1]) + addends[i]) for i < count, with
// sums[-1] = start: each sum taken at extended precision, stored as double.
void RunningSums(double start, const double* addends, double* sums, int count);

// The last of those sums (start when count is 0), without keeping the others.
double LastRunningSum(double start, const double* addends, int count);

// The running sums of equal steps from 0: sums[i] = double(extended(sums[i -
// 1]) + step), sums[-1] = 0, for i < count; the abscissae of the trapezoid
// rule.
//
//   double t[3];
//   fast_road::EqualSteps(0.1, t, 3);
//   t[2] == 0.30000000000000004
void EqualSteps(double step, double* sums, int count);

// The trapezoid rule's sum of ordinates before its multiplication by the
// step, for intervals >= 1: with t_i = EqualSteps(step) and f =
// NormalDensityByDefinition,
//   s := double(f(0) / 2); s := double(f(t_i) + s), i = 1 .. intervals - 1;
//   s := double(f(end) / 2 + s)
// each step at extended precision.
//
//   fast_road::TrapezoidSum(0.02, 2, 100) == 23.86...     (times 0.02, the area 0.4772...)
double TrapezoidSum(double step, double end, int intervals);

}  // namespace fast_road

}  // namespace deviation_rank
