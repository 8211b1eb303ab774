#!/usr/bin/env bash
# Fetches the sources of zlib (with its minizip) and expat from Debian, the
# same versions its -dev packages hold, into build/third-party, for the
# builds whose toolchains have no such packages: Windows (mingw-w64) and the
# web page (emscripten). Debian's source packages need a deb-src line; run as
# root, this adds one for the system's own suites where none is there.
#   tools/fetch-third-party.sh
set -euo pipefail
cd "$(dirname "$0")/.."
target=build/third-party
if ls -d "$target"/zlib-*/ "$target"/expat-*/ >/dev/null 2>&1; then
  echo "third-party sources already in $target"
  exit 0
fi
if ! grep -rqs "deb-src" /etc/apt/sources.list /etc/apt/sources.list.d/; then
  if [ "$(id -u)" != 0 ]; then
    echo "no deb-src line in the apt sources: add one (as root) and run again" >&2
    exit 1
  fi
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    > /etc/apt/sources.list.d/deviation-rank-sources.sources
  apt-get update
fi
mkdir -p "$target"
cd "$target"
apt-get source --download-only expat zlib
for description in *.dsc; do
  dpkg-source --no-check -x "$description"
done
ls -d */
