# 64-bit Windows on x86-64 with mingw-w64, where long double is still the x87
# 80-bit format; tests run under the 64-bit Wine loader (tools/wine.sh).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(MINGW_TRIPLE x86_64-w64-mingw32)
set(WINE_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
