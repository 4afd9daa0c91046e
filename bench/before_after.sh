#!/usr/bin/env bash
# Two builds of quenlay-check side by side on the same big inputs, in turns,
# to tell whether a change made it slower or larger: a CSV register (name,
# ID number, department) read by its column and written as CSV and as a
# workbook, a workbook register (bench/make_workbook.py) read, and a plain
# list (../shared/perf/make_ids.py). For each program and case it prints the
# medians over RUNS runs of CPU time (user + system), wall time and peak
# memory (maximum resident set), from /usr/bin/time.
#
#   bench/before_after.sh OLD-PROGRAM NEW-PROGRAM [ROWS [RUNS]]   (1,000,000 rows, 5 runs)
#
# Needs python3 and /usr/bin/time (./build.sh deps time). The inputs go to a
# temporary folder, removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 2 ] || { echo "usage: $0 OLD-PROGRAM NEW-PROGRAM [ROWS [RUNS]]" >&2; exit 2; }
programs=("$1" "$2")
rows=${3:-1000000}
runs=${4:-5}
for program in "${programs[@]}"; do
  [ -x "$program" ] || { echo "no program $program" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (./build.sh deps time)" >&2; exit 1; }
make_ids=../shared/perf/make_ids.py
[ -f "$make_ids" ] || { echo "$make_ids is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$make_ids" "$rows" >"$work/ids.txt"
python3 - "$work/ids.txt" "$work/register.csv" <<'PY'
import sys
with open(sys.argv[1], encoding="utf-8") as ids, open(sys.argv[2], "w", encoding="utf-8", newline="") as out:
    out.write("姓名,身份证号码,部门\n")
    for n, line in enumerate(ids):
        number = line.rstrip("\n").replace('"', '""')
        out.write(f'员工{n % 1000},"{number}",第{n % 7}部门\n')
PY
python3 bench/make_workbook.py "$rows" "$work/register.xlsx"

cases=(
  "csv in, csv out|--today 2024-06-30 --column 身份证号码 $work/register.csv -o $work/out.csv"
  "csv in, xlsx out|--today 2024-06-30 --column 身份证号码 --format xlsx -o $work/out.xlsx $work/register.csv"
  "xlsx in, csv out|--today 2024-06-30 --column 2 $work/register.xlsx -o $work/out.csv"
  "plain list, csv out|--today 2024-06-30 $work/ids.txt -o $work/out.csv"
)
for case in "${cases[@]}"; do
  label=${case%%|*}
  read -r -a arguments <<<"${case#*|}"
  for run in $(seq "$runs"); do
    for i in 0 1; do
      /usr/bin/time -o "$work/time" -f '%U %S %e %M' "${programs[$i]}" "${arguments[@]}" 2>/dev/null ||
        [ $? -le 1 ] || { echo "${programs[$i]} failed on: $label" >&2; exit 1; }
      tail -n 1 "$work/time" >>"$work/times.$i"
    done
  done
  for i in 0 1; do
    sort -n -k1 "$work/times.$i" | awk -v label="$label" -v program="${programs[$i]}" '
      { cpu[NR] = $1 + $2; wall[NR] = $3; peak[NR] = $4 }
      function median(a, n,   i, j, t) {
        for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
      }
      END { printf "%-22s %-45s CPU %6.2f s  wall %6.2f s  peak %7.1f MB\n", label, program, median(cpu, NR),
                   median(wall, NR), median(peak, NR) / 1024 }'
    rm "$work/times.$i"
  done
done
