// The processor's features where it is not x86: none of the x86 lane
// kernels' instruction sets, so the fast road takes its portable two lanes.
#include "numeric/fast/processor.h"

namespace fast_road {

bool HasAvx2AndFma() {
  return false;
}

bool HasAvx512() {
  return false;
}

}  // namespace fast_road
