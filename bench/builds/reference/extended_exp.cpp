// The reference build's exponential: the C library's in place of the
// program's own (src/numeric/extended_exp.cpp), for comparing the two: the
// reference build's answers must be the same bytes.
#include "numeric/extended_exp.h"

#include <cmath>

namespace deviation_rank {

// The split of an infinite argument is still made, so that it stays an
// invalid operation.
Extended ExtendedExp(Extended x) {
  const Extended infinite_split = x - x;
  if (infinite_split != 0) return infinite_split;
  return std::exp(x);
}

}  // namespace deviation_rank
