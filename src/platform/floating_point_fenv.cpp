// The floating-point settings where the extended type is in software: the
// doubles' unit through the C library's floating-point environment, and the
// software type's own flags beside its flags.
#include <cfenv>

#include "numeric/soft_extended.h"
#include "platform/floating_point.h"

namespace platform {

bool SetFloatingPointSettings() {
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
  ClearSoftExtendedFlags();
  return ExtendedPrecisionInForce() && std::fegetround() == FE_TONEAREST;
}

// The software type always works with a 64-bit significand, to nearest.
bool ExtendedPrecisionInForce() {
  return true;
}

FloatingPointFaults StandingFaults() {
  const SoftExtendedFlagSet soft = SoftExtendedFlags();
  int flags = std::fetestexcept(FE_INVALID | FE_OVERFLOW);
  if (soft.invalid) flags |= FE_INVALID;
  if (soft.overflow) flags |= FE_OVERFLOW;
  return {(flags & FE_INVALID) != 0, (flags & FE_OVERFLOW) != 0, flags};
}

}  // namespace platform
