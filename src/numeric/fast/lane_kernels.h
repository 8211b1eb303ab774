// Inside the fast road: its kernels for one instruction set, and the bounds
// they share. Only fast_road.cpp and the kernels' tests see this.
#pragma once

#include <cstdint>

namespace deviation_rank {

namespace fast_road {

// Each kernel takes counts of any size: whole blocks in place, the last
// partial block as an overlapping whole one, and a count below one block
// through a padded copy.
struct LaneKernels {
  const char* name;
  // density[i] for the x[i] whose double the lanes prove; decided[i] is 0
  // for the others, whose density[i] means nothing. Returns whether every
  // one is decided.
  bool (*densities)(const double* x, double* density, std::int64_t* decided, int count);
  // For the sums chain[i + 1] = chain[i] + addends[i]: flags[i] is not 0
  // where the double sum may differ from the double of the extended sum.
  // Returns whether any is flagged.
  bool (*flag_sums)(const double* chain, const double* addends, std::int64_t* flags, int count);
  // The trapezoid rule's abscissae, densities and running sums in one pass,
  // for 0 <= interior <= kMostInteriorOrdinates and a step whose plain sums
  // are the extended ones (TrapezoidInBlocks in lanes.h); returns whether any
  // sum is flagged, and writes the flags only then.
  bool (*trapezoid)(double step, double end, int interior, double (*extended_density)(double),
                    double* x, double* density, double* sums, std::int64_t* flags);
};

// The most interior ordinates the one-pass trapezoid takes, and the room its
// arrays need: whole blocks of the widest kernel.
inline constexpr int kMostInteriorOrdinates = 126;
inline constexpr int kTrapezoidRoom = kMostInteriorOrdinates + 2;

// Two lanes, exact products by Dekker's splitting: any processor.
extern const LaneKernels kTwoLanes;
#if DEVIATION_RANK_WIDE_LANES
// Four lanes, exact products by fused multiply-subtract: only where the
// processor has AVX2 and FMA (HasAvx2AndFma in processor.h). On x86 alone.
extern const LaneKernels kFourLanes;
// Eight lanes, the same arithmetic: only where the processor has AVX-512 (F,
// DQ, VL) and FMA (HasAvx512 in processor.h). On x86 alone.
extern const LaneKernels kEightLanes;
#endif

// Below this magnitude a value's units 2^-64 are not normal doubles, and the
// lanes cannot tell its rounding: such densities and sums are left to the
// extended road (for a density's argument, the square below it rounds to 1
// far beyond 64 bits).
inline constexpr double kSmallestLaneMagnitude = 0x1p-900;

}  // namespace fast_road

}  // namespace deviation_rank
