// The floating-point settings on x86: the x87 control word for precision and
// rounding, and the C library's floating-point environment for the flags of
// both units.
#include <cfenv>

#include "platform/floating_point.h"

namespace platform {
namespace {

// x87 control word fields: precision control 11 is a 64-bit significand,
// rounding control 00 is to nearest.
constexpr unsigned short kPrecisionMask = 0x0300;
constexpr unsigned short kRoundingMask = 0x0C00;
constexpr unsigned short kExtendedNearest = 0x0300;

unsigned short ControlWord() {
  unsigned short control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

}  // namespace

bool SetFloatingPointSettings() {
  // The exception masks stay set: faults are read from the flags.
  auto control = static_cast<unsigned short>((ControlWord() & ~(kPrecisionMask | kRoundingMask)) |
                                             kExtendedNearest);
  asm volatile("fldcw %0" : : "m"(control));
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
  return ExtendedPrecisionInForce() && std::fegetround() == FE_TONEAREST;
}

bool ExtendedPrecisionInForce() {
  return (ControlWord() & (kPrecisionMask | kRoundingMask)) == kExtendedNearest;
}

FloatingPointFaults StandingFaults() {
  const int flags = std::fetestexcept(FE_INVALID | FE_OVERFLOW);
  return {(flags & FE_INVALID) != 0, (flags & FE_OVERFLOW) != 0, flags};
}

}  // namespace platform
