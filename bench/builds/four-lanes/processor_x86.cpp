// The four-lanes build's processor (src/numeric/fast/processor_x86.cpp): one
// with AVX2 and FMA but without AVX-512, whatever this one has, to time the
// four-lane kernels on a processor that would choose eight.
#include "numeric/fast/processor.h"

namespace deviation_rank {

namespace fast_road {

bool HasAvx2AndFma() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

bool HasAvx512() {
  return false;
}

}  // namespace fast_road

}  // namespace deviation_rank
