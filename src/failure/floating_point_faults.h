// The floating-point settings of the whole run, and the faults that end it.
//
// An invalid operation or an overflow is masked in the hardware and in the
// software extended type alike; its flag is read at fixed points, so that
// the error it becomes carries the location where the program found it.
#pragma once

namespace deviation_rank {

// Extended precision, rounding to nearest, no fault flag standing, in the
// hardware and in the extended type's own record. Returns whether the unit
// took them.
bool SetFloatingPointSettings();

// The faults that trap: an invalid operation or an overflow whose flag stands
// is raised as EInvalidOp or EOverflow, located at the caller.
void CheckFloatingPointFaults();

// Raises EOverflow at the caller: a finite value was too large to store.
[[noreturn]] void RaiseOverflow();

}  // namespace deviation_rank
