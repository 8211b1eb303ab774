// The floating-point unit's settings and fault flags: the x87, which carries
// every extended step where the extended type is the hardware's, and the
// unit that carries the doubles. floating_point_x87.cpp implements it on x86,
// floating_point_fenv.cpp through the C library elsewhere; the software
// extended type keeps its own flags, which the numeric core reports.
//
// The faults that end a run (an invalid operation, an overflow) are masked
// in the hardware and taken from the flags at fixed points, so that they
// become errors where the program can say where they happened.
#pragma once

namespace deviation_rank {

namespace platform {

// A 64-bit significand and rounding to nearest for the x87 (where it carries
// the extended type), rounding to nearest for the doubles' unit, every fault
// masked, no flag standing. Returns whether the settings read back as set.
bool ConfigureFloatingPointUnit();

// True while the extended arithmetic works with a 64-bit significand,
// rounding to nearest.
bool ExtendedPrecisionInForce();

struct HardwareFaults {
  bool invalid = false;   // an invalid operation, such as infinity minus infinity
  bool overflow = false;  // a finite result too large for its format
};
// The faults whose flags stand in the hardware since it was last configured.
HardwareFaults StandingHardwareFaults();

}  // namespace platform

}  // namespace deviation_rank
