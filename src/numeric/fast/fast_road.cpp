// The fast road behind its contract: the kernels for this processor, chosen
// once; the work cut into chunks; and every value the lanes decline finished
// on the extended road.

#include "numeric/fast/fast_road.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "numeric/density_definition.h"
#include "numeric/extended.h"
#include "numeric/fast/lane_kernels.h"
#include "numeric/fast/processor.h"

namespace deviation_rank {

namespace fast_road {
namespace {

// The widest kernels this processor has, chosen once.
const LaneKernels& Kernels() {
#if DEVIATION_RANK_WIDE_LANES
  static const LaneKernels& kernels = HasAvx512()       ? kEightLanes
                                      : HasAvx2AndFma() ? kFourLanes
                                                        : kTwoLanes;
  return kernels;
#else
  return kTwoLanes;
#endif
}

// Values handled in one go: one conversion's 101 densities fit in a chunk.
constexpr int kChunk = 128;

// The densities of a chunk of n <= kChunk values.
void DensityChunk(const LaneKernels& kernels, const double* x, double* density, int n) {
  std::int64_t decided[kChunk];
  if (kernels.densities(x, density, decided, n)) return;
  for (int i = 0; i < n; ++i) {
    if (!decided[i]) density[i] = NormalDensityByDefinition(x[i]);
  }
}

// Where a flagged sum of sums[i] = sums[i - 1] + addends[i], 1 <= i < n, is
// not the extended one, runs the chain on from there on the extended road.
void MendFlaggedSums(double* sums, const double* addends, const std::int64_t* flags, int n) {
  for (int i = 1; i < n; ++i) {
    if (flags[i - 1] != 0 && StoreDouble(Extended{sums[i - 1]} + addends[i]) != sums[i]) {
      for (; i < n; ++i) sums[i] = StoreDouble(Extended{sums[i - 1]} + addends[i]);
      return;
    }
  }
}

// The sums out[0 .. n) after start, 1 <= n <= kChunk: the first on the
// extended road, the rest plain double sums checked in the lanes; where a
// flagged sum is not the extended one, the chain runs on from there on the
// extended road. Returns the last.
double SumChunk(const LaneKernels& kernels, double start, const double* addends, double* out,
                int n) {
  out[0] = StoreDouble(Extended{start} + addends[0]);
  for (int i = 1; i < n; ++i) out[i] = out[i - 1] + addends[i];
  std::int64_t flags[kChunk];
  if (kernels.flag_sums(out, addends + 1, flags, n - 1)) MendFlaggedSums(out, addends, flags, n);
  return out[n - 1];
}

// The running sums after start, kept in sums unless it is null; returns the
// last.
double SumChain(double start, const double* addends, double* sums, int count) {
  const LaneKernels& kernels = Kernels();
  double scratch[kChunk];
  for (int done = 0; done < count; done += kChunk) {
    const int n = std::min(kChunk, count - done);
    start = SumChunk(kernels, start, addends + done, sums != nullptr ? sums + done : scratch, n);
  }
  return start;
}

// Equal steps, as plain double sums with no check. Why the plain double sums
// are the extended ones, for at most kPlainSteps steps of a step h whose
// multiples are normal doubles: every sum t_(k-1) lies below 2^11 |h|, so
// the exact t_(k-1) + h spans at most 64 bits from its top bit down to h's
// last place; the extended addition is exact, and its one rounding to double
// is the plain double sum's. Tiny, huge or not-finite steps take the checked
// chain.
constexpr int kPlainSteps = 1024;                // sums below 1025 |h| < 2^11 |h|
constexpr double kSmallestPlainStep = 0x1p-900;  // far above the subnormals
constexpr double kLargestPlainStep = 0x1p1000;   // 1024 steps stay finite

bool PlainStepsAreExact(double step, int count) {
  const double magnitude = std::fabs(step);
  return count <= kPlainSteps && magnitude >= kSmallestPlainStep && magnitude <= kLargestPlainStep;
}

}  // namespace

void EqualSteps(double step, double* sums, int count) {
  if (PlainStepsAreExact(step, count)) {
    double sum = 0;
    for (int i = 0; i < count; ++i) sums[i] = sum = sum + step;
    return;
  }
  if (count <= 0) return;
  const std::vector<double> steps(static_cast<std::size_t>(count), step);
  SumChain(0, steps.data(), sums, count);
}

void NormalDensities(const double* x, double* density, int count) {
  const LaneKernels& kernels = Kernels();
  for (int done = 0; done < count; done += kChunk) {
    DensityChunk(kernels, x + done, density + done, std::min(kChunk, count - done));
  }
}

void RunningSums(double start, const double* addends, double* sums, int count) {
  SumChain(start, addends, sums, count);
}

double LastRunningSum(double start, const double* addends, int count) {
  return SumChain(start, addends, nullptr, count);
}

double TrapezoidSum(double step, double end, int intervals) {
  const int interior = intervals - 1;
  double s;
  double end_density;
  if (interior <= kMostInteriorOrdinates && PlainStepsAreExact(step, interior)) {
    // All in one pass: x = {0, t_1 .. t_interior, end}.
    double x[kTrapezoidRoom];
    double density[kTrapezoidRoom];
    double sums[kTrapezoidRoom];
    std::int64_t flags[kTrapezoidRoom];
    if (Kernels().trapezoid(step, end, interior, NormalDensityByDefinition, x, density, sums,
                            flags)) {
      MendFlaggedSums(sums, density, flags, interior + 1);
    }
    s = sums[interior];
    end_density = density[interior + 1];
  } else {
    // Too many ordinates for one pass, or a step whose sums need checking.
    std::vector<double> t(static_cast<std::size_t>(interior) + 2);
    t[0] = 0;
    t[1] = end;
    EqualSteps(step, t.data() + 2, interior);
    std::vector<double> f(t.size());
    NormalDensities(t.data(), f.data(), static_cast<int>(t.size()));
    s = LastRunningSum(StoreDouble(Extended{f[0]} / 2), f.data() + 2, interior);
    end_density = f[1];
  }
  return StoreDouble(Extended{end_density} / 2 + s);
}

}  // namespace fast_road

}  // namespace deviation_rank
