// The fast road's four-lane kernels, with exact products from fused
// multiply-subtract. This file alone is compiled for AVX2 and FMA; the road
// calls it only where the processor has both.
#include "numeric/fast/lanes.h"

namespace deviation_rank {

namespace fast_road {

const LaneKernels kFourLanes = KernelsFor<4, Products::kFused>("four lanes");

}  // namespace fast_road

}  // namespace deviation_rank
