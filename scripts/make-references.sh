#!/usr/bin/env bash
# Writes the reference outputs every build is held to: option 1's texts for
# scripts/compare-arm64.sh's table of count pairs (tests/reference/option1/)
# and the digests of ft-screens-dump's frames and texts
# (tests/reference/screens-dump.sha256). They come from the native build on
# x86-64, whose Extended is the x87's own: run this there, after a change that
# is meant to change what the program shows, and commit what it writes.
#
#   scripts/make-references.sh [BUILD]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cache=$build/CMakeCache.txt
[[ $(uname -m) == x86_64 ]] || { echo "make-references: only on x86-64, from its native build" >&2; exit 1; }
[[ -f $cache ]] || { echo "make-references: $build is not configured (make build-all)" >&2; exit 1; }
if grep -q '^FT_SOFT_EXTENDED:BOOL=ON' "$cache" || grep -q '^CMAKE_TOOLCHAIN_FILE:' "$cache" \
   || ! grep -q '^FT_TESTS:BOOL=ON' "$cache"; then
  echo "make-references: $build must be the native test build (x87 Extended, FT_TESTS=ON)" >&2
  exit 1
fi
cmake --build "$build" --target fourier-tutor ft-screens-dump
scripts/compare-arm64.sh --write-reference "$build"
scripts/compare-builds.sh --write-reference "$build"
git status --short tests/reference
