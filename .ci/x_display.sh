# Sourced by the CI sessions that need a real X display: start_x_display
# [WIDTHxHEIGHT] starts Xvfb (on display $QUENLAY_X_DISPLAY when set, else on
# a free one) with a screen of that size (default 1024x768) and openbox, and
# exports DISPLAY. The caller has $work (a scratch folder),
# the array pids (processes its cleanup kills) and, for the window checks
# below, a function fail that reports and stops.
start_x_display() {
  local size=${1:-1024x768}
  exec 3>"$work/display"
  if [ -n "${QUENLAY_X_DISPLAY:-}" ]; then
    Xvfb ":$QUENLAY_X_DISPLAY" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    echo "$QUENLAY_X_DISPLAY" >&3
  else
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  fi
  pids+=($!)
  exec 3>&-
  for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start within 30 s" >&2; exit 1; }
  export DISPLAY=":$(cat "$work/display")"
  for _ in $(seq 300); do xprop -root >/dev/null 2>&1 && break; sleep 0.1; done
  # openbox takes the display when _NET_SUPPORTING_WM_CHECK names its window;
  # one that has ended before that is started again.
  # (No pipe into grep -q here: under pipefail, xprop cut off by grep fails.)
  openbox >/dev/null 2>&1 &
  local manager="" openbox=$!
  pids+=($openbox)
  for _ in $(seq 600); do
    manager=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null || true)
    [[ "$manager" == *"window id"* ]] && return 0
    if ! kill -0 "$openbox" 2>/dev/null; then
      openbox >/dev/null 2>&1 &
      openbox=$!
      pids+=($openbox)
    fi
    sleep 0.1
  done
  echo "FAIL: openbox did not take the display within 60 s" >&2
  exit 1
}

# Waits up to 20 s until no more than $2 windows are titled exactly $1.
wait_gone() {
  for _ in $(seq 200); do
    [ "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -c .)" -le "$2" ] && return 0
    sleep 0.1
  done
  fail "a window titled '$1' stayed open"
}

# The title the window manager shows must be exactly the caption.
check_title() {
  local name
  name=$(xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p')
  [ "$name" = "$2" ] || fail "window title '$name', expected '$2'"
}
