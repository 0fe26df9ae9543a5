#!/usr/bin/env bash
# Holds one build's results to another's, byte for byte: every frame of the
# graphics options and option 1's text for a table of count pairs, as the
# builds' ft-screens-dump writes them. A third argument runs the second
# build's dump through an emulator (another processor's build).
set -euo pipefail
first=${1:?first build folder}
second=${2:?second build folder}
emulator=${3:-}
a=$(mktemp) b=$(mktemp)
trap 'rm -f "$a" "$b"' EXIT
"$first/ft-screens-dump" > "$a"
$emulator "$second/ft-screens-dump" > "$b"
if cmp -s "$a" "$b"; then
  echo "compare-builds: $second shows the same $(stat -c %s "$a") bytes as $first"
else
  cmp "$a" "$b" | head -1 >&2
  echo "compare-builds: $second differs from $first" >&2
  exit 1
fi
