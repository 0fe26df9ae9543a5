#!/usr/bin/env bash
# Runs option 1 (the 1-D sampling demonstration) on pipes, for a table of
# sample and estimate counts, and compares what the program prints byte for
# byte: the software Extended must give the bits the x87 gives.
#
#   compare-arm64.sh NATIVE_BUILD ARM_BUILD
#       the native program against the 64-bit ARM one under qemu;
#   compare-arm64.sh --reference BUILD [EMULATOR...]
#       BUILD's program (run through EMULATOR where given) against the texts
#       kept in tests/reference/option1/, which the native x86-64 program
#       printed (scripts/make-references.sh writes them);
#   compare-arm64.sh --write-reference BUILD
#       writes those texts from BUILD's program.
set -euo pipefail
cd "$(dirname "$0")/.."
reference_dir=tests/reference/option1
mode=pair
case ${1:-} in
  --reference) mode=reference; shift ;;
  --write-reference) mode=write; shift ;;
esac
if [[ $mode == pair ]]; then
  first_program=${1:-build}/fourier-tutor first_name="native program"
  second=(qemu-aarch64 -L /usr/aarch64-linux-gnu)
  second_program=${2:-build-arm64}/fourier-tutor second_name="arm64 program"
else
  second_program=${1:?build folder}/fourier-tutor first_name="reference" second_name=$second_program
  shift
  second=("$@")
fi

# Each case is the replies typed after "1": samples, estimates (and, where the
# estimates are refused, the estimates asked again).
cases=(
  "5 10" "4 10" "10 10" "3 10" "1 1" "200 200" "7 150" "13 199"
  "200 1 200"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Runs one case; the output into a file, the status into $status.
run_case() {  # case, output file, timeout, command...
  local input="1"$'\n'"$(tr ' ' '\n' <<<"$1")"$'\n\n0\n' out=$2 limit=$3
  shift 3
  status=0
  printf '%s' "$input" | env -u DISPLAY -u WAYLAND_DISPLAY timeout "$limit" "$@" >"$out" 2>&1 || status=$?
}
shown() { grep -q "Intermediate values retrieved using the Sampling Theorem" "$1"; }

if [[ $mode == write ]]; then
  mkdir -p "$reference_dir"
  rm -f "$reference_dir"/*.txt
  for c in "${cases[@]}"; do
    file=$reference_dir/${c// /-}.txt
    run_case "$c" "$file" 60 "$second_program"
    if [[ $status -ne 0 ]] || ! shown "$file"; then
      echo "FAIL $c: status $status, or the demonstration not shown; nothing kept" >&2
      rm -f "$reference_dir"/*.txt
      exit 1
    fi
    echo "kept $c ($(wc -c <"$file") bytes) in $file"
  done
  exit 0
fi

failed=0
for c in "${cases[@]}"; do
  if [[ $mode == pair ]]; then
    run_case "$c" "$work/first" 60 "$first_program"
    status_first=$status
  elif ! cp "$reference_dir/${c// /-}.txt" "$work/first" 2>/dev/null; then
    echo "FAIL $c: no reference text $reference_dir/${c// /-}.txt (scripts/make-references.sh writes it)" >&2
    failed=1
    continue
  else
    status_first=0
  fi
  run_case "$c" "$work/second" 120 "${second[@]}" "$second_program"
  status_second=$status
  if ! shown "$work/first"; then
    echo "FAIL $c: the $first_name did not show the demonstration" >&2
    failed=1
  elif [[ $status_first -ne 0 || $status_second -ne 0 ]]; then
    echo "FAIL $c: exit status $first_name $status_first, $second_name $status_second" >&2
    failed=1
  elif ! cmp -s "$work/first" "$work/second"; then
    echo "FAIL $c: $second_name differs from the $first_name" >&2
    diff <(tr ' ' '\n' <"$work/first") <(tr ' ' '\n' <"$work/second") | head -20 >&2 || true
    failed=1
  else
    echo "ok   $c ($(wc -c <"$work/first") bytes alike)"
  fi
done
if [[ $failed -ne 0 && $mode == reference ]]; then
  echo "compare-arm64: $second_program differs from the kept option 1 texts; where the change is meant," \
       "scripts/make-references.sh writes them again from the native x86-64 build" >&2
fi
exit $failed
