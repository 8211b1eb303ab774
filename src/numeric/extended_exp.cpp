// The program's own exponential at extended precision: the shared argument
// reduction (exp_reduction.h), 2^(j/32) as a pair of extended values, and
// e^r - 1 from its Taylor series to r^8, whose first omitted term is below
// 2^-77.
#include "numeric/extended_exp.h"

#include <bit>
#include <cstdint>

#include "numeric/exp_reduction.h"

namespace deviation_rank {

namespace {

// clang-format off
struct HighLow {
  Extended high;
  Extended low;
};
// 2^(j/32), j = 0 .. 31: high is the nearest extended value, low the rest.
constexpr HighLow kExp2Fractions[32] = {
// BEGIN GENERATED exp2 (tools/gen_tables.py)
    {ExtendedFromParts(0x8000000000000000, -63), Extended{0}},
    {ExtendedFromParts(0x82CD8698AC2BA1D7, -63), ExtendedFromParts(0xF8A91D6D19482FFD, -129)},
    {ExtendedFromParts(0x85AAC367CC487B15, -63), -ExtendedFromParts(0xE8DA91CF7AACF938, -129)},
    {ExtendedFromParts(0x88980E8092DA8527, -63), ExtendedFromParts(0xBBF1AED9318CEAC6, -128)},
    {ExtendedFromParts(0x8B95C1E3EA8BD6E7, -63), -ExtendedFromParts(0x8373AF14EB586DFD, -132)},
    {ExtendedFromParts(0x8EA4398B45CD53C0, -63), ExtendedFromParts(0xB70051321E0F5317, -129)},
    {ExtendedFromParts(0x91C3D373AB11C336, -63), ExtendedFromParts(0xFD6D8E0AE5AC9D82, -131)},
    {ExtendedFromParts(0x94F4EFA8FEF70961, -63), ExtendedFromParts(0xBA2BEB4495477951, -129)},
    {ExtendedFromParts(0x9837F0518DB8A96F, -63), ExtendedFromParts(0x8D5A46305C85EDED, -128)},
    {ExtendedFromParts(0x9B8D39B9D54E5539, -63), -ExtendedFromParts(0xBAAFD0BAB86781C2, -128)},
    {ExtendedFromParts(0x9EF5326091A111AE, -63), -ExtendedFromParts(0xBEDDC1EC288C045D, -128)},
    {ExtendedFromParts(0xA27043030C496819, -63), -ExtendedFromParts(0xC90BF620FE6042B1, -128)},
    {ExtendedFromParts(0xA5FED6A9B15138EA, -63), ExtendedFromParts(0xE5EBFB10B88380D9, -130)},
    {ExtendedFromParts(0xA9A15AB4EA7C0EF8, -63), ExtendedFromParts(0xA83C49D86A63F4E6, -128)},
    {ExtendedFromParts(0xAD583EEA42A14AC6, -63), ExtendedFromParts(0x93015191EB345D89, -128)},
    {ExtendedFromParts(0xB123F581D2AC2590, -63), -ExtendedFromParts(0xF05F902D25BD44E3, -128)},
    {ExtendedFromParts(0xB504F333F9DE6484, -63), ExtendedFromParts(0xB2FB1366EA957D3E, -128)},
    {ExtendedFromParts(0xB8FBAF4762FB9EE9, -63), ExtendedFromParts(0xDC3CBBC2B35B2D0D, -130)},
    {ExtendedFromParts(0xBD08A39F580C36BF, -63), -ExtendedFromParts(0xAEFDC09325E0A10C, -128)},
    {ExtendedFromParts(0xC12C4CCA66709456, -63), ExtendedFromParts(0xF88AFAB34A010F6B, -128)},
    {ExtendedFromParts(0xC5672A115506DADD, -63), ExtendedFromParts(0xF8AB432593767CDE, -129)},
    {ExtendedFromParts(0xC9B9BD866E2F27A3, -63), -ExtendedFromParts(0xFE3C0DABF5DD2D04, -128)},
    {ExtendedFromParts(0xCE248C151F8480E4, -63), -ExtendedFromParts(0xEE53E3835069C895, -130)},
    {ExtendedFromParts(0xD2A81D91F12AE45A, -63), ExtendedFromParts(0x912472BE1EF20143, -130)},
    {ExtendedFromParts(0xD744FCCAD69D6AF4, -63), ExtendedFromParts(0xE69A2EE640B4FF78, -129)},
    {ExtendedFromParts(0xDBFBB797DAF23755, -63), ExtendedFromParts(0xF610356A78A6A991, -129)},
    {ExtendedFromParts(0xE0CCDEEC2A94E111, -63), ExtendedFromParts(0xCB12A091BA667944, -132)},
    {ExtendedFromParts(0xE5B906E77C8348A8, -63), ExtendedFromParts(0xF2F47A5276DD8765, -130)},
    {ExtendedFromParts(0xEAC0C6E7DD24392F, -63), -ExtendedFromParts(0xBF4A29323E46AC15, -129)},
    {ExtendedFromParts(0xEFE4B99BDCDAF5CB, -63), ExtendedFromParts(0x8CAC39ED291B7226, -128)},
    {ExtendedFromParts(0xF5257D152486CC2C, -63), ExtendedFromParts(0xF73A18F5DB301F87, -128)},
    {ExtendedFromParts(0xFA83B2DB722A033A, -63), ExtendedFromParts(0xF84B762862BAFF99, -128)},
// END GENERATED exp2
};
// clang-format on

// 1/n! for n = 2 .. 8.
constexpr Extended kInverseFactorial[] = {
    Extended{1} / 2,   Extended{1} / 6,    Extended{1} / 24,    Extended{1} / 120,
    Extended{1} / 720, Extended{1} / 5040, Extended{1} / 40320,
};

// Beyond these, e^x is infinite or below the smallest subnormal.
constexpr Extended kOverflowBound = 11357;
constexpr Extended kUnderflowBound = -11400;
// Adding and removing 1.5 * 2^63 rounds to an integer, ties to even.
constexpr Extended kRoundingShift = ExtendedFromParts(3, 62);

// 2^m as a double, built from its bits, for the normal range of doubles.
constexpr int kDoubleBias = 1023;
constexpr int kDoubleMinExponent = -1022;
constexpr int kDoubleMaxExponent = 1023;
double DoublePowerOfTwo(int m) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(m + kDoubleBias) << 52);
}

// y * 2^m with a single rounding. Doubles cover the whole range that the
// conversion uses (down to about 2^-1160) in at most two exact steps; only
// results near the ends of the extended range take the general scaling.
constexpr int kTwoStepLimit = 2 * kDoubleMinExponent;
Extended ScaledInDoubleSteps(Extended y, int m) {
  if (m >= kDoubleMinExponent && m <= kDoubleMaxExponent) return y * DoublePowerOfTwo(m);
  if (m < kDoubleMinExponent && m >= kTwoStepLimit) {
    return (y * DoublePowerOfTwo(kDoubleMinExponent)) * DoublePowerOfTwo(m - kDoubleMinExponent);
  }
  return ScaledByPowerOfTwo(y, m);
}

}  // namespace

Extended ExtendedExp(Extended x) {
  using namespace exp_reduction;
  const Extended k_real = (x * kThirtyTwoOverLn2 + kRoundingShift) - kRoundingShift;
  // For an infinite x this is infinity minus infinity.
  const Extended r = (x - k_real * kLn2Over32Head) - k_real * kLn2Over32Tail;
  if (r != r) return r;
  if (x > kOverflowBound) return ExtendedFromParts(1, 16383) * 2;    // overflows, with its flag
  if (x < kUnderflowBound) return ExtendedFromParts(1, -16445) / 2;  // underflows to 0

  // k_real is a whole number far inside the double range: going through
  // double avoids the x87 control-word switch of a direct conversion.
  const auto k = static_cast<std::int32_t>(StoreDouble(k_real));
  const HighLow& fraction = kExp2Fractions[k & 31];
  const int m = k >> 5;  // floor(k / 32)

  Extended p = kInverseFactorial[6];
  for (int i = 5; i >= 0; --i) p = p * r + kInverseFactorial[i];
  p = r + r * r * p;  // e^r - 1
  Extended y = fraction.high + (fraction.low + fraction.high * p);

  return ScaledInDoubleSteps(y, m);
}

}  // namespace deviation_rank
