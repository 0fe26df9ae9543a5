#!/usr/bin/env bash
# Runs the fuzzer of the program's input for a bounded time: the seed corpus of
# the repository, plus what earlier runs in this build folder found, grows in
# the build folder. Any finding (a fault, a sanitizer report, a hang) ends the
# run with a failure; its input is saved under the build folder's findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-60}

mkdir -p "$build/corpus" "$build/findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
set +e
"$build/ft-fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
  -artifact_prefix="$build/findings/" "$build/corpus" tests/fuzz/corpus 2>"$build/fuzz.log"
status=$?
set -e
grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|Done [0-9]+ runs)" "$build/fuzz.log" || true
if [[ $status -ne 0 ]]; then
  tail -n 60 "$build/fuzz.log" >&2
  echo "fuzz: FINDING (status $status); the input is in $build/findings/ — add it as a row of tests/program/fuzz_findings_test.cpp" >&2
  exit 1
fi
echo "fuzz: no finding in ${seconds} s"
