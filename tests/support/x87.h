// The x87's own exception flags, read and cleared through its status word,
// for tests that compare against the x87 itself (its fields are taken apart
// by BitsOfX87 and X87FromBits, numeric/extended_format.h). Only x87 instructions run
// between a clear and a read, so the status word is the whole story; the C
// library's floating-point environment would also do, but mingw's costs
// about ten microseconds a call under Wine, a thousand times glibc's.
#pragma once

#include <cstdint>
#include <limits>

using namespace deviation_rank;

namespace x87 {

static_assert(std::numeric_limits<long double>::digits == 64, "the x87's long double");

constexpr std::uint16_t kInvalid = 0x0001;   // IE: an invalid operation
constexpr std::uint16_t kOverflow = 0x0008;  // OE: a result too large for its format

// The memory clobbers keep the compiler from moving a stored result across.
inline std::uint16_t StatusWord() {
  std::uint16_t status;
  asm volatile("fnstsw %0" : "=m"(status) : : "memory");
  return status;
}

inline void ClearExceptions() {
  asm volatile("fnclex" : : : "memory");
}

}  // namespace x87
