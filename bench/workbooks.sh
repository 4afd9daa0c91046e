#!/usr/bin/env bash
# quenlay-check on big workbooks: its time and peak memory reading one and
# writing one, beside openpyxl's read-only and write-only modes on the same
# rows. For each count of rows (default 1,000,000 and 10,000,000):
#   read:  a workbook made by bench/make_workbook.py (a name, the ID number
#          as text, the number stored as a number; its first row is taken as
#          the header), checked by its second column, CSV to /dev/null;
#          openpyxl (read_only=True) walks every cell of the same workbook;
#   write: a plain list of as many numbers (../shared/perf/make_ids.py)
#          checked into a workbook (--format xlsx); openpyxl
#          (write_only=True) writes the same rows, read from the checker's
#          CSV of that list, as text cells.
# openpyxl runs only for counts up to OPENPYXL_ROWS (default 1,000,000): it
# takes about a minute for each million rows.
#
#   bench/workbooks.sh [ROWS...]
#
# Needs build/checker/quenlay-check, /usr/bin/time and python3-openpyxl
# (./build.sh deps python3-openpyxl time). The files go to a temporary
# folder, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
checker=${QUENLAY_CHECK:-build/checker/quenlay-check}
openpyxl_rows=${OPENPYXL_ROWS:-1000000}
# Debian's python3, which python3-openpyxl goes with (one's own python3 on
# PATH may lack it).
python=/usr/bin/python3
"$python" -c 'import openpyxl' 2>/dev/null || { echo "$python has no openpyxl (./build.sh deps python3-openpyxl)" >&2; exit 1; }
[ -x "$checker" ] || { echo "no $checker: build it first (./build.sh test)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (./build.sh deps time)" >&2; exit 1; }
make_ids=../shared/perf/make_ids.py
[ -f "$make_ids" ] || { echo "$make_ids is missing" >&2; exit 1; }
[ $# -gt 0 ] || set -- 1000000 10000000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command and prints "LABEL  CPU s (user+sys)  wall s  peak MB".
measure() {
  local label=$1
  shift
  /usr/bin/time -o "$work/time" -f '%U %S %e %M' "$@" || { echo "$label: failed" >&2; exit 1; }
  read -r user sys wall peak < <(tail -n 1 "$work/time")  # after "Command exited with non-zero status 1"
  printf '%-44s %8.1f s CPU %8.1f s wall %8.1f MB\n' "$label" "$(echo "$user + $sys" | bc)" "$wall" \
    "$(echo "scale=1; $peak / 1024" | bc)"
}

cat >"$work/read.py" <<'EOF'
import sys
from openpyxl import load_workbook
book = load_workbook(sys.argv[1], read_only=True)
cells = sum(1 for row in book.worksheets[0].iter_rows(values_only=True) for value in row if value is not None)
print(cells, "cells", file=sys.stderr)
EOF
cat >"$work/write.py" <<'EOF'
import csv, sys
from openpyxl import Workbook
book = Workbook(write_only=True)
sheet = book.create_sheet("rows")
with open(sys.argv[1], newline="", encoding="utf-8") as rows:
    for row in csv.reader(rows):
        sheet.append(row)
book.save(sys.argv[2])
EOF

for rows in "$@"; do
  echo "== $rows rows"
  python3 bench/make_workbook.py "$rows" "$work/in.xlsx"
  python3 "$make_ids" "$rows" >"$work/ids.txt"
  # The checker's exit status 1 says that some rows are not ok.
  measure "quenlay-check reads a workbook" sh -c "'$checker' --column 2 '$work/in.xlsx' >/dev/null; [ \$? -le 1 ]"
  measure "quenlay-check writes a workbook" \
    sh -c "'$checker' --format xlsx -o '$work/out.xlsx' '$work/ids.txt'; [ \$? -le 1 ]"
  if [ "$rows" -le "$openpyxl_rows" ]; then
    "$checker" "$work/ids.txt" >"$work/rows.csv" 2>/dev/null || [ $? -le 1 ]
    measure "openpyxl reads it (read_only)" "$python" "$work/read.py" "$work/in.xlsx"
    measure "openpyxl writes the same rows (write_only)" "$python" "$work/write.py" "$work/rows.csv" \
      "$work/openpyxl.xlsx"
  fi
  rm -f "$work"/*.xlsx "$work/rows.csv" "$work/ids.txt"
done
