// The fast road's two-lane kernels, with exact products from Dekker's
// splitting: plain vector arithmetic that any processor has (SSE2 on x86).
#include "numeric/fast/lanes.h"

namespace fast_road {
namespace {

bool TwoLaneDensities(const double* x, double* density, std::int64_t* decided, int count) {
  return DensitiesInBlocks<2, Products::kDekker>(x, density, decided, count);
}

bool TwoLaneSumCheck(const double* chain, const double* addends, std::int64_t* flags, int count) {
  return FlagUncertainSums<2>(chain, addends, flags, count);
}

}  // namespace

const LaneKernels kTwoLanes = {"two lanes", 2, TwoLaneDensities, TwoLaneSumCheck};

}  // namespace fast_road
