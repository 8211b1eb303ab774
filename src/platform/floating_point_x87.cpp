// The floating-point settings on x86, read and written in the two units'
// own registers: the x87's control and status words, which carry every
// extended step, and the SSE unit's MXCSR, which carries the doubles. The C
// library's floating-point environment would do the same, but mingw's costs
// about ten microseconds a call under Wine, where the flags are read after
// every score.
#include <cstdint>

#include "platform/floating_point.h"

namespace deviation_rank {

namespace platform {
namespace {

// x87 control word: precision control 11 is a 64-bit significand, rounding
// control 00 is to nearest.
constexpr std::uint16_t kPrecisionMask = 0x0300;
constexpr std::uint16_t kRoundingMask = 0x0C00;
constexpr std::uint16_t kExtendedNearest = 0x0300;

// MXCSR: rounding control in bits 13-14 (00 is to nearest).
constexpr std::uint32_t kSseRoundingMask = 0x6000;

// Exception flags, at the same bits in the x87 status word and in MXCSR.
constexpr std::uint32_t kInvalidFlag = 0x01;
constexpr std::uint32_t kOverflowFlag = 0x08;
constexpr std::uint32_t kAllFlags = 0x3F;

std::uint16_t ControlWord() {
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

std::uint16_t StatusWord() {
  std::uint16_t status = 0;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return status;
}

std::uint32_t Mxcsr() {
  std::uint32_t mxcsr = 0;
  asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
  return mxcsr;
}

void SetMxcsr(std::uint32_t mxcsr) {
  asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
}

}  // namespace

bool ConfigureFloatingPointUnit() {
  // The exception masks stay set: faults are read from the flags.
  auto control = static_cast<std::uint16_t>((ControlWord() & ~(kPrecisionMask | kRoundingMask)) |
                                            kExtendedNearest);
  asm volatile("fldcw %0" : : "m"(control) : "memory");
  asm volatile("fnclex" : : : "memory");
  SetMxcsr(Mxcsr() & ~(kSseRoundingMask | kAllFlags));
  return ExtendedPrecisionInForce() && (Mxcsr() & kSseRoundingMask) == 0;
}

bool ExtendedPrecisionInForce() {
  return (ControlWord() & (kPrecisionMask | kRoundingMask)) == kExtendedNearest;
}

HardwareFaults StandingHardwareFaults() {
  const std::uint32_t flags = StatusWord() | Mxcsr();
  return {(flags & kInvalidFlag) != 0, (flags & kOverflowFlag) != 0};
}

}  // namespace platform

}  // namespace deviation_rank
