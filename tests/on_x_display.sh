#!/usr/bin/env bash
# Runs a window test on an X display of its own (Xvfb, Qt's xcb platform),
# for what Qt's offscreen platform cannot show: it has no accessibility, so
# no accessibility event reaches a test's update handler there. Exits 77
# (skipped) when Xvfb is not installed.
#
#   bash tests/on_x_display.sh PROGRAM [ARGUMENT...]
set -uo pipefail
command -v Xvfb >/dev/null || { echo "Xvfb is not installed (Debian: xvfb): skipped"; exit 77; }
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start within 30 s" >&2; exit 1; }
# No session bus: the test activates Qt's accessibility itself, and nothing
# may start a bus that outlives it.
DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$@"
