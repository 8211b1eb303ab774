# 64-bit ARM Linux with Debian's cross compiler: no x87 there, so the
# extended type is the software one. The tests run under qemu-aarch64 in user
# mode, which needs no kernel support, with the target's libraries from
# /usr/aarch64-linux-gnu; they take a tenth of the randomized samples there.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The target's own tree, and Debian's multiarch one for the -dev:arm64
# packages (zlib, minizip, expat): headers in /usr/include, libraries in
# /usr/lib/aarch64-linux-gnu.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR env DEVIATION_RANK_SAMPLE_DIVISOR=10
  qemu-aarch64 -L /usr/aarch64-linux-gnu)
