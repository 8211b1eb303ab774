// The fewest decimal digits that read back as a double, found exactly with
// big integers (the free-format method of Steele and White), and written as
// Python writes a float, but for a whole number, which has no ".0": fixed
// from 10^-4 up to 10^16, with an exponent beyond.
//
//   ShortestText(70) == "70"
//   ShortestText(70.2) == "70.2"
//   ShortestText(16.329931618554522) == "16.32993161855452"
//   ShortestText(0.1 + 0.2) == "0.30000000000000004"
//   ShortestText(1e16) == "1e+16"
//   ShortestText(0.00001) == "1e-05"
//   ShortestText(-0.0) == "-0"
//
// The same text on every build: nothing of the C library's is used.
#pragma once

#include <string>

namespace deviation_rank {

// For a finite value.
std::string ShortestText(double value);

}  // namespace deviation_rank
