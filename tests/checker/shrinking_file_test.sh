#!/bin/bash
# A file that shrinks while quenlay-check reads it (a list still being
# rewritten by another program) must not end as a success: the rows after
# the cut were never checked. The reader of the checker's output empties the
# file as soon as the first rows arrive; the checker is then held at its
# next write, the pipe being full, until the file is empty, so the cut always
# comes before its second read.
#
#   shrinking_file_test.sh <quenlay-check> <work folder>
set -u
program=$1
work=$2
mkdir -p "$work"
list=$work/shrinking.txt
# About 2 MB: far more than the first block the checker reads (256 KiB), and
# rows enough for its first write to fill the pipe.
yes 110101199003070011 | head -n 100000 > "$list"
size=$(stat -c %s "$list")

"$program" --today 2024-06-30 "$list" 2> "$work/shrinking.err" |
  { head -c 1 > /dev/null; : > "$list"; cat > /dev/null; }
status=${PIPESTATUS[0]}

if [ "$status" != 2 ]; then
  echo "exit status $status, expected 2; standard error:" >&2
  cat "$work/shrinking.err" >&2
  exit 1
fi
if ! grep -q "文件在读取时变短了（打开时 $size 字节" "$work/shrinking.err"; then
  echo "no message about the shrunken file; standard error:" >&2
  cat "$work/shrinking.err" >&2
  exit 1
fi
echo "the shrunken file was reported: $(tail -n 2 "$work/shrinking.err" | head -n 1)"
