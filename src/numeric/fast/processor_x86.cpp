// The processor's features on x86, from the CPUID instruction by way of the
// compiler's built-ins.
#include "numeric/fast/processor.h"

namespace deviation_rank {

namespace fast_road {

bool HasAvx2AndFma() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

bool HasAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("fma");
}

}  // namespace fast_road

}  // namespace deviation_rank
