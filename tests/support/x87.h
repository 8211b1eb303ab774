// The x87's long double taken apart into its fields and put together again,
// and its own exception flags, read and cleared through its status word, for
// tests that compare against the x87 itself. Only x87 instructions run
// between a clear and a read, so the status word is the whole story; the C
// library's floating-point environment would also do, but mingw's costs
// about ten microseconds a call under Wine, a thousand times glibc's.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>

namespace x87 {

static_assert(std::numeric_limits<long double>::digits == 64, "the x87's long double");

// The two fields of a long double: the sign and biased exponent, and the
// significand with its explicit leading bit.
struct Fields {
  std::uint16_t sign_exponent;
  std::uint64_t significand;
};

inline long double FromFields(Fields fields) {
  long double x = 0;
  std::memcpy(&x, &fields.significand, sizeof fields.significand);
  std::memcpy(reinterpret_cast<char*>(&x) + sizeof fields.significand, &fields.sign_exponent,
              sizeof fields.sign_exponent);
  return x;
}

inline Fields FieldsOf(long double x) {
  Fields fields;
  std::memcpy(&fields.significand, &x, sizeof fields.significand);
  std::memcpy(&fields.sign_exponent, reinterpret_cast<const char*>(&x) + sizeof fields.significand,
              sizeof fields.sign_exponent);
  return fields;
}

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
