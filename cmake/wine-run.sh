#!/bin/sh
# Runs one Windows program under Wine, for the MinGW-w64 build: the
# CMAKE_CROSSCOMPILING_EMULATOR of cmake/mingw-w64-x86_64.cmake.
#
#   sh cmake/wine-run.sh <wine> <Wine's folder> [NAME=VALUE...] <program> [argument...]
#
# Wine's folder (WINEPREFIX) is the build's own. Wine says nothing of its own,
# never offers to install Mono or Gecko, and never reads the terminal: a
# program gets the caller's input only when that is a file or a pipe.
#
# The NAME=VALUE words are set in the environment first (the Qt build sets
# WINEPATH to Qt's DLLs and QT_QPA_FONTDIR). Wine 8 hides the caller's QT_*
# variables from Windows programs and gives them WINEQT_X as QT_X instead, so
# every QT_* variable here (QT_QPA_PLATFORM=offscreen of the window's tests)
# is passed on that way. QT_FORCE_STDERR_LOGGING=1 sends Qt's messages, Qt
# Test's report among them, to standard error rather than to the Windows
# debugger channel, where nobody would see them.
#
# The program's output goes through files, then to this script's output once
# it has ended: the first Wine program of a session starts Wine's background
# processes (wineserver, services.exe and others), which would otherwise keep
# the caller's output pipe open, and Ninja and CTest waiting, for seconds
# after the program ended.
set -u
wine=$1
export WINEPREFIX="$2"
shift 2
while [ $# -gt 0 ]; do
  case $1 in
    [A-Za-z_]*=*) export "$1"; shift ;;
    *) break ;;
  esac
done
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export QT_FORCE_STDERR_LOGGING="${QT_FORCE_STDERR_LOGGING:-1}"
for name in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
  eval "export WINE$name=\"\$$name\""
done

[ -t 0 ] && exec </dev/null
out=$(mktemp) && err=$(mktemp) || exit 125
trap 'rm -f "$out" "$err"' EXIT
"$wine" "$@" >"$out" 2>"$err"
status=$?
# Wine's server ends a few seconds after the folder's last program; a program
# that starts just then is turned away before it runs ("wine client error:
# ... Connection reset by peer", seen about once in ten test runs) and is
# started once more.
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && grep -q "wine client error" "$err"; then
  "$wine" "$@" >"$out" 2>"$err"
  status=$?
fi
cat "$out"
cat "$err" >&2
exit "$status"
