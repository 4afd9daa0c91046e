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
# A screenshot of the whole screen is taken at each step (01-start.png ...
# 09-about.png) and kept in the screenshot folder when one is given. On the
# query, prefix and reverse pages, texts of the window must be drawn with
# every stroke of their characters (.ci/whole_glyphs.py), in the font Wine's
# folder has for 宋体 (.ci/wine_prefix.sh).
#
# WINEPATH is passed on (the Qt DLLs when the program's folder lacks them);
# QUENLAY_X_DISPLAY picks the X display number (default: the first free
# one); QUENLAY_WINE_DPI is the DPI of Windows' screen, 96 (100 %, the
# default) or 192 (200 %). Wine's folder is a new one, as on a new machine.
# Extra arguments for the program go in QUENLAY_PROGRAM_ARGS (for example
# "-platform windows:fontengine=freetype").
#
# Needs wine, Xvfb, openbox, xdotool, wmctrl, xprop, ImageMagick, python3 and
# the fonts of wine_prefix.sh (Debian: wine wine64 xvfb openbox xdotool wmctrl
# x11-utils imagemagick python3 fonts-arphic-uming fonts-wqy-microhei).
set -euo pipefail
program=$(realpath "${1:?usage: wine_session.sh PROGRAM.exe [SCREENSHOT FOLDER]}")
source "$(dirname "$0")/wine_prefix.sh"
start_wine_script "${2:-}"

fail() {
  echo "wine session: $*" >&2
  import -window root "$shots/failed.png" 2>/dev/null || true
  [ -s "$work/stderr" ] && { echo "--- program's standard error:" >&2; tail -n 40 "$work/stderr" >&2; }
  exit 1
}

# <text>[@<pixels>]...: the last screenshot shows each text in the window
# with all its strokes (at 12 pixels, the window's font, unless told).
whole_glyphs() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$form" |
    awk -F= '{ v[$1] = $2 } END { print v["WIDTH"] "x" v["HEIGHT"] "+" v["X"] "+" v["Y"] }')
  echo "wine session: the characters of ${shot##*/} (window $geometry):"
  python3 "$(dirname "$0")/whole_glyphs.py" "$shot" "$geometry" "$scale" "AR-PL-UMing-CN" "$@" ||
    fail "${shot##*/} shows characters of the window with strokes missing, or not in the font of 宋体"
}

# No box may come up for $1 (a query with a result): watches for 2 s.
expect_no_box() {
  for _ in $(seq 20); do
    xdotool search --onlyvisible --name '^确认$' >/dev/null 2>&1 && fail "a box 确认 came up after $1"
    sleep 0.1
  done
}

# The X server (a screen as many times larger than 1024x768 as the DPI is
# above 96) and the window manager.
dpi=${QUENLAY_WINE_DPI:-96}
case $dpi in
  96 | 192) scale=$((dpi / 96)) ;;
  *) echo "wine session: QUENLAY_WINE_DPI is $dpi, not 96 or 192" >&2; exit 2 ;;
esac
source "$(dirname "$0")/x_display.sh"
start_x_display "$((1024 * dpi / 96))x$((768 * dpi / 96))"

# Wine: a folder of its own with Chinese fonts, at that DPI.
new_wine_prefix "$dpi"

# shellcheck disable=SC2086  # the extra arguments are words
wine "$program" ${QUENLAY_PROGRAM_ARGS:-} >"$work/stdout" 2>"$work/stderr" </dev/null &
app=$!
pids+=("$app")

form=$(wait_wine_window Quenlay 0 "$app")
check_title "$form" Quenlay
xdotool windowactivate --sync "$form" 2>/dev/null || true
sleep 1
shot start

# An ID query: 18 characters, Enter; a result, no box.
xdotool type --delay 20 110101199003070011
xdotool key Return
expect_no_box "a right number"
shot query
whole_glyphs 查询信息 北京市 出生日期 查询完毕

# A warning, answered with OK.
xdotool key ctrl+a BackSpace
xdotool type --delay 20 123
xdotool key Return
box=$(wait_wine_window 确认 0 "$app")
check_title "$box" 确认
shot warning
xdotool key Return
wait_gone 确认 0

# A wrong check character: the question, answered yes (the result is shown) ...
xdotool windowactivate --sync "$form" 2>/dev/null || true
xdotool key ctrl+a BackSpace
xdotool type --delay 20 110101199003070012
xdotool key Return
box=$(wait_wine_window 确认 0 "$app")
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
box=$(wait_wine_window 确认 0 "$app")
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
whole_glyphs 查询结果 东城区@14

# A reverse lookup: the third page, the first province, city and county.
xdotool key ctrl+Tab
sleep 0.5
xdotool key Down Tab Down Tab Down
expect_no_box "a reverse lookup"
shot reverse
whole_glyphs 省市代码反查 选择区县 北京市东城区@14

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
