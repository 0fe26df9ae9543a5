#!/usr/bin/env bash
# Runs a command with a private X server of its own: starts Xvfb on a display
# number it finds free itself, makes sure that the number leads to this very
# server, runs the command, stops the server.
#
# Xvfb picks the number (-displayfd): it takes the first one whose sockets it
# can bind, the abstract one that every /tmp of the machine shares (chroots,
# containers) included, so two runs never race for one number and a server of
# another /tmp never stands in for this one. It tells the number once it
# accepts clients. -noreset keeps it from resetting whenever its last client
# has gone (after each test's program): a client that connects during a reset
# is hung up on, and its window is never made.
set -euo pipefail

work=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX")
xvfb=""
stop() {
  if [[ -n "$xvfb" ]]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1600x1200x24 3>"$work/displayfd" >"$work/log" 2>&1 &
xvfb=$!

# The number, once the server listens; nothing when it has failed to start.
display=""
if ! read -r -t 60 display <"$work/displayfd" || [[ ! "$display" =~ ^[0-9]+$ ]]; then
  echo "with-xvfb: Xvfb did not start:" >&2
  cat "$work/log" >&2
  exit 1
fi

# The display's abstract socket must be one this server listens on.
owns_display() {
  local inode link
  inode=$(awk -v name="@/tmp/.X11-unix/X$display" '$8 == name && $6 == "01" { print $7; exit }' /proc/net/unix)
  [[ -n "$inode" ]] || return 1
  for link in /proc/"$xvfb"/fd/*; do
    [[ "$(readlink "$link" 2>/dev/null)" == "socket:[$inode]" ]] && return 0
  done
  return 1
}
if ! owns_display; then
  echo "with-xvfb: display :$display does not lead to the Xvfb started here (pid $xvfb)" >&2
  cat "$work/log" >&2
  exit 1
fi

export DISPLAY=":$display"
unset WAYLAND_DISPLAY
status=0
"$@" || status=$?

# A server that ended during the run leaves the command's results in doubt.
if ! kill -0 "$xvfb" 2>/dev/null; then
  echo "with-xvfb: Xvfb on :$display ended while the command ran:" >&2
  cat "$work/log" >&2
  [[ $status -ne 0 ]] || status=1
fi
exit "$status"
