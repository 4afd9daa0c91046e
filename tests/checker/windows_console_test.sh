#!/usr/bin/env bash
# quenlay-check.exe under Wine as a user of Chinese Windows runs it: a list
# with a Chinese name in a folder with a Chinese name, named the Windows way
# (a relative path with backslashes), its rows written
#   - to a file (standard output redirected), compared byte for byte;
#   - to the console (a terminal, which Wine makes the program's console):
#     the Chinese names must arrive whole;
# and the progress line on the console while a long list is read.
#
#   bash windows_console_test.sh <wine> <Wine's folder> <quenlay-check.exe> <fixtures> <scratch dir>
#
# <fixtures> is tests/checker (input/all_ok.txt, expected/all_ok.csv and
# all_ok.err). Needs `script` (Debian: bsdutils) for the terminal.
set -euo pipefail
wine=$1 prefix=$(realpath "$2") program=$(realpath "$3") fixtures=$(realpath "$4") work=$5
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
# Wine passes the command line on in the encoding of the locale.
export LC_ALL=C.UTF-8

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

folder="名单 二〇二四"
rm -rf "$work"
mkdir -p "$work/$folder"
cd "$work"
cp "$fixtures/input/all_ok.txt" "$folder/身份证号码.txt"

# 1. Rows to a file.
status=0
"$wine" "$program" --today 2024-06-30 "$folder\\身份证号码.txt" >"$folder/结果.csv" 2>stderr.txt </dev/null || status=$?
[ "$status" -eq 0 ] || fail "to a file: exit status $status"
cmp -s "$folder/结果.csv" "$fixtures/expected/all_ok.csv" ||
  fail "to a file: the rows differ from expected/all_ok.csv: $(cat "$folder/结果.csv")"
cmp -s stderr.txt "$fixtures/expected/all_ok.err" || fail "to a file: standard error was: $(cat stderr.txt)"

# 2. Rows to the console, on a terminal wide enough for a whole row. Wine's
# console draws with the terminal's control sequences and breaks lines at
# the terminal's width: what it showed is compared as text without them.
shown() {  # <file>: the text the terminal showed, without control sequences and line breaks
  sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$1" | tr -d '\r\n'
}
script -qec "stty cols 200 rows 50; \"$wine\" \"$program\" --today 2024-06-30 \"$folder\\\\身份证号码.txt\"" \
  /dev/null </dev/null >console.txt 2>&1 || fail "to the console: exit status $?"
shown console.txt >console-text.txt
while IFS= read -r row; do
  grep -qF "$row" console-text.txt || fail "to the console: the row '$row' is missing; the console showed: $(cat console-text.txt)"
done <"$fixtures/expected/all_ok.csv"
grep -qF "$(cat "$fixtures/expected/all_ok.err")" console-text.txt ||
  fail "to the console: no summary; the console showed: $(cat console-text.txt)"

# 3. The progress line: a million right numbers, only the bad ones (none)
# written. It shows once a run has taken 100 ms, and a million numbers of
# one code take less: these have 200,000 address codes, more than the
# checker keeps names for, so that each row is named afresh.
awk 'BEGIN {
  split("7 9 10 5 8 4 2 1 6 3 7 9 10 5 8 4 2", weight, " ")
  for (i = 0; i < 1000000; i++) {
    body = sprintf("%06d19900307%03d", 500000 + i % 200000, i % 1000)
    sum = 0
    for (d = 1; d <= 17; d++) sum += substr(body, d, 1) * weight[d]
    print body substr("10X98765432", sum % 11 + 1, 1)
  }
}' >"$folder/全部.txt"
script -qec "stty cols 200 rows 50; \"$wine\" \"$program\" --today 2024-06-30 --invalid-only \"$folder\\\\全部.txt\" >/dev/null" \
  /dev/null </dev/null >progress.txt 2>&1 || fail "progress: exit status $?"
shown progress.txt >progress-text.txt
grep -qE "全部\\.txt：已读 [0-9]+%，每秒 [0-9]{1,3}(,[0-9]{3})* 行" progress-text.txt ||
  fail "no progress line on the console; it showed: $(head -c 600 progress-text.txt)"
grep -qF "共 1000000 行：ok 1000000" progress-text.txt || fail "progress: no summary: $(tail -c 600 progress-text.txt)"

[ "$failed" -eq 0 ] || exit 1
echo "OK: quenlay-check.exe with Chinese names, to a file, to the console and with its progress line"
