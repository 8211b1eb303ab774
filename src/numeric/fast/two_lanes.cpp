// The fast road's two-lane kernels, with exact products from Dekker's
// splitting: plain vector arithmetic that any processor has (SSE2 on x86).
#include "numeric/fast/lanes.h"

namespace deviation_rank {

namespace fast_road {

const LaneKernels kTwoLanes = KernelsFor<2, Products::kDekker>("two lanes");

}  // namespace fast_road

}  // namespace deviation_rank
