// The floating-point settings where the hardware has none to set or read:
// WebAssembly rounds every double to nearest and keeps no fault flags. The
// software extended type, the only extended arithmetic there, keeps its own.
#include "platform/floating_point.h"

namespace deviation_rank {

namespace platform {

bool ConfigureFloatingPointUnit() {
  return true;
}

bool ExtendedPrecisionInForce() {
  return true;
}

HardwareFaults StandingHardwareFaults() {
  return {};
}

}  // namespace platform

}  // namespace deviation_rank
