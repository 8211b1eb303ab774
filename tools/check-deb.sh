#!/usr/bin/env bash
# Installs the .deb packages made by `cmake --workflow --preset package` and
# checks them as a user meets them: the program found on PATH writes the same
# bytes as the tested build (in both encodings), `man` finds its page, and
# the C example builds against the installed library and answers. Removes
# the packages again at the end. Needs root.
#   tools/check-deb.sh TESTED_PROGRAM
set -euo pipefail
cd "$(dirname "$0")/.."
tested=$1
debs=(build/release/deviation-rank_*.deb build/release/libdeviation-rank*.deb)

for deb in "${debs[@]}"; do
  dpkg-deb --field "$deb"  # every control field, Depends included
  dpkg-deb --contents "$deb"
done
dpkg -i "${debs[@]}"
trap 'dpkg -r deviation-rank libdeviation-rank-dev libdeviation-rank1 >/dev/null' EXIT

installed=$(command -v deviation-rank)
echo "installed: $installed"
sample=$(mktemp)
printf '70\r\n45.5\n-1e6\n+7e1 and the rest\n1e-320\n10050\n\n0\n' >"$sample"
for option in "" --utf-8; do
  # shellcheck disable=SC2086 # an empty option is no argument
  if ! cmp <(deviation-rank $option <"$sample") <("$tested" $option <"$sample"); then
    echo "the installed program's output ${option:+with $option }differs from the tested build's"
    exit 1
  fi
done
deviation-rank --version
page=$(man -w deviation-rank)
echo "man deviation-rank: $page"
rm -f "$sample"
tools/check-library.sh /usr
echo "packages checked"
