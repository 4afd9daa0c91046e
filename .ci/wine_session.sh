#!/usr/bin/env bash
# A session of quenlay.exe under Wine on a real X display (Xvfb, openbox), as
# a user of Windows would have it: start, an ID query with its result, a
# warning box, the question box answered yes and then no, a partial code on
# the prefix page, a reverse lookup, the about page, and a close by the window
# manager's close request. A missing window, a box with another caption, a box
# where none belongs, a crash or an exit status other than 0 fails it.
#
#   bash .ci/wine_session.sh PROGRAM.exe [SCREENSHOT FOLDER]
#
# With a screenshot folder, a screenshot of the whole screen is kept there at
# each step (01-start.png ... 10-about.png). WINEPATH is passed on (the Qt
# DLLs when the program's folder lacks them); QUENLAY_X_DISPLAY picks the X
# display number (default: the first free one). Wine's folder is a new one,
# as on a new machine. Extra arguments for the program go in
# QUENLAY_PROGRAM_ARGS (for example "-platform windows:fontengine=freetype").
#
# Needs wine, Xvfb, openbox, xdotool, wmctrl, xprop and, for screenshots,
# ImageMagick's import (Debian: wine wine64 xvfb openbox xdotool wmctrl
# x11-utils imagemagick).
set -euo pipefail
program=$(realpath "${1:?usage: wine_session.sh PROGRAM.exe [SCREENSHOT FOLDER]}")
shots=${2:-}
[ -n "$shots" ] && mkdir -p "$shots" && shots=$(realpath "$shots")
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "wine session: $*" >&2
  [ -n "$shots" ] && import -window root "$shots/failed.png" 2>/dev/null || true
  [ -s "$work/stderr" ] && { echo "--- program's standard error:" >&2; tail -n 40 "$work/stderr" >&2; }
  exit 1
}

step=0
shot() {  # <name>: a screenshot of the screen as it is now
  step=$((step + 1))
  [ -n "$shots" ] || return 0
  sleep 0.5
  import -window root "$shots/$(printf %02d "$step")-$1.png"
}

# Waits up to 40 s for a visible window whose title is exactly $1 (and, with
# $2, for more than $2 of them); prints the newest one's id.
wait_window() {
  local title=$1 more=${2:-0} ids
  for _ in $(seq 400); do
    ids=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true)
    if [ "$(printf '%s\n' "$ids" | grep -c .)" -gt "$more" ]; then
      printf '%s\n' "$ids" | tail -n 1
      return 0
    fi
    kill -0 "$app" 2>/dev/null || fail "the program ended while a window titled '$title' was awaited"
    sleep 0.1
  done
  fail "no window titled '$title' appeared within 40 s"
}

# No box may come up for $1 (a query with a result): watches for 2 s.
expect_no_box() {
  for _ in $(seq 20); do
    xdotool search --onlyvisible --name '^确认$' >/dev/null 2>&1 && fail "a box 确认 came up after $1"
    sleep 0.1
  done
}

# The X server and the window manager.
source "$(dirname "$0")/x_display.sh"
start_x_display

# Wine: a folder of its own, no crash dialog (a crash ends the program), no
# menu entries on this machine, nothing but the program's own output.
export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all LC_ALL=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"
wine wineboot --init >/dev/null 2>&1 || fail "Wine could not make its folder"
wineserver --wait

# shellcheck disable=SC2086  # the extra arguments are words
wine "$program" ${QUENLAY_PROGRAM_ARGS:-} >"$work/stdout" 2>"$work/stderr" </dev/null &
app=$!
pids+=("$app")

form=$(wait_window Quenlay)
check_title "$form" Quenlay
xdotool windowactivate --sync "$form" 2>/dev/null || true
sleep 1
shot start

# An ID query: 18 characters, Enter; a result, no box.
xdotool type --delay 20 110101199003070011
xdotool key Return
expect_no_box "a right number"
shot query

# A warning, answered with OK.
xdotool key ctrl+a BackSpace
xdotool type --delay 20 123
xdotool key Return
box=$(wait_window 确认)
check_title "$box" 确认
shot warning
xdotool key Return
wait_gone 确认 0

# A wrong check character: the question, answered yes (the result is shown) ...
xdotool windowactivate --sync "$form" 2>/dev/null || true
xdotool key ctrl+a BackSpace
xdotool type --delay 20 110101199003070012
xdotool key Return
box=$(wait_window 确认)
check_title "$box" 确认
shot question
xdotool key alt+y
wait_gone 确认 0
shot question-yes

# ... and then no (no result).
xdotool windowactivate --sync "$form" 2>/dev/null || true
xdotool key BackSpace
xdotool type --delay 20 2
xdotool key Return
box=$(wait_window 确认)
check_title "$box" 确认
xdotool key alt+n
wait_gone 确认 0
shot question-no

# The prefix page: a partial code, Enter; names, no box.
xdotool key ctrl+Tab
sleep 0.5
xdotool type --delay 20 110101
xdotool key Return
expect_no_box "the partial code 110101"
shot prefix

# A reverse lookup: the third page, the first province, city and county.
xdotool key ctrl+Tab
sleep 0.5
xdotool key Down Tab Down Tab Down
expect_no_box "a reverse lookup"
shot reverse

# The about page.
xdotool key ctrl+Tab
sleep 0.5
shot about

# Closed by the window manager's close request, as its close button does.
wmctrl -i -c "$form"
for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program did not end within 30 s of the close request"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
if grep -qiE "unhandled exception|page fault|err:|fatal" "$work/stderr"; then
  fail "the program's standard error reports a failure"
fi
echo "wine session: query, warning, question (yes and no), prefix page, reverse lookup, about page and close passed"
