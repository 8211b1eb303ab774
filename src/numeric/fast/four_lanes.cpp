// The fast road's four-lane kernels, with exact products from fused
// multiply-subtract. This file alone is compiled for AVX2 and FMA; the road
// calls it only where the processor has both.
#include "numeric/fast/lanes.h"

namespace fast_road {
namespace {

bool FourLaneDensities(const double* x, double* density, std::int64_t* decided, int count) {
  return DensitiesInBlocks<4, Products::kFused>(x, density, decided, count);
}

bool FourLaneSumCheck(const double* chain, const double* addends, std::int64_t* flags, int count) {
  return FlagUncertainSums<4>(chain, addends, flags, count);
}

}  // namespace

const LaneKernels kFourLanes = {"four lanes", 4, FourLaneDensities, FourLaneSumCheck};

}  // namespace fast_road
