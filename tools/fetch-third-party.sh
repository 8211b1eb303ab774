#!/usr/bin/env bash
# Fetches the sources of zlib (with its minizip) and expat from Debian 12
# (bookworm's own, which its security updates patch further) into
# build/third-party, for the builds whose toolchains have no such packages:
# Windows (mingw-w64) and the web page (emscripten). Debian's source packages
# need a deb-src line; run as root, this adds one for bookworm's main
# archive where none is there.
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
  cat > /etc/apt/sources.list.d/deviation-rank-sources.sources <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  apt-get update
fi
mkdir -p "$target"
cd "$target"
apt-get source --download-only expat zlib
for description in *.dsc; do
  dpkg-source --no-check -x "$description"
done
ls -d */
