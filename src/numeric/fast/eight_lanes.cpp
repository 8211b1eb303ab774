// The fast road's eight-lane kernels, with exact products from fused
// multiply-subtract. This file alone is compiled for AVX-512 (F, DQ, VL) and
// FMA; the road calls it only where the processor has them. The arithmetic is
// the four-lane kernels', lane for lane: only the width differs.
#include "numeric/fast/lanes.h"

namespace deviation_rank {

namespace fast_road {

const LaneKernels kEightLanes = KernelsFor<8, Products::kFused>("eight lanes");

}  // namespace fast_road

}  // namespace deviation_rank
