// The fast road's lanes: the densities of N arguments at once, the check of
// N running sums, and the trapezoid rule's whole pass built from the two,
// written once for any number of lanes with GCC's vector extensions. Each
// kernel file (two_lanes.cpp, four_lanes.cpp, eight_lanes.cpp) instantiates
// KernelsFor once, for its own instruction set; everything here has internal
// linkage, so that no file's code can stand in for another's.
//
// Why a lane's density is the extended road's double: in units of the
// double's last place,
//   - the extended road lies within 2^-10.4 of the exact value (its
//     exponential within one extended unit, the division half of one, and an
//     extended unit is 2^-11 of a double unit);
//   - the lanes lie within 2^-10.7 (relative error below 2^-63.7; the sum
//     of the parts below, relative to the value, is 2^-64.2);
//   - so both round to the same double unless the value lies within 2^-9.5
//     of a point halfway between two doubles. The lanes decline a wider band
//     (kRestWidening) and every result that is not a normal double.
//
// The lanes' parts, relative to the value, for |r| <= ln2/64 and T = t_high
// + t_low in [0.39, 0.8), each named by the variable it bounds:
//   p, the series' truncation: r^8/8!                            2^-67.5
//   p, its roundings: first_pair .. third_pair, r_squared        2^-65.2
//   tail = r_low r + r_low + p, its sum's rounding (below 2^-14)  2^-68.0
//   low, its one rounding (below 2^-53 of T tail)                2^-67.0
//   small_parts, the term t_low tail left out                    2^-66.7
//   a, b, r, r_low, t_high, t_low: the reduction and table        below 2^-80
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/exp_reduction.h"
#include "numeric/fast/density_table.h"
#include "numeric/fast/lane_kernels.h"

namespace deviation_rank {

namespace fast_road {
namespace {

// N doubles, their bits, and N masks (all ones or zero), in one register.
template <int N>
struct Lanes {
  typedef double Real __attribute__((vector_size(8 * N)));
  typedef std::uint64_t Bits __attribute__((vector_size(8 * N)));
  typedef std::int64_t Mask __attribute__((vector_size(8 * N)));
};
template <int N>
using RealLanes = typename Lanes<N>::Real;
template <int N>
using BitLanes = typename Lanes<N>::Bits;
template <int N>
using MaskLanes = typename Lanes<N>::Mask;

// e^(-x^2/2) / sqrt(2 pi) is a normal double up to |x| = 37.4 (x^2/2 = 700),
// and rounds to 0 from 38.6 on (x^2/2 = 745, e^-745 / sqrt(2 pi) < 2^-1075).
constexpr double kLargestNormalX = 37;
constexpr double kZeroBeyondX = 38.7;
// -ln of the least normal double, 2^-1022, less ln sqrt(2 pi); and -ln of
// 2^-1075, half the least subnormal, less the same.
static_assert(kLargestNormalX * kLargestNormalX / 2 < 708.39 - 0.92);
static_assert(kZeroBeyondX * kZeroBeyondX / 2 > 745.14 - 0.91);

// How far apart the two roads' values can lie, in units of the double's last
// place: below 2^-9.5 (the budget above).
constexpr double kRoadsApart = 0x1.6a09e667f3bcdp-10;  // 2^-9.5
// A value is decided when its rest, widened by this factor, still rounds
// back to it: then the value lies farther than (1 - 1 / w) / 2 > 2^-9.01 of a
// unit from a halfway point, less the unfused product's own rounding. (Any
// narrower than 1 + 2^-8.5 and the build stops here.)
constexpr double kRestWidening = 1 + 0x1p-8;
static_assert((1 - 1 / kRestWidening) / 2 * (1 - 0x1p-53) > kRoadsApart);

constexpr std::uint64_t kSignificandMask = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t kExponentUnit = std::uint64_t{1} << 52;
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr double kSplitter = 134217729.0;  // 2^27 + 1: splits a double in halves
constexpr double kShift52 = 0x1.8p52;      // adding and removing it rounds to an integer

enum class Products { kDekker, kFused };

// a * b + c: with one rounding where the processor fuses them, with two
// otherwise. Every use below is bounded for the two roundings; one only
// tightens it.
template <int N, Products kind>
[[gnu::always_inline]] inline RealLanes<N> MulAdd(RealLanes<N> a, RealLanes<N> b, RealLanes<N> c) {
  if constexpr (kind == Products::kFused) {
    RealLanes<N> result;
    for (int i = 0; i < N; ++i) result[i] = std::fma(a[i], b[i], c[i]);  // one instruction
    return result;
  } else {
    return a * b + c;
  }
}

// The rounding error of a * b, given p = a * b: a * b = p + error exactly.
template <int N, Products kind>
[[gnu::always_inline]] inline RealLanes<N> ProductError(RealLanes<N> a, RealLanes<N> b,
                                                        RealLanes<N> p) {
  if constexpr (kind == Products::kFused) {
    return MulAdd<N, kind>(a, b, -p);  // exact: the error is a double
  } else {
    const auto a_split = kSplitter * a;
    const auto a_head = a_split - (a_split - a);
    const auto a_tail = a - a_head;
    const auto b_split = kSplitter * b;
    const auto b_head = b_split - (b_split - b);
    const auto b_tail = b - b_head;
    return ((a_head * b_head - p) + a_head * b_tail + a_tail * b_head) + a_tail * b_tail;
  }
}

// table[index[i] & 31] in each lane. With eight lanes GCC turns two
// two-register shuffles and a select into permutes (vpermt2pd); otherwise, or
// under a compiler without variable shuffles, the lanes load one by one.
template <int N>
[[gnu::always_inline]] inline RealLanes<N> TableLanes(const double (&table)[32],
                                                      BitLanes<N> index) {
  using Real = RealLanes<N>;
#if defined(__GNUC__) && !defined(__clang__)
  if constexpr (N == 8) {
    Real quarter[4];
    std::memcpy(quarter, table, sizeof quarter);
    const MaskLanes<N> low = std::bit_cast<MaskLanes<N>>(index & 15);
    const Real first_half = __builtin_shuffle(quarter[0], quarter[1], low);
    const Real second_half = __builtin_shuffle(quarter[2], quarter[3], low);
    return (index & 16) != 0 ? second_half : first_half;
  }
#endif
  Real lanes;
  for (int i = 0; i < N; ++i) lanes[i] = table[index[i] & 31];
  return lanes;
}

// The arguments a block may hold. kAny: any doubles, NaN and infinities
// included. kModerate: 0, or 2^-440 <= |x| <= kLargestNormalX, as the
// trapezoid's abscissae are for a moderate step and end (ModerateTrapezoid);
// such a block needs no stand-ins, and its squares are 0 or normal doubles of
// at least 2^-880, far above kSmallestLaneMagnitude.
enum class Arguments { kAny, kModerate };
constexpr double kSmallestModerateX = 0x1p-440;
static_assert(kSmallestModerateX * kSmallestModerateX > kSmallestLaneMagnitude);

// The densities of N finite arguments of magnitude at most kLargestNormalX,
// each decided where the lanes prove it and required is set: result holds
// the decided densities, 0 elsewhere. With kMayBeTiny a square may lie below
// kSmallestLaneMagnitude, and such a lane works on a stand-in square (its
// density is 1/sqrt(2 pi) to far beyond 64 bits); without, the compiler
// drops every step of that case.
// The largest |k| of an argument in range: round(37^2 / 2 * 32 / ln 2).
constexpr double kLargestK = 31601;
static_assert(kLargestNormalX * kLargestNormalX / 2 * 32 / 0.6931471805599453 < kLargestK + 0.5);

template <int N, Products kind, bool kMayBeTiny>
[[gnu::always_inline]] inline void DensityInRange(RealLanes<N> arg, MaskLanes<N> required,
                                                  RealLanes<N>& result, MaskLanes<N>& decided) {
  using Real = RealLanes<N>;
  using Bits = BitLanes<N>;
  using Mask = MaskLanes<N>;
  const auto bits_of = [](Real v) { return std::bit_cast<Bits>(v); };
  const auto from_bits = [](Bits b) { return std::bit_cast<Real>(b); };
  const Real zeros = {};
  const auto mul_add = MulAdd<N, kind>;

  // x x = square + square_low exactly.
  const Real square = arg * arg;
  const Real square_low = ProductError<N, kind>(arg, arg, square);

  // Round the exact square to a 64-bit significand, as the extended product
  // does: square_low to a multiple of 2^-63 of the square's binade, ties to
  // even. The binade is the rounded square's: with x = m 2^k, 2^52 <= m <
  // 2^53, a square rounds to a power of two only where it is one (m = 2^52);
  // the squares nearest 2^105, m^2 = 2^105 - 7192236498376048 and 2^105 +
  // 5545866846675497, lie farther than the 2^51 below and 2^52 above that
  // round to it. (A square of 0 needs no stand-in: its shift below is a
  // finite double, and the low part 0 stays 0.)
  Mask tiny = {};
  Bits square_bits = bits_of(square);
  if constexpr (kMayBeTiny) {
    tiny = square < kSmallestLaneMagnitude;
    square_bits = bits_of(tiny ? zeros + kSmallestLaneMagnitude : square);
  }
  const Bits exponent_bits = square_bits & ~kSignificandMask;
  // q = -(square + square_low) / 2 with the low part so rounded: halving
  // is exact, so it is -square_low / 2 (at most 2^-54 of the square) rounded
  // to the half grains 2^-64 of the square's binade. Adding and removing 1.5
  // * 2^52 half grains, a double whose last place is the half grain, does
  // that, ties to even, and takes nothing else off; the product and the sum
  // are one fused step, or two with the halving exact.
  const Real half_grains_shift =
      from_bits(exponent_bits - 12 * kExponentUnit + (kExponentUnit >> 1));
  const Real low_half = mul_add(square_low, zeros - 0.5, half_grains_shift) - half_grains_shift;
  const Real q_high = -square / 2;
  Real q_low = low_half;
  if constexpr (kMayBeTiny) q_low = tiny ? zeros : low_half;

  // q = k ln2/32 + r, k = 32 m + j; the shifted product carries k in its
  // low bits, as 2^51 + k.
  using namespace exp_reduction;
  const Real k_shifted = mul_add(q_high, zeros + kThirtyTwoOverLn2Double, zeros + kShift52);
  const Real k_real = k_shifted - kShift52;
  const Bits k_bits = bits_of(k_shifted);  // its significand field is 2^51 + k
  const Real a = mul_add(-k_real, zeros + kLn2Over32HeadDouble, q_high);  // exact
  const Real b = mul_add(-k_real, zeros + kLn2Over32TailDouble, q_low);
  // r + r_low = a + b in two steps, where the exact sum of two takes five:
  // exactly where |a| >= |b|, and otherwise within 2^-52 |b| < 2^-81, r then
  // lying below 2^-28 (|b| <= k ln2/32's tail + |q_low| < 2^-29.1 for k <=
  // kLargestK, |x| <= 37).
  const Real r = a + b;
  const Real r_low = b - (r - a);

  // e^r - 1 - r = r^2/2 + ... + r^7/5040, small enough for double.
  // In pairs, (1/2 + r/6) + r^2 ((1/24 + r/120) + r^2 (1/720 + r/5040)):
  // four steps deep where Horner's rule is six, for one more rounding of
  // the sum near 1/2.
  const Real r_squared = r * r;
  const Real first_pair = mul_add(r, zeros + 1.0 / 6, zeros + 0.5);
  const Real second_pair = mul_add(r, zeros + 1.0 / 120, zeros + 1.0 / 24);
  const Real third_pair = mul_add(r, zeros + 1.0 / 5040, zeros + 1.0 / 720);
  const Real p =
      r_squared * mul_add(r_squared, mul_add(r_squared, third_pair, second_pair), first_pair);
  const Real tail = mul_add(r_low, r, r_low) + p;

  // T * (1 + r + tail), with T * r exact as a double-double.
  const Real t_high = TableLanes<N>(kScaledExp2High, k_bits);
  const Real t_low = TableLanes<N>(kScaledExp2Low, k_bits);
  const Real product = t_high * r;
  const Real product_low = ProductError<N, kind>(t_high, r, product);
  const Real sum = t_high + product;  // |product| < |t_high| / 64
  const Real sum_low = product - (sum - t_high);
  // The small parts are gathered first, each below 2^-52 T, so that the
  // large one, t_high tail, comes last: one rounding of low's size instead of
  // four, and that one waits on the polynomial alone.
  const Real small_parts = mul_add(t_low, r, t_low) + (product_low + sum_low);
  const Real low = mul_add(t_high, tail, small_parts);
  const Real value = sum + low;
  const Real value_low = low - (value - sum);

  // value is the nearest double to v = value + value_low; is it surely the
  // one the extended road rounds to? With s the spacing of the doubles on
  // v's side of value (half the unit below a power of two), value + w
  // value_low rounds back to value just where |w value_low| <= s / 2 (ties
  // only where value is even). For w = kRestWidening, times 1 - 2^-53 for
  // the product's own rounding where it is not fused, that leaves v at least
  // s (1 - 1 / w) / 2 > 2^-9.01 s from the halfway point on its side; the
  // budget above holds in units of v's own binade, s included.
  decided = (mul_add(value_low, zeros + kRestWidening, value) == value) & required;

  // Scale by 2^m, m = floor(k / 32) >= -1011, by adding m to the exponent
  // field: exact, the result being a normal double. The low bits of k_bits
  // >> 5 hold 2^46 + m; shifted into the field, bits 0 to 11 remain, m modulo
  // 2^12, which is all the field's addition needs: value's exponent plus m
  // lies in 1 .. 2046, so the sign bit above stays clear.
  const Bits m_field = (k_bits >> 5) << 52;
  result = decided ? from_bits(bits_of(value) + m_field) : zeros;
}

// The densities of N moderate arguments (Arguments::kModerate), needing no
// stand-ins; known marks the decided lanes.
template <int N, Products kind>
[[gnu::always_inline]] inline void ModerateDensityLanes(RealLanes<N> x, RealLanes<N>& result,
                                                        MaskLanes<N>& known) {
  DensityInRange<N, kind, false>(x, ~MaskLanes<N>{}, result, known);
}

// The densities of N arguments of any kind, NaN and infinities included.
// Every operation works on finite, in-range stand-ins, so that no lane
// raises a floating-point flag; known marks the decided lanes and those
// whose density is surely 0.
template <int N, Products kind>
[[gnu::always_inline]] inline void AnyDensityLanes(RealLanes<N> x, RealLanes<N>& result,
                                                   MaskLanes<N>& known) {
  using Real = RealLanes<N>;
  using Mask = MaskLanes<N>;
  const Real magnitude = std::bit_cast<Real>(std::bit_cast<BitLanes<N>>(x) & ~kSignBit);
  const Mask in_range = magnitude <= kLargestNormalX;
  const Mask zero = (magnitude > kZeroBeyondX) & (magnitude != __builtin_inf());
  const Real arg = in_range ? x : Real{} + 1;
  Mask decided;
  DensityInRange<N, kind, true>(arg, in_range, result, decided);
  known = decided | zero;
}

template <int N, Products kind, Arguments domain>
[[gnu::always_inline]] inline void DensityLanes(RealLanes<N> x, RealLanes<N>& result,
                                                MaskLanes<N>& known) {
  if constexpr (domain == Arguments::kModerate) {
    ModerateDensityLanes<N, kind>(x, result, known);
  } else {
    AnyDensityLanes<N, kind>(x, result, known);
  }
}

// The densities of x[0 .. count), count of any size; returns whether every
// one is decided. Whole blocks are taken in place; a last, partial block is
// taken again as the block that ends at count, overlapping the one before it
// (the values are pure, so lanes done twice give the same bytes). Only a
// count below N goes through a padded block, gathered and scattered lane by
// lane.
template <int N, Products kind>
[[gnu::always_inline]] inline bool DensitiesInBlocks(const double* x, double* density,
                                                     std::int64_t* decided, int count) {
  using Real = RealLanes<N>;
  using Mask = MaskLanes<N>;
  Real result;
  Mask known;
  Mask all = ~Mask{};
  if (count < N) {
    Real block = {};
    for (int lane = 0; lane < count; ++lane) block[lane] = x[lane];
    AnyDensityLanes<N, kind>(block, result, known);
    for (int lane = 0; lane < count; ++lane) {
      density[lane] = result[lane];
      decided[lane] = known[lane];
      all[lane] = known[lane];
    }
  } else {
    const auto block_at = [&](int i) {
      Real block;
      std::memcpy(&block, x + i, sizeof block);
      AnyDensityLanes<N, kind>(block, result, known);
      std::memcpy(density + i, &result, sizeof result);
      std::memcpy(decided + i, &known, sizeof known);
      all &= known;
    };
    int i = 0;
    for (; i + N <= count; i += N) block_at(i);
    if (i < count) block_at(count - N);  // the overlapping last block
  }
  std::uint64_t every_lane = ~std::uint64_t{0};
  for (int lane = 0; lane < N; ++lane) every_lane &= all[lane];
  return every_lane != 0;
}

// Flags each of N running sums sum = before + addend whose double may differ
// from the double of the extended sum. A plain double sum gives the extended
// sum's double unless the extended rounding moves the sum onto a point
// halfway between two doubles. With 2^E the power of two at the bottom of
// the sum's binade:
//   - that needs a rounding error within one extended unit, 2^(E-63), under
//     half a unit, 2^(E-53): flagged;
//   - where the sum is 2^E itself the units below are half as large, so the
//     band under 2^(E-54) is flagged too, for every sum (a false alarm costs
//     one extended sum);
//   - sums below kSmallestLaneMagnitude, zero included, are always flagged.
template <int N>
[[gnu::always_inline]] inline MaskLanes<N> FlagBlock(RealLanes<N> before, RealLanes<N> sum,
                                                     RealLanes<N> addend) {
  using Real = RealLanes<N>;
  using Bits = BitLanes<N>;
  constexpr std::uint64_t kExponentMask = std::uint64_t{0x7FF} << 52;
  const Real zeros = {};
  const Real addend_virtual = sum - before;
  const Real signed_error = (before - (sum - addend_virtual)) + (addend - addend_virtual);
  const Real power = std::bit_cast<Real>(std::bit_cast<Bits>(sum) & kExponentMask);
  const Real error = std::bit_cast<Real>(std::bit_cast<Bits>(signed_error) & ~kSignBit);
  const Real above = power * 0x1p-53 - error;  // exact where it matters
  const Real below = power * 0x1p-54 - error;
  // power < 2^-900 just where |sum| < 2^-900, both being powers of two.
  return ((above > zeros) & (above <= power * 0x1p-63)) |
         ((below > zeros) & (below <= power * 0x1p-64)) | (power < kSmallestLaneMagnitude);
}

// A sum's rounding error, widened by this factor, must still round away for
// the sum to pass FlagSmallAddendBlock unflagged.
constexpr double kSumErrorWidening = 1 + 0x1p-9;

// Flags each of N running sums sum = before + addend whose double may differ
// from the double of the extended sum, for sums of at least 1/8 and addends
// no larger than the sum before (so that the error below is exact), NaN
// nowhere. The extended sum's double differs from the plain one only where
// the exact sum lies within half an extended unit of a point halfway between
// two doubles: within 2^-12 of the sum's unit, or 2^-13 of it below a power
// of two. The plain sum + kSumErrorWidening error rounds back to the sum just
// where |error| <= s / (2 (1 + 2^-9)), s the spacing on the error's side
// (times 1 + 2^-53 where the product is not fused), the exact sum then lying
// at least 2^-10.01 s from the halfway point: 2^-10.01 of the unit, or
// 2^-11.01 of it below a power of two. Anything else is flagged, false alarms
// included; a false alarm costs one extended sum.
template <int N, Products kind>
[[gnu::always_inline]] inline MaskLanes<N> FlagSmallAddendBlock(RealLanes<N> before,
                                                                RealLanes<N> sum,
                                                                RealLanes<N> addend) {
  const RealLanes<N> error = addend - (sum - before);  // exact: |addend| <= before
  const RealLanes<N> zeros = {};
  return MulAdd<N, kind>(error, zeros + kSumErrorWidening, sum) != sum;
}

// Flags the running sums chain[i + 1] = chain[i] + addends[i], i < count, of
// any count, with flag_block (FlagBlock or one of its kind) and the same
// overlapping last block as the densities (a count below N is padded with
// zero addends, which leave the last sum standing exactly); returns whether
// any is flagged.
template <int N, typename FlagBlockOf>
[[gnu::always_inline]] inline bool FlagSums(const double* chain, const double* addends,
                                            std::int64_t* flags, int count,
                                            FlagBlockOf flag_block) {
  using Real = RealLanes<N>;
  using Mask = MaskLanes<N>;
  Mask any = {};
  if (count < N) {
    const Real last = Real{} + chain[count];
    Real before = last;
    Real sum = last;
    Real addend = {};
    for (int lane = 0; lane < count; ++lane) {
      before[lane] = chain[lane];
      sum[lane] = chain[lane + 1];
      addend[lane] = addends[lane];
    }
    any = flag_block(before, sum, addend);
    for (int lane = 0; lane < count; ++lane) flags[lane] = any[lane];
  } else {
    const auto block_at = [&](int i) {
      Real before;
      Real sum;
      Real addend;
      std::memcpy(&before, chain + i, sizeof before);
      std::memcpy(&sum, chain + i + 1, sizeof sum);
      std::memcpy(&addend, addends + i, sizeof addend);
      const Mask flagged = flag_block(before, sum, addend);
      std::memcpy(flags + i, &flagged, sizeof flagged);
      any |= flagged;
    };
    int i = 0;
    for (; i + N <= count; i += N) block_at(i);
    if (i < count) block_at(count - N);  // the overlapping last block
  }
  std::uint64_t all_lanes = 0;
  for (int lane = 0; lane < N; ++lane) all_lanes |= any[lane];
  return all_lanes != 0;
}

// FlagSums with FlagBlock: for any running sums.
template <int N>
[[gnu::always_inline]] inline bool FlagUncertainSums(const double* chain, const double* addends,
                                                     std::int64_t* flags, int count) {
  return FlagSums<N>(chain, addends, flags, count,
                     [](RealLanes<N> before, RealLanes<N> sum, RealLanes<N> addend) {
                       return FlagBlock<N>(before, sum, addend);
                     });
}

// The trapezoid rule's ordinates and running sum in one pass, block by block.
// Apart, the abscissae's chain of dependent additions comes before all the
// lanes' work and the running sum's after it; here each block of N is taken
// as its abscissae are ready and summed as its densities come out, so that
// the processor runs the two chains beside the lanes' arithmetic:
//   x       = {0, t_1 .. t_interior, end, zeros up to whole blocks},
//             t_i = t_(i-1) + step, plain double sums;
//   density = their densities, those the lanes decline from extended_density;
//   sums[0] = density[0] / 2, exact for the normal double f(0);
//   sums[i] = sums[i - 1] + density[i], plain double sums, i = 1 .. interior;
//   flags   = the sums that may differ from the extended ones: by
//             FlagUncertainSums, or in a moderate pass by
//             FlagSmallAddendBlock where the addend is small.
// Returns whether any sum is flagged; the flags are written only then. The
// arrays hold whole blocks.
template <int N, Products kind, Arguments domain>
[[gnu::always_inline]] inline bool TrapezoidPass(double step, double end, int interior,
                                                 double (*extended_density)(double), double* x,
                                                 double* density, double* sums,
                                                 std::int64_t* flags) {
  using Real = RealLanes<N>;
  using Mask = MaskLanes<N>;
  const int count = interior + 2;
  const int blocks = (count + N - 1) / N;
  x[0] = 0;
  x[interior + 1] = end;
  for (int i = count; i < blocks * N; ++i) x[i] = 0;

  // The abscissae are written ahead of the block that needs them.
  double t = 0;
  int next_abscissa = 1;
  const auto abscissae_to = [&](int block) {
    const int limit = std::min((block + 1) * N, interior + 1);
    if (limit - next_abscissa == N) {  // a whole block: a loop of fixed length
      for (int lane = 0; lane < N; ++lane) x[next_abscissa + lane] = t = t + step;
      next_abscissa = limit;
    }
    for (; next_abscissa < limit; ++next_abscissa) x[next_abscissa] = t = t + step;
  };
  constexpr int kAhead = 2;
  for (int block = 0; block < kAhead; ++block) abscissae_to(block);

  // The running sum follows kBehind blocks behind the densities, whose
  // results are ready by then, as long as the lanes decided every density
  // of the blocks so far. A lane the extended road must finish stops it, and
  // the rest waits for the end: the loop calls nothing, so the processor
  // keeps the lanes' registers and constants across it, and the test of a
  // mask stored blocks ago is settled at once.
  constexpr int kBehind = 2;
  std::int64_t decided[kTrapezoidRoom];
  double s = 0;
  const auto every_lane_decided = [&](int block) {
    std::int64_t every = ~std::int64_t{0};
    for (int lane = 0; lane < N; ++lane) every &= decided[block * N + lane];
    return every != 0;
  };
  const auto add_block = [&](int block) {
    int i = block * N;
    if (block == 0) sums[i++] = s = density[0] * 0.5;
    const int last = std::min((block + 1) * N, interior + 1);
    if (last - i == N) {  // a whole block: a loop of fixed length
      for (int lane = 0; lane < N; ++lane) sums[i + lane] = s = s + density[i + lane];
      i = last;
    }
    for (; i < last; ++i) sums[i] = s = s + density[i];
  };
  int summed = 0;  // the blocks added so far
  for (int block = 0; block < blocks; ++block) {
    abscissae_to(block + kAhead);
    const int first = block * N;
    Real at;
    std::memcpy(&at, x + first, sizeof at);
    Real result;
    Mask known;
    DensityLanes<N, kind, domain>(at, result, known);
    std::memcpy(density + first, &result, sizeof result);
    std::memcpy(decided + first, &known, sizeof known);
    if (summed == block - kBehind && every_lane_decided(summed)) add_block(summed++);
  }
  for (; summed < blocks; ++summed) {
    for (int i = summed * N; i < (summed + 1) * N; ++i) {
      if (!decided[i]) density[i] = extended_density(x[i]);
    }
    add_block(summed);
  }
  // Why no sum needs a check when every density is at least 2^-10 of the
  // last sum: every sum lies between density[0] / 2 and the last, and every
  // density between 0 and density[0], so each addend is within a factor 2^10
  // below the sum before it and 2 above; the exact sum then spans at most 64
  // bits, and its one rounding to double is the plain sum's. (The whole
  // blocks hold f(end) and padding as well: they can only lower the least.)
  Real least = Real{} + density[0];
  for (int block = 0; block < blocks; ++block) {
    Real some;
    std::memcpy(&some, density + block * N, sizeof some);
    least = some < least ? some : least;
  }
  double lowest = least[0];
  for (int lane = 1; lane < N; ++lane) lowest = std::min(lowest, least[lane]);
  const double exact_above = sums[interior] * 0x1p-10;
  if (lowest >= exact_above) return false;
  if constexpr (domain == Arguments::kModerate) {
    // The sums whose addend lies below exact_above are the only ones to
    // check, and FlagSmallAddendBlock checks them: every sum is at least
    // density[0] / 2 = f(0) / 2, above 1/8, and the last below 127 f(0), so
    // such an addend lies below 127 f(0) / 1024 < f(0) / 2, below the sum
    // before it. The moderate densities are normal doubles or 0.
    return FlagSums<N>(sums, density + 1, flags, interior,
                       [exact_above](RealLanes<N> before, RealLanes<N> sum, RealLanes<N> addend) {
                         return (addend < exact_above) &
                                FlagSmallAddendBlock<N, kind>(before, sum, addend);
                       });
  }
  return FlagUncertainSums<N>(sums, density + 1, flags, interior);
}

// Whether every abscissa of a trapezoid pass is a moderate argument: 0 or
// 2^-440 <= |x| <= kLargestNormalX. Every |t_i| lies between |step| and
// interior |step| (1 + 2^-45), for the at most 126 plain sums of equal steps
// each rounded by at most 2^-53, and so below 127 |step| <= kLargestNormalX.
inline bool ModerateTrapezoid(double step, double end) {
  constexpr double kLargestModerateStep = kLargestNormalX / 128;
  static_assert((kMostInteriorOrdinates + 1) * kLargestModerateStep * (1 + 0x1p-45) <=
                kLargestNormalX);
  const double magnitude = std::fabs(step);
  return magnitude >= kSmallestModerateX && magnitude <= kLargestModerateStep &&
         std::fabs(end) <= kLargestNormalX;
}

// The trapezoid pass: with moderate arguments alone, the lanes skip their
// stand-ins.
template <int N, Products kind>
[[gnu::always_inline]] inline bool TrapezoidInBlocks(double step, double end, int interior,
                                                     double (*extended_density)(double), double* x,
                                                     double* density, double* sums,
                                                     std::int64_t* flags) {
  static_assert(kMostInteriorOrdinates < 127);
  if (ModerateTrapezoid(step, end)) {
    return TrapezoidPass<N, kind, Arguments::kModerate>(step, end, interior, extended_density, x,
                                                        density, sums, flags);
  }
  return TrapezoidPass<N, kind, Arguments::kAny>(step, end, interior, extended_density, x, density,
                                                 sums, flags);
}

// The kernels for N lanes and this file's instruction set, for the one file
// that compiles them.
template <int N, Products kind>
constexpr LaneKernels KernelsFor(const char* name) {
  return {name,
          [](const double* x, double* density, std::int64_t* decided, int count) {
            return DensitiesInBlocks<N, kind>(x, density, decided, count);
          },
          [](const double* chain, const double* addends, std::int64_t* flags, int count) {
            return FlagUncertainSums<N>(chain, addends, flags, count);
          },
          [](double step, double end, int interior, double (*extended_density)(double), double* x,
             double* density, double* sums, std::int64_t* flags) {
            return TrapezoidInBlocks<N, kind>(step, end, interior, extended_density, x, density,
                                              sums, flags);
          }};
}

}  // namespace
}  // namespace fast_road

}  // namespace deviation_rank
