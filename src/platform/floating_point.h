// The floating-point unit's settings and fault flags: the x87 (or the
// software extended type), which carries every extended step, and the unit
// that carries the doubles. floating_point_x87.cpp and floating_point_soft.cpp
// implement it, picked by CMake with the extended type.
//
// The faults that end a run (an invalid operation, an overflow) are masked
// in the hardware and taken from the flags at fixed points, so that they
// become errors where the program can say where they happened.
#pragma once

namespace platform {

// A 64-bit significand and rounding to nearest for the x87, rounding to
// nearest for the SSE unit, every fault masked, no flag standing. Returns
// whether the settings read back as set.
bool SetFloatingPointSettings();

// True while the x87 works with a 64-bit significand, rounding to nearest.
bool ExtendedPrecisionInForce();

struct FloatingPointFaults {
  bool invalid = false;   // an invalid operation, such as infinity minus infinity
  bool overflow = false;  // a finite result too large for its format
  int flags = 0;          // the platform's record of them
};
// The faults whose flags stand since the settings were last set.
FloatingPointFaults StandingFaults();

}  // namespace platform
