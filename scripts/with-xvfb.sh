#!/usr/bin/env bash
# Runs a command with a private X server of its own: starts Xvfb on a free
# display, waits for it to accept clients, runs the command, stops the server.
set -euo pipefail

display=""
for n in $(seq 90 150); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=$n; break; fi
done
[[ -n "$display" ]] || { echo "no free X display number" >&2; exit 1; }

Xvfb ":$display" -screen 0 1600x1200x24 -nolisten tcp >/tmp/xvfb-$display.log 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true' EXIT

for _ in $(seq 1 200); do
  if DISPLAY=":$display" xdpyinfo >/dev/null 2>&1; then break; fi
  kill -0 $xvfb 2>/dev/null || { cat /tmp/xvfb-$display.log >&2; exit 1; }
  sleep 0.05
done
DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; exit 1; }

export DISPLAY=":$display"
unset WAYLAND_DISPLAY
"$@"
