#!/usr/bin/env bash
# Runs every test: the optimised build (then make install and make package from
# it), the build with AddressSanitizer and UndefinedBehaviorSanitizer, and the
# build with the software Extended, held byte for byte to the optimised one;
# each under a private X server for the window tests.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sanitize=${2:-build-sanitize}
jobs=$(nproc)

export CTEST_OUTPUT_ON_FAILURE=1
scripts/with-xvfb.sh ctest --test-dir "$build" --timeout 300 -j "$jobs"
# make install and make package, from the optimised build.
scripts/install-test.sh "$build"

cmake -S . -B "$sanitize" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFT_SANITIZE=ON -DFT_BENCH=OFF -DFT_WERROR=ON >/dev/null
cmake --build "$sanitize" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
scripts/with-xvfb.sh ctest --test-dir "$sanitize" --timeout 600 -j "$jobs"

unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

# The software Extended: the program and its tests built with it, and
# everything the program shows held to the native build, byte for byte. Where
# the native build already has it (long double is not the x87 format there, as
# on 64-bit ARM), a second build would be the same one: the kept reference
# outputs (the Reference tests) hold that build to the x87's bits instead.
soft=${3:-build-soft}
if grep -q '^FT_SOFT_EXTENDED:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "run-tests: $build already uses the software Extended; no second build with it"
  exit 0
fi
cmake -S . -B "$soft" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFT_SOFT_EXTENDED=ON -DFT_BENCH=OFF -DFT_WERROR=ON >/dev/null
cmake --build "$soft" -j "$jobs"
scripts/with-xvfb.sh ctest --test-dir "$soft" --timeout 300 -j "$jobs"
scripts/compare-builds.sh "$build" "$soft"
