// What the processor offers the fast road.
#pragma once

namespace platform {

// True where the processor has AVX2 and FMA (four double lanes with fused
// multiply-add); asked of the processor itself, once per call.
bool HasAvx2AndFma();

}  // namespace platform
