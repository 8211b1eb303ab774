// The argument reduction that both exponentials share: the extended one
// (extended_exp.cpp) and the fast road's double-double lanes (fast/).
//
//   e^x = 2^m * 2^(j/32) * e^r,  k = 32 m + j = round(x * 32 / ln 2),
//   r = x - k * ln2/32, |r| <= ln2/64,
//
// with ln2/32 split into a head short enough that k times it is exact and a
// tail that carries the rest. Computed exactly by tools/gen_tables.py.
#pragma once

#include "numeric/extended.h"

namespace deviation_rank {

namespace exp_reduction {

// clang-format off
// BEGIN GENERATED exp_reduction (tools/gen_tables.py)
// For Extended: k * head exact for |k| < 2^24 (a 40-bit head).
inline constexpr Extended kThirtyTwoOverLn2 = ExtendedFromParts(0xB8AA3B295C17F0BC, -58);
inline constexpr Extended kLn2Over32Head = ExtendedFromParts(0xB17217F7D1000000, -69);
inline constexpr Extended kLn2Over32Tail = ExtendedFromParts(0xCF79ABC9E3B39804, -109);
// For double lanes: k * head exact for |k| < 2^15 (a 38-bit head).
inline constexpr double kThirtyTwoOverLn2Double = 0x1.71547652b82fep+5;
inline constexpr double kLn2Over32HeadDouble = 0x1.62e42fefa0000p-6;
inline constexpr double kLn2Over32TailDouble = 0x1.cf79abc9e3b3ap-45;
// END GENERATED exp_reduction
// clang-format on

}  // namespace exp_reduction

}  // namespace deviation_rank
