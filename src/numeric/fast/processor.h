// What an x86 processor offers the fast road's wider lanes, asked of the
// processor itself through the compiler's built-ins (processor_x86.cpp).
// Elsewhere the two-lane kernels are the only ones, and nothing is asked.
#pragma once

namespace deviation_rank {

namespace fast_road {

// True where the processor has AVX2 and FMA (four double lanes with fused
// multiply-add).
bool HasAvx2AndFma();

// True where the processor has AVX-512 F, DQ and VL, and FMA (eight double
// lanes).
bool HasAvx512();

}  // namespace fast_road

}  // namespace deviation_rank
