#!/usr/bin/env bash
# Formats a manual page as man(1) would and fails on any warning of groff
# (unknown macro, bad escape, a line it cannot break, ...), so that a broken
# page fails the tests rather than showing garbled on a user's terminal.
#
#   bash tests/man_page_test.sh <page>
#
# Uses `man --warnings -l` (man-db), else groff itself; exits 77 (skipped)
# when neither is installed.
set -euo pipefail
page=$1
[ -f "$page" ] || { echo "FAIL: no page $page" >&2; exit 1; }
export LC_ALL=C.UTF-8 MANWIDTH=80
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
if command -v man > /dev/null; then
  man --warnings=w -E UTF-8 -l "$page" > /dev/null 2> "$errors"
elif command -v groff > /dev/null; then
  zcat -f "$page" | groff -k -Tutf8 -man -ww -z 2> "$errors"
else
  echo "SKIP: neither man nor groff is installed"
  exit 77
fi
if [ -s "$errors" ]; then
  echo "FAIL: $page formats with warnings:" >&2
  cat "$errors" >&2
  exit 1
fi
echo "OK: $page"
