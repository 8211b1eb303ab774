// The reference build's fast road (src/numeric/fast/fast_road.cpp): the
// contract kept by plain loops on the extended road alone, to check and time
// the lanes against.
#include "../plain_road.h"

namespace deviation_rank {

namespace fast_road {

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

}  // namespace deviation_rank
