// The floor build's fast road (src/numeric/fast/fast_road.cpp), to time all
// that a score costs but the integral: the trapezoid sum is a constant, the
// sum of ordinates were the density 1/sqrt(2 pi) everywhere, so that a run
// still writes answers of the right size. Nothing else of the road is on a
// score's way, and it is kept plainly.
#include "../plain_road.h"

namespace deviation_rank {

namespace fast_road {

double TrapezoidSum(double, double, int intervals) {
  return intervals * 0x1.9884533d43651p-2;
}

}  // namespace fast_road

}  // namespace deviation_rank
