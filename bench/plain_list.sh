#!/usr/bin/env bash
# quenlay-check on a plain list, side by side in one run with the floor of
# reading and writing (../shared/perf/batch_floor.c, which decides nothing)
# and the npm package id-validator 1.3.0 (../shared/perf/peer_batch.js),
# each a whole process writing its rows to a file. The runs take turns, and
# the medians of their CPU time (user + system) and wall time are compared.
#
#   bench/plain_list.sh [ROWS [RUNS]]     (default 1,000,000 rows, 7 runs)
#
# Needs build/checker/quenlay-check, a C compiler, python3, /usr/bin/time, node and
# npm (the peer is fetched with `npm pack` into a temporary folder; set
# QUENLAY_PEER to an unpacked copy to use that instead).
set -euo pipefail
cd "$(dirname "$0")/.."
rows=${1:-1000000}
runs=${2:-7}
checker=${QUENLAY_CHECK:-build/checker/quenlay-check}
perf=../shared/perf
[ -x "$checker" ] || { echo "no $checker: build it first (./build.sh test)" >&2; exit 1; }
for tool in cc node npm python3 bc; do
  command -v "$tool" >/dev/null || { echo "$tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$perf/make_ids.py" "$rows" >"$work/ids.txt"
cc -O2 "$perf/batch_floor.c" -o "$work/batch_floor"
peer=${QUENLAY_PEER:-}
if [ -z "$peer" ]; then
  (cd "$work" && npm pack --silent id-validator@1.3.0 >/dev/null && tar xzf id-validator-1.3.0.tgz)
  peer=$work/package
fi

# One run: "CPU-seconds wall-seconds" appended to $work/NAME, taken
# from the process's own resource usage (microseconds; /usr/bin/time shows
# hundredths, a tenth of the floor's time).
cat >"$work/run.py" <<'EOF'
import os, subprocess, sys, time
out, command = sys.argv[1], sys.argv[2:]
with open(out, "wb") as rows, open(os.devnull, "wb") as null:
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=rows, stderr=null)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
if os.waitstatus_to_exitcode(status) not in (0, 1):  # 1: rows that are not ok
    sys.exit(f"{command[0]} failed")
print(f"{usage.ru_utime + usage.ru_stime:.4f} {wall:.4f}")
EOF
run() {
  local name=$1
  shift
  python3 "$work/run.py" "$work/out-$name" "$@" >>"$work/$name"
}
for ((i = 0; i < runs; i++)); do
  run floor "$work/batch_floor" "$work/ids.txt"
  run checker "$checker" "$work/ids.txt"
  run peer node "$perf/peer_batch.js" "$peer" "$work/ids.txt"
done

# Peak memory, from one more run each under /usr/bin/time (a child's own
# usage counts the Python that started it).
peak() {
  /usr/bin/time -o "$work/time" -f '%M' "$@" >"$work/out-peak" 2>/dev/null || [ $? -eq 1 ]
  echo "scale=1; $(tail -n 1 "$work/time") / 1024" | bc
}
peaks=("$(peak "$work/batch_floor" "$work/ids.txt")" "$(peak "$checker" "$work/ids.txt")"
       "$(peak node "$perf/peer_batch.js" "$peer" "$work/ids.txt")")

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
stat() { cut -d' ' -f"$2" "$work/$1" | median; }
printf '%s rows, %s runs each, medians\n' "$rows" "$runs"
printf '%-16s %10s %10s %10s\n' program "CPU s" "wall s" "peak MB"
i=0
for name in floor checker peer; do
  printf '%-16s %10.3f %10.3f %10.1f\n' "$name" "$(stat "$name" 1)" "$(stat "$name" 2)" "${peaks[i++]}"
done
ratio() { echo "scale=2; $1 / $2" | bc; }
echo "checker / floor, CPU:  $(ratio "$(stat checker 1)" "$(stat floor 1)")"
echo "checker / floor, wall: $(ratio "$(stat checker 2)" "$(stat floor 2)")"
echo "peer / checker, CPU:   $(ratio "$(stat peer 1)" "$(stat checker 1)")"
echo "peer / checker, wall:  $(ratio "$(stat peer 2)" "$(stat checker 2)")"
