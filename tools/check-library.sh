#!/usr/bin/env bash
# Builds the C example (doc/examples/) against an installed library, through
# pkg-config and through CMake's package, and checks what it answers.
#   tools/check-library.sh PREFIX     the library installed under PREFIX
#   tools/check-library.sh /usr       the .deb packages installed
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Where the installed .pc file lies: lib, or Debian's lib/<multiarch>.
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$(find "$prefix"/lib* -name deviation-rank.pc -print -quit)")
export LD_LIBRARY_PATH=$PKG_CONFIG_PATH/..

check() {  # check PROGRAM: what it answers, as the example's comment shows
  local answer refused
  answer=$("$1" 70)
  [ "$answer" = "2.28" ] || { echo "$1 70 answered '$answer', not 2.28"; exit 1; }
  refused=$("$1" --help 2>&1 >/dev/null) && { echo "$1 --help was answered"; exit 1; }
  [ "$refused" = "top_percent: not a number: --help" ] || { echo "$1: '$refused'"; exit 1; }
  refused=$("$1" 1e400 2>&1 >/dev/null) && { echo "$1 1e400 was answered"; exit 1; }
  [ "$refused" = "top_percent: too large for a double: 1e400" ] || { echo "$1: '$refused'"; exit 1; }
  echo "$1: 70 -> $answer; --help and 1e400 refused"
}

# shellcheck disable=SC2046 # pkg-config's flags are words
cc -std=c99 -Wall -Wextra -Wpedantic -Werror doc/examples/top_percent.c \
  $(pkg-config --cflags --libs deviation-rank) -o "$work/by-pkg-config"
check "$work/by-pkg-config"
# shellcheck disable=SC2046
cc -std=c99 doc/examples/top_percent.c $(pkg-config --cflags deviation-rank) \
  "$PKG_CONFIG_PATH/../libdeviation-rank.a" $(pkg-config --libs-only-l --static deviation-rank \
  | sed 's/-ldeviation-rank//') -o "$work/static"
check "$work/static"
cmake -S doc/examples -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
check "$work/cmake/top_percent"
echo "the example builds and answers through pkg-config, the static library and CMake"
