#!/usr/bin/env bash
# The progress line while a workbook is read, as while a long CSV file is:
# on a terminal (made with `script`, Debian: bsdutils), the share of the
# sheet read so far, by its compressed bytes, and the rows a second.
#
#   workbook_progress_test.sh <python3> <make_workbook.py> <quenlay-check> <scratch dir>
set -euo pipefail
python=$1 make_workbook=$2 program=$(realpath "$3") work=$4
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# Enough rows (a header and 399,999 numbers) to take longer than the 100 ms
# the line waits for, on any machine.
"$python" "$make_workbook" 400000 名单.xlsx
script -qec "\"$program\" --today 2024-06-30 --column 2 --invalid-only 名单.xlsx >/dev/null" /dev/null \
  </dev/null >terminal.txt 2>&1 || [ $? -le 1 ] || { echo "FAIL: exit status $?"; cat terminal.txt; exit 1; }
shown=$(sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' terminal.txt | tr '\r' '\n')
if ! grep -aqE "名单\\.xlsx：已读 [0-9]+%，每秒 [0-9]{1,3}(,[0-9]{3})* 行" <<<"$shown"; then
  echo "FAIL: no progress line; the terminal showed: $(head -c 600 <<<"$shown")"
  exit 1
fi
grep -aqF "共 399999 行" <<<"$shown" || { echo "FAIL: no summary: $(tail -c 600 <<<"$shown")"; exit 1; }
echo "OK: $(grep -aoE "名单\\.xlsx：已读 [0-9]+%，每秒 [0-9,]+ 行" <<<"$shown" | tail -n 1)"
