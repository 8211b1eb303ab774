// std::bit_cast for a standard library that predates it (emscripten 3.1.6's
// libc++ 13), from the compiler's built-in; included ahead of every source of
// the web build by cmake/wasm.cmake, and nowhere else.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
