#!/bin/sh
# Runs one Windows program under Wine, for the MinGW-w64 build: the
# CMAKE_CROSSCOMPILING_EMULATOR of cmake/mingw-w64-x86_64.cmake.
#
#   sh cmake/wine-run.sh <wine> <Wine's folder> <program> [argument...]
#
# Wine's folder (WINEPREFIX) is the build's own. Wine says nothing of its own,
# never offers to install Mono or Gecko, and never reads the terminal: a
# program gets the caller's input only when that is a file or a pipe.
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
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64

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
