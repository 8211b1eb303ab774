// How many samples a randomized test takes: all of them natively, and a
// share where the tests run under an emulator, which says so by setting
// DEVIATION_RANK_SAMPLE_DIVISOR (the aarch64 build under qemu sets 10).
#pragma once

#include <cstdlib>

using namespace deviation_rank;

inline int Samples(int full) {
  const char* divisor_text = std::getenv("DEVIATION_RANK_SAMPLE_DIVISOR");
  const int divisor = divisor_text != nullptr ? std::atoi(divisor_text) : 1;
  return divisor > 1 ? full / divisor : full;
}
