#!/bin/sh
# quenlay-check when memory runs out: a workbook whose header and rows are
# each 16.6 MB of text (within every limit of the reader), checked in an
# address space of 100 MiB, must end with the Chinese message that names the
# file, exit status 2 and no results file, not with std::bad_alloc.
#
#   out_of_memory_test.sh <quenlay-check> <workbook> <work folder>
set -u
program=$1 workbook=$2 work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
(ulimit -v 102400; exec "$program" "$workbook" -o 结果.csv) 2> err
status=$?
problem=
[ "$status" = 2 ] || problem="exit status $status, expected 2"
grep -qF "内存不足，读取 $workbook 时停止" err || problem="$problem; no message of memory running out"
[ ! -e 结果.csv ] || problem="$problem; a results file was left"
[ -z "$(ls -A | grep -v '^err$')" ] || problem="$problem; left behind: $(ls -A | grep -v '^err$')"
if [ -n "$problem" ]; then
  echo "FAIL: $problem" >&2
  sed 's/^/    /' err >&2
  exit 1
fi
echo "ok   memory running out is said, and nothing is left"
