#!/usr/bin/env bash
# Builds the fuzz preset and runs each libFuzzer target for a while from its
# checked-in seeds; any finding fails the run, and its input is kept in
# build/fuzz/findings. New inputs go to a scratch folder, never to the seeds.
#   tools/run-fuzzers.sh [SECONDS_PER_TARGET]   (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake --workflow --preset fuzz
findings=build/fuzz/findings
mkdir -p "$findings"
status=0
for target in number_reader number_text table_reader workbook dialogue; do
  scratch=$(mktemp -d)
  echo "== $target: ${seconds} s"
  if ! build/fuzz/fuzz/${target}_fuzz -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/$target-" "$scratch" "fuzz/corpus/$target" 2>"$scratch.log"; then
    status=1
    tail -40 "$scratch.log"
  fi
  grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units)" "$scratch.log" || true
  rm -rf "$scratch" "$scratch.log"
done
exit "$status"
