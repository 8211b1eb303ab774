# The web page's build: WebAssembly with Debian's emscripten, the software
# extended type, and exceptions as WebAssembly's own (with emscripten's
# JavaScript exceptions every reported location would be the same).
#
# emscripten's own toolchain file takes the host's processor for the
# target's; the target is wasm32.
set(EMSCRIPTEN_SYSTEM_PROCESSOR wasm32)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# emscripten 3.1.6 ships libc++ 13, which lacks std::bit_cast: supplied from
# the compiler's built-in, for every source, by wasm-bit-cast.h.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fwasm-exceptions -include ${CMAKE_CURRENT_LIST_DIR}/wasm-bit-cast.h")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -fwasm-exceptions")
