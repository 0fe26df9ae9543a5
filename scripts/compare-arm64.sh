#!/usr/bin/env bash
# Runs option 1 (the 1-D sampling demonstration) in the native program and in
# the 64-bit ARM one under qemu, on pipes, for a table of sample and estimate
# counts, and compares what they print byte for byte: the software Extended
# must give the bits the x87 gives.
set -euo pipefail
cd "$(dirname "$0")/.."
native=${1:-build}/fourier-tutor
arm=${2:-build-arm64}/fourier-tutor
emulator=(qemu-aarch64 -L /usr/aarch64-linux-gnu)

# Each case is the replies typed after "1": samples, estimates (and, where the
# estimates are refused, the estimates asked again).
cases=(
  "5 10" "4 10" "10 10" "3 10" "1 1" "200 200" "7 150" "13 199"
  "200 1 200"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for c in "${cases[@]}"; do
  input="1"$'\n'"$(tr ' ' '\n' <<<"$c")"$'\n\n0\n'
  status_native=0 status_arm=0
  printf '%s' "$input" | env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 "$native" >"$work/native" 2>&1 || status_native=$?
  printf '%s' "$input" | env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 "${emulator[@]}" "$arm" >"$work/arm" 2>&1 || status_arm=$?
  if ! grep -q "Intermediate values retrieved using the Sampling Theorem" "$work/native"; then
    echo "FAIL $c: the native program did not show the demonstration" >&2
    failed=1
  elif [[ $status_native -ne 0 || $status_arm -ne 0 ]]; then
    echo "FAIL $c: exit status native $status_native, arm64 $status_arm" >&2
    failed=1
  elif ! cmp -s "$work/native" "$work/arm"; then
    echo "FAIL $c: the outputs differ" >&2
    diff <(tr ' ' '\n' <"$work/native") <(tr ' ' '\n' <"$work/arm") | head -20 >&2 || true
    failed=1
  else
    echo "ok   $c ($(wc -c <"$work/native") bytes alike)"
  fi
done
exit $failed
