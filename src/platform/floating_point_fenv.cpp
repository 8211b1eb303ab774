// The floating-point settings where the extended type is in software: only
// the doubles' unit is in the hardware, set and read through the C
// library's floating-point environment.
#include <cfenv>

#include "platform/floating_point.h"

namespace deviation_rank {

namespace platform {

bool ConfigureFloatingPointUnit() {
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
  return std::fegetround() == FE_TONEAREST;
}

// The software type always works with a 64-bit significand, to nearest.
bool ExtendedPrecisionInForce() {
  return true;
}

HardwareFaults StandingHardwareFaults() {
  return {std::fetestexcept(FE_INVALID) != 0, std::fetestexcept(FE_OVERFLOW) != 0};
}

}  // namespace platform

}  // namespace deviation_rank
