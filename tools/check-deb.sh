#!/usr/bin/env bash
# Installs the .deb made by `cmake --workflow --preset package` and checks it
# as a user meets it: the program found on PATH writes the same bytes as the
# tested build (in both encodings), and `man` finds its page. Removes the
# package again at the end. Needs root.
#   tools/check-deb.sh TESTED_PROGRAM
set -euo pipefail
cd "$(dirname "$0")/.."
tested=$1
deb=$(ls build/release/deviation-rank_*.deb)

dpkg-deb --field "$deb"  # every control field, Depends included
dpkg-deb --contents "$deb"
dpkg -i "$deb"
trap 'dpkg -r deviation-rank >/dev/null' EXIT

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
echo "package checked"
