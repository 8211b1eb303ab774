// The number text of a result: a double written with 2 decimals, right-
// justified in a field of 5 characters, by an exact decimal algorithm at
// extended precision.
//
// The magnitude is scaled below 16 by powers of ten and turned into 18
// decimal digits, 19 with a leading 1 where the scaled value is 10 or more
// (12.5 and 100 both scale to a value in [10, 16)) or rounds up to 10, and
// rounded half up to the digits shown. Below 2^120 the fixed form "ddd.dd"
// is written, with every digit beyond the eighteenth (or nineteenth)
// significant one written as 0; from 2^120 on, the exponent form
// " d.dE+dddd". The sign comes from the sign bit alone, so negative zero and
// tiny negative values show as -0.00.
//
// Below 10^4 the 18 digits lie so near the value that only a value within
// 10^-8 of a tie can round otherwise than the value itself: every other one
// takes a short road, the nearest hundredth, without the digits.
//
//   NumberTextBuffer b;
//   NumberText(2.2753, b) == " 2.28"          (padded to the field of 5)
//   NumberText(100, b) == "100.00"            (a longer text is whole)
//   NumberText(-0.0, b) == "-0.00"
//   NumberText(0.125, b) == " 0.13"           (half up)
//   NumberText(1e300, b) == " 1.0E+0300"
#pragma once

#include <string_view>

#include "numeric/extended.h"

namespace deviation_rank {

inline constexpr int kNumberFieldWidth = 5;

// Room for the longest text: the padding, a sign, a leading 1 and 36 more
// integer digits, the point and 2 decimals.
struct NumberTextBuffer {
  static constexpr int kCapacity = 48;
  char bytes[kNumberFieldWidth + kCapacity];
};

// The text of a finite value, padded on the left to kNumberFieldWidth; a
// longer text is returned whole. The text lives in `buffer`.
std::string_view NumberText(double value, NumberTextBuffer& buffer);

}  // namespace deviation_rank
