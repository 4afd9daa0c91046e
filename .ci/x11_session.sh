#!/usr/bin/env bash
# A short session of a Quenlay build on a real X display, as a user would
# have it, for the sanitizer build: start, an ID query, a warning answered, a
# conversion error, a reverse lookup, and a close by the window manager's
# close request; then the program again with Qt's accessibility on, in a
# D-Bus session of its own, read through AT-SPI as a screen reader reads it
# (.ci/atspi_check.py). Any AddressSanitizer, LeakSanitizer or
# UndefinedBehaviorSanitizer report, a box with another caption, a failed
# AT-SPI check or an exit status other than 0 fails it.
#
#   bash .ci/x11_session.sh PROGRAM
#
# Needs Xvfb, openbox, xdotool, wmctrl and xprop (Debian: xvfb openbox
# xdotool wmctrl x11-utils), and for AT-SPI dbus-run-session, the AT-SPI
# registry and Python's bindings of it (dbus at-spi2-core python3-gi
# gir1.2-atspi-2.0). Leaks of libdbus are suppressed by .ci/lsan.supp.
# (With --atspi it is the second part, run inside dbus-run-session on the
# display the first part started.)
set -euo pipefail
atspi=false
if [ "${1:-}" = --atspi ]; then
  atspi=true
  shift
fi
program=$(realpath "${1:?usage: x11_session.sh PROGRAM}")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "x11 session: $*" >&2
  [ -s "$work/stderr" ] && { echo "--- program's standard error:" >&2; cat "$work/stderr" >&2; }
  exit 1
}

# Waits up to 20 s for a visible window whose title is exactly $1 (and, with
# $2, for more than $2 of them); prints the newest one's id.
wait_window() {
  local title=$1 more=${2:-0} ids
  for _ in $(seq 200); do
    ids=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true)
    if [ "$(printf '%s\n' "$ids" | grep -c .)" -gt "$more" ]; then
      printf '%s\n' "$ids" | tail -n 1
      return 0
    fi
    sleep 0.1
  done
  fail "no window titled '$title' appeared"
}

# Closes the program by the window manager's close request, as its close
# button does, and fails on a sanitizer report or an exit status but 0.
close_and_check() {
  wmctrl -i -c "$form"
  for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "the program did not end within 30 s of the close request"
  status=0
  wait "$app" || status=$?
  if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/stderr"; then
    fail "sanitizer report"
  fi
  [ "$status" -eq 0 ] || fail "exit status $status"
}

source "$(dirname "$0")/x_display.sh"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=xcb

if $atspi; then
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/stdout" 2>"$work/stderr" </dev/null &
  app=$!
  pids+=("$app")
  form=$(wait_window Quenlay)
  xdotool windowactivate --sync "$form"
  sleep 0.5
  /usr/bin/python3 "$here/atspi_check.py" || fail "the AT-SPI check failed (above)"
  close_and_check
  exit 0
fi

# The X server and the window manager.
start_x_display

"$program" >"$work/stdout" 2>"$work/stderr" </dev/null &
app=$!
pids+=("$app")

form=$(wait_window Quenlay)
check_title "$form" Quenlay
xdotool windowactivate --sync "$form"
sleep 0.5

# An ID query: 18 digits, Enter.
xdotool type --delay 15 110101190001010014
xdotool key Return
sleep 0.5

# A warning, answered with OK.
xdotool key ctrl+a BackSpace
xdotool type --delay 15 123
xdotool key Return
box=$(wait_window 确认)
check_title "$box" 确认
xdotool key Return
wait_gone 确认 0

# A conversion error: a letter in the conversion field, Enter on 升级.
xdotool windowactivate --sync "$form"
xdotool key Tab Tab
xdotool type --delay 15 11010a000101001
xdotool key Tab space
report=$(wait_window Quenlay 1)
check_title "$report" Quenlay
xdotool key Return
wait_gone Quenlay 1

# A reverse lookup: the third page, the first province, city and county.
xdotool windowactivate --sync "$form"
xdotool key ctrl+Tab ctrl+Tab
sleep 0.3
xdotool key Down Tab Down Tab Down
sleep 0.5

close_and_check
echo "x11 session: query, warning, conversion error, reverse lookup and close passed without a sanitizer report"

# What a screen reader reads, on the same display.
dbus-run-session -- bash "$0" --atspi "$program" || fail "the session read through AT-SPI failed"
echo "x11 session: the AT-SPI tree and events passed without a sanitizer report"
