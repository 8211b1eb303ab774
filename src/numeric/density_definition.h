// The standard normal density by its definition, step by step at extended
// precision. This is the double every faster road must give, bit for bit.
//
//   NormalDensityByDefinition(0) == 0x1.9884533d43651p-2   (1 / sqrt(2 pi))
//   NormalDensityByDefinition(38.6) == 0                    (exactly 0 from about 38.6 on)
#pragma once

#include "numeric/extended.h"

namespace deviation_rank {

// q := -(x x) / 2, e := e^q, d := e / sqrt(2 pi) at extended precision; d
// rounded to double.
double NormalDensityByDefinition(double x);

// The same d before its rounding to double.
Extended ExtendedNormalDensity(double x);

}  // namespace deviation_rank
