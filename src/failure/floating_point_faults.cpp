/*
 * Turns standing floating-point flags into the errors that end a run. The flags are read from the
 * hardware and from the software extended type together. Each raise first takes the caller's
 * location, then restores the run's settings, so the flags are clear before the handler runs.
 */
#include "failure/floating_point_faults.h"

#include "failure/errors.h"
#include "numeric/extended.h"
#include "platform/floating_point.h"

namespace deviation_rank {

namespace {

struct StandingFaults {
  bool invalid;
  bool overflow;
};

// The hardware's flags and the extended type's own, which the software type
// keeps apart from the hardware.
StandingFaults ReadStandingFaults() {
  const platform::HardwareFaults hardware = platform::StandingHardwareFaults();
  const ExtendedFlagSet extended = ExtendedFlags();
  return {hardware.invalid || extended.invalid, hardware.overflow || extended.overflow};
}

}  // namespace

bool SetFloatingPointSettings() {
  ClearExtendedFlags();
  return platform::ConfigureFloatingPointUnit();
}

__attribute__((noinline)) void CheckFloatingPointFaults() {
  const StandingFaults faults = ReadStandingFaults();
  if (!faults.invalid && !faults.overflow) return;
  const std::uintptr_t location = LocationOf(__builtin_return_address(0));
  SetFloatingPointSettings();
  // Where both flags stand, the invalid operation is the one raised.
  if (faults.invalid) throw EInvalidOp(location);
  throw EOverflow(location);
}

__attribute__((noinline)) void RaiseOverflow() {
  const std::uintptr_t location = LocationOf(__builtin_return_address(0));
  SetFloatingPointSettings();
  throw EOverflow(location);
}

}  // namespace deviation_rank
