// The exponential at extended precision, the program's own so that every
// platform computes the same bits (the C libraries' expl differ in the last
// bit or two) and so that it is fast: a table of 2^(j/32) and a short
// polynomial, with no library call.
//
//   ExtendedExp(0) == 1
//   ExtendedExp(-11400.5) == 0                  (below the subnormals)
//   ExtendedExp(11400) == kExtendedInfinity     (beyond the largest extended value)
#pragma once

#include "numeric/extended.h"

namespace deviation_rank {

// e^x within one unit in the last place, subnormal and zero results included;
// an infinite x meets infinity minus infinity in the reduction: NaN, with the
// invalid-operation flag raised.
Extended ExtendedExp(Extended x);

}  // namespace deviation_rank
