#!/usr/bin/env bash
# Installs the npm package from its packed tarball into an empty folder,
# with no network, and runs its tests there with Node's test runner
# (npm/test/): the interface, and the README's examples.
#   tools/check-npm.sh build/wasm/deviation-rank-1.0.0.tgz
set -euo pipefail
cd "$(dirname "$0")/.."
tarball=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
npm init --yes >/dev/null
npm install --offline --no-audit --no-fund "$tarball" >/dev/null
mkdir test
cp "$OLDPWD"/npm/test/*.test.mjs test/
cp "$OLDPWD"/tests/e2e/classes/class-sjis.csv "$OLDPWD"/tests/e2e/classes/class-sjis.expected.csv \
  "$OLDPWD"/tests/e2e/workbooks/libreoffice-class.xlsx test/
node --test test/
