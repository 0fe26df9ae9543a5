#!/usr/bin/env bash
# Holds one build's results to another's, byte for byte: every frame of the
# graphics options and option 1's text for a table of count pairs, as the
# builds' ft-screens-dump writes them, and every frame of the graphics options
# for a table of the values the student changes with keys (ft-screens-dump
# --parameters). A third argument runs the second build's dumps through an
# emulator (another processor's build).
#
#   compare-builds.sh FIRST SECOND [EMULATOR]
#   compare-builds.sh --reference BUILD [EMULATOR...]
#       BUILD's dumps (through EMULATOR where given) against the digests kept
#       in tests/reference/screens-dump.sha256 and parameters-dump.sha256, of
#       the native x86-64 build's dumps (scripts/make-references.sh writes
#       them);
#   compare-builds.sh --write-reference BUILD
#       writes those digests from BUILD's dumps.
set -euo pipefail
references=$(cd "$(dirname "$0")/.." && pwd)/tests/reference
frame_bytes=$((640 * 480))

# The two dumps: the kept digests of each, and the arguments that write it.
dumps=(screens parameters)
reference_of() { echo "$references/$1-dump.sha256"; }
arguments_of() { if [[ $1 == parameters ]]; then echo --parameters; fi; }
heading_of() {
  if [[ $1 == parameters ]]; then
    echo "# sha256, size in bytes and part of what ft-screens-dump --parameters writes:"
    echo "# every frame of options 2 to 5 (640 x 480 level bytes each) for its table of"
    echo "# the values changed by keys: options 2 and 3 at 1 to 7 periods, option 4 at"
    echo "# -4 to 4 added in half steps, option 5 at every block, stopped then passed."
    echo "# Written by scripts/make-references.sh from the native x86-64 build; every"
    echo "# build is held to it."
  else
    echo "# sha256, size in bytes and part of what ft-screens-dump writes: every frame"
    echo "# of options 2 to 5 (640 x 480 level bytes each), then option 1's texts for"
    echo "# its table of count pairs. Written by scripts/make-references.sh from the"
    echo "# native x86-64 build; every build is held to it."
  fi
}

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
    mkdir -p "$references"
    for dump in "${dumps[@]}"; do
      reference=$(reference_of "$dump")
      # shellcheck disable=SC2046 # no argument, or one
      "$build/ft-screens-dump" $(arguments_of "$dump") >"$a"
      { heading_of "$dump"; digests "$a"; } >"$reference"
      echo "compare-builds: kept the digests of $(stat -c %s "$a") bytes in $reference"
    done
    ;;
  --reference)
    build=${2:?build folder}
    shift 2
    for dump in "${dumps[@]}"; do
      reference=$(reference_of "$dump")
      [[ -f $reference ]] || { echo "compare-builds: no $reference (scripts/make-references.sh writes it)" >&2; exit 1; }
      status=0
      # shellcheck disable=SC2046 # no argument, or one
      "$@" "$build/ft-screens-dump" $(arguments_of "$dump") >"$a" || status=$?
      [[ $status -eq 0 ]] || { echo "compare-builds: $build/ft-screens-dump $(arguments_of "$dump") ended with status $status" >&2; exit 1; }
      digests "$a" >"$b"
      if diff <(grep -v '^#' "$reference") "$b" >/dev/null; then
        echo "compare-builds: $build shows the same $(stat -c %s "$a") bytes as the reference ($dump)"
      else
        echo "compare-builds: $build differs from the reference $reference (< reference, > $build):" >&2
        diff <(grep -v '^#' "$reference") "$b" | grep '^[<>]' | head -20 >&2 || true
        echo "compare-builds: where the change is meant, scripts/make-references.sh writes the" \
             "digests again from the native x86-64 build" >&2
        exit 1
      fi
    done
    ;;
  *)
    first=${1:?first build folder}
    second=${2:?second build folder}
    emulator=${3:-}
    for dump in "${dumps[@]}"; do
      # shellcheck disable=SC2046 # no argument, or one
      "$first/ft-screens-dump" $(arguments_of "$dump") > "$a"
      # shellcheck disable=SC2046,SC2086 # the emulator's words; no argument, or one
      $emulator "$second/ft-screens-dump" $(arguments_of "$dump") > "$b"
      if cmp -s "$a" "$b"; then
        echo "compare-builds: $second shows the same $(stat -c %s "$a") bytes as $first ($dump)"
      else
        cmp "$a" "$b" | head -1 >&2
        echo "compare-builds: $second differs from $first ($dump)" >&2
        exit 1
      fi
    done
    ;;
esac
