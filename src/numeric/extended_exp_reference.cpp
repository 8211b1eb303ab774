// The C library's exponential in place of the program's own, for comparing
// the two: the reference build's answers must be the same bytes.
//
// Options: built instead of extended_exp.cpp when
// DEVIATION_RANK_REFERENCE_ARITHMETIC is ON.
#include <cmath>

#include "numeric/extended_exp.h"

// The split of an infinite argument is still made, so that it stays an
// invalid operation.
Extended ExtendedExp(Extended x) {
  const Extended infinite_split = x - x;
  if (infinite_split != 0) return infinite_split;
  return std::exp(x);
}
