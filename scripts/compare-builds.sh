#!/usr/bin/env bash
# Holds one build's results to another's, byte for byte: every frame of the
# graphics options and option 1's text for a table of count pairs, as the
# builds' ft-screens-dump writes them. A third argument runs the second
# build's dump through an emulator (another processor's build).
#
#   compare-builds.sh FIRST SECOND [EMULATOR]
#   compare-builds.sh --reference BUILD [EMULATOR...]
#       BUILD's dump (through EMULATOR where given) against the digests kept in
#       tests/reference/screens-dump.sha256, of the native x86-64 build's dump
#       (scripts/make-references.sh writes them);
#   compare-builds.sh --write-reference BUILD
#       writes those digests from BUILD's dump.
set -euo pipefail
reference=$(cd "$(dirname "$0")/.." && pwd)/tests/reference/screens-dump.sha256
frame_bytes=$((640 * 480))

# The digests of a dump: the whole, then each frame (the frames come first,
# options 2 to 5 in order, one level byte a pixel), then the texts after them.
digests() {  # dump file
  local dir size
  dir=$(mktemp -d)
  size=$(stat -c %s "$1")
  echo "$(sha256sum <"$1" | cut -d' ' -f1) $size whole"
  split -b "$frame_bytes" -d -a 3 "$1" "$dir/part"
  local n=0 part
  for part in "$dir"/part*; do
    n=$((n + 1))
    size=$(stat -c %s "$part")
    if [[ $size -eq $frame_bytes ]]; then
      echo "$(sha256sum <"$part" | cut -d' ' -f1) $size frame $n"
    else
      echo "$(sha256sum <"$part" | cut -d' ' -f1) $size option 1's texts"
    fi
  done
  rm -rf "$dir"
}

a=$(mktemp) b=$(mktemp)
trap 'rm -f "$a" "$b"' EXIT
case ${1:-} in
  --write-reference)
    build=${2:?build folder}
    "$build/ft-screens-dump" >"$a"
    mkdir -p "$(dirname "$reference")"
    {
      echo "# sha256, size in bytes and part of what ft-screens-dump writes: every frame"
      echo "# of options 2 to 5 (640 x 480 level bytes each), then option 1's texts for"
      echo "# its table of count pairs. Written by scripts/make-references.sh from the"
      echo "# native x86-64 build; every build is held to it."
      digests "$a"
    } >"$reference"
    echo "compare-builds: kept the digests of $(stat -c %s "$a") bytes in $reference"
    ;;
  --reference)
    build=${2:?build folder}
    shift 2
    [[ -f $reference ]] || { echo "compare-builds: no $reference (scripts/make-references.sh writes it)" >&2; exit 1; }
    status=0
    "$@" "$build/ft-screens-dump" >"$a" || status=$?
    [[ $status -eq 0 ]] || { echo "compare-builds: $build/ft-screens-dump ended with status $status" >&2; exit 1; }
    digests "$a" >"$b"
    if diff <(grep -v '^#' "$reference") "$b" >/dev/null; then
      echo "compare-builds: $build shows the same $(stat -c %s "$a") bytes as the reference"
    else
      echo "compare-builds: $build differs from the reference (< reference, > $build):" >&2
      diff <(grep -v '^#' "$reference") "$b" | grep '^[<>]' | head -20 >&2 || true
      echo "compare-builds: where the change is meant, scripts/make-references.sh writes the" \
           "digests again from the native x86-64 build" >&2
      exit 1
    fi
    ;;
  *)
    first=${1:?first build folder}
    second=${2:?second build folder}
    emulator=${3:-}
    "$first/ft-screens-dump" > "$a"
    $emulator "$second/ft-screens-dump" > "$b"
    if cmp -s "$a" "$b"; then
      echo "compare-builds: $second shows the same $(stat -c %s "$a") bytes as $first"
    else
      cmp "$a" "$b" | head -1 >&2
      echo "compare-builds: $second differs from $first" >&2
      exit 1
    fi
    ;;
esac
