#!/bin/bash
# quenlay-check never harms a file of the user's: an output that is one of
# the inputs (by its name, a link, or standard output redirected onto it) is
# refused before anything is read or written; -o writes over a regular file
# only, and a workbook never onto a device or folder; a run that fails (a
# missing input, a full disk) leaves the file -o names as it was, and no
# temporary file beside it. Each case is a line of the table below.
#
#   keeps_files_test.sh <work folder> [<emulator>...] <quenlay-check>
#
# Under an emulator (Wine) the cases that need links, devices, a limit on
# file sizes, a small file system or standard output as the shell gives it
# are left out; the others run the same, the file identities being Windows'
# own.
set -u
work=$1
shift
program=("$@")
native=$([ $# -eq 1 ] && echo yes || echo no)
rm -rf "$work"
mkdir -p "$work"
cd "$work" || exit 1

register='姓名,身份证号码
张三,110101199003070011
'
good=110101199003070011
failures=0

# fresh: the folder as every case begins it.
fresh() {
  rm -rf case && mkdir case && cd case || exit 1
  printf '%s' "$register" > 名单.csv
  printf 'earlier results\n' > 旧结果.csv
  cp 旧结果.csv 旧结果.xlsx
}

# check NAME EXIT TEXT: the last run's exit status and a text of its standard
# error; the register and the earlier results as they were; nothing left
# beside them.
check() {
  local name=$1 expected=$2 text=$3 problem=
  [ "$status" = "$expected" ] || problem="exit status $status, expected $expected"
  [ -z "$text" ] || grep -qF -- "$text" err || problem="$problem; no \"$text\" on standard error"
  [ "$(cat 名单.csv)" = "$(printf '%s' "$register" | head -c -1)" ] || problem="$problem; the register was changed"
  [ "$(cat 旧结果.csv)" = "earlier results" ] || problem="$problem; 旧结果.csv was changed"
  [ "$(cat 旧结果.xlsx)" = "earlier results" ] || problem="$problem; 旧结果.xlsx was changed"
  leftovers=$(ls -A | grep -E 'quenlay-check' || true)
  [ -z "$leftovers" ] || problem="$problem; left behind: $leftovers"
  if [ -n "$problem" ]; then
    echo "FAIL $name: $problem" >&2
    sed 's/^/    /' err >&2
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
  cd .. || exit 1
}

# check_workbook NAME EXIT TEXT: check, for a case that writes a workbook;
# a build without workbook support (QUENLAY_TEST_WORKBOOKS=0) refuses each
# such run, and harms nothing either.
workbooks=${QUENLAY_TEST_WORKBOOKS:-1}
check_workbook() {
  if [ "$workbooks" = 1 ]; then
    check "$@"
  else
    check "$1 (refused: built without workbook support)" 2 "未带工作簿支持"
  fi
}

# Each run has a minute at most: a checker that read its own output would
# run on and on.
run() { timeout 60 "${program[@]}" --today 2024-06-30 "$@" 2> err; status=$?; }

fresh; run --column 身份证号码 -o 名单.csv 名单.csv > out
check "the same file in and out" 2 "名单.csv 既是输入又是输出"
fresh; cp 名单.csv 名单.xlsx; run --column 身份证号码 -o 名单.xlsx 名单.xlsx > out
cmp -s 名单.csv 名单.xlsx || echo "名单.xlsx was changed" >> err
check "a workbook over its own register" 2 "名单.xlsx 既是输入又是输出"
fresh; run --column 身份证号码 -o ./名单.csv 名单.csv > out
check "the same file by another name" 2 "既是输入又是输出"
fresh; run 不存在.csv -o 旧结果.csv
check "a missing input keeps the earlier results" 2 "结果没有保存到 旧结果.csv，原有的 旧结果.csv 保持不变"
fresh; run 不存在.xlsx --format xlsx -o 结果3.xlsx
[ ! -e 结果3.xlsx ] || echo "made despite the failure" >> err
check_workbook "a missing input makes no workbook" 2 "结果没有保存到 结果3.xlsx"
fresh; mkdir 文件夹; run --column 身份证号码 名单.csv -o 文件夹
check "a folder is no output" 2 "这是一个文件夹"

# Links, devices, limits on file sizes, and standard output as the shell
# gives it (Wine's runner passes output on through files of its own).
if [ "$native" = yes ]; then
  fresh; run --column 身份证号码 名单.csv < /dev/null >> 名单.csv
  check "standard output onto the input" 2 "名单.csv 也是标准输出"
  fresh; run --column 身份证号码 - < 名单.csv >> 名单.csv
  check "standard output onto standard input" 2 "标准输入也是标准输出"
  fresh; : > 空.csv; run --column 身份证号码 空.csv > 空.csv
  check "an input emptied by the shell's redirection" 2 "空.csv 是空的：它也是标准输出"
  fresh; ln -s 名单.csv 链接.csv; run --column 身份证号码 -o 链接.csv 名单.csv
  check "the same file through a link" 2 "既是输入又是输出（链接.csv）"
  fresh; ln -s 旧结果.csv 链接.csv; run --column 身份证号码 -o 链接.csv 名单.csv
  { [ -L 链接.csv ] && grep -q ",$good,ok," 旧结果.csv; } || echo "not written through the link" >> err
  printf 'earlier results\n' > 旧结果.csv
  check "CSV written through a link" 0 ""
  fresh; ln -s 旧结果.xlsx 链接.xlsx; run --column 身份证号码 -o 链接.xlsx 名单.csv
  { [ -L 链接.xlsx ] && [ "$(head -c 2 旧结果.xlsx)" = PK ]; } || echo "not written through the link" >> err
  cp 旧结果.csv 旧结果.xlsx
  check_workbook "a workbook written through a link" 0 ""
  fresh; run --column 身份证号码 --format xlsx -o /dev/null 名单.csv
  check_workbook "no workbook onto a device" 2 "不能把工作簿写到 /dev/null"
  fresh; run --column 身份证号码 -o /dev/null 名单.csv
  check "CSV to a device as a stream" 0 ""
  fresh; mkfifo 管道; run --column 身份证号码 --format xlsx -o 管道 名单.csv
  rm 管道
  check_workbook "no workbook into a pipe" 2 "不能把工作簿写到 管道"
  fresh; mkfifo 管道; { cat 管道 > 读到的 & } 2>/dev/null; run --column 身份证号码 -o 管道 名单.csv
  wait
  grep -q ",$good,ok," 读到的 || echo "the rows did not come through the pipe" >> err
  rm 管道 读到的
  check "CSV into a pipe as a stream" 0 ""
  # Interrupted (Ctrl+C), or crashed (a fault in a library comes as the
  # signal sent here), while it waits for more input: the file beside the
  # results, which holds ID numbers, goes with it.
  for signal in INT SEGV; do
    fresh
    # With job control, as in a terminal: a job in the background of a
    # script would ignore SIGINT.
    set -m
    sleep 60 | "${program[@]}" --today 2024-06-30 -o 旧结果.csv 2> err &
    checker=$!
    set +m
    for _ in $(seq 100); do ls -A | grep -q quenlay-check && break; sleep 0.1; done
    ls -A | grep -q quenlay-check || echo "no file beside the results while the run waited" >> err
    kill -"$signal" "$checker"
    # The job ends with its sleep, which goes once the checker has gone.
    for _ in $(seq 300); do kill -0 "$checker" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$checker" 2>/dev/null && echo "the checker went on for 30 s after SIG$signal" >> err
    pkill -f -x "sleep 60" || true
    wait 2>/dev/null
    status=2
    check "a run ended by SIG$signal leaves nothing beside" 2 ""
  done
  # The results take the place of the earlier file with its mode: a
  # register's results kept from others stay so.
  fresh; chmod 640 旧结果.csv; run --column 身份证号码 名单.csv -o 旧结果.csv
  [ "$(stat -c %a 旧结果.csv)" = 640 ] || echo "mode $(stat -c %a 旧结果.csv), expected 640" >> err
  printf 'earlier results\n' > 旧结果.csv
  check "the results keep the mode of the file they replace" 0 ""
  # A full disk: a limit on the size of files (and its signal ignored, so
  # that the write fails instead), as a small file system would.
  fresh
  yes "$good" | head -n 20000 > 长名单.txt
  (trap '' XFSZ; ulimit -f 64; timeout 60 "${program[@]}" --today 2024-06-30 长名单.txt -o 旧结果.csv 2> err)
  status=$?
  rm 长名单.txt
  check "a full disk keeps the earlier CSV" 2 "无法写出结果"
  fresh
  yes "$good" | head -n 20000 > 长名单.txt
  (trap '' XFSZ; ulimit -f 64; timeout 60 "${program[@]}" --today 2024-06-30 长名单.txt --format xlsx -o 旧结果.xlsx 2> err)
  status=$?
  rm 长名单.txt
  check_workbook "a full disk keeps the earlier workbook" 2 "无法写出"
  # And a disk that is full indeed: a small file system of its own, where
  # the test may mount one (as root), holding the results and the earlier
  # file; the list and the messages lie outside it.
  yes "$good" | head -n 20000 > 长名单.txt
  for format in csv xlsx; do
    rm -rf case && mkdir case
    if ! mount -t tmpfs -o size=192k quenlay-full-disk case 2>/dev/null; then
      echo "skip a really full disk: no small file system can be mounted here"
      break
    fi
    trap "umount '$PWD/case' 2>/dev/null" EXIT
    cd case || exit 1
    printf '%s' "$register" > 名单.csv
    printf 'earlier results\n' > 旧结果.csv
    cp 旧结果.csv 旧结果.xlsx
    timeout 60 "${program[@]}" --today 2024-06-30 ../长名单.txt -o 旧结果.$format 2> ../err
    status=$?
    mv ../err err
    if [ "$format" = xlsx ]; then
      check_workbook "a really full disk keeps the earlier $format file" 2 "磁盘空间不足"
    else
      check "a really full disk keeps the earlier $format file" 2 "磁盘空间不足"
    fi
    umount case
  done
  rm -f 长名单.txt
fi

[ "$failures" -eq 0 ] || { echo "$failures cases failed" >&2; exit 1; }
