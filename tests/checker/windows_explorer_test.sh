#!/usr/bin/env bash
# quenlay-check.exe under Wine as a clerk on Chinese Windows meets it: started
# from Explorer, in a console of its own,
#   - with no file (a double click): it says what it is and how to use it,
#     and waits for a key;
#   - with files dropped onto it (a workbook and a text list in a folder with
#     a Chinese name): each is checked into a new file beside it, each
#     summary is shown, and it waits for a key; a second drop writes a second
#     file and leaves the first as it was;
# and, started from a command prompt, its words through a pipe (--help |
# more) in the console's code page, and no byte-order mark on the console.
#
#   bash windows_explorer_test.sh <wine> <Wine's folder> <quenlay-check.exe> <fixtures> <scratch dir>
#
# A console of its own is a terminal here (`script`, Debian: bsdutils): Wine
# makes it the console of the program it starts, which has it alone, as a
# program started from Explorer has its console; the key is typed into the
# terminal. Chinese Windows' code page (936) comes from the locale
# zh_CN.UTF-8, made in the scratch folder with localedef (Debian: locales);
# without it the test runs in C.UTF-8 and says so.
set -euo pipefail
wine=$1 prefix=$(realpath "$2") program=$(realpath "$3") fixtures=$(realpath "$4") work=$5
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

rm -rf "$work"
mkdir -p "$work/locale"
work=$(realpath "$work")
cd "$work"

chinese=0
export LC_ALL=C.UTF-8
if localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8" >/dev/null 2>&1 && [ -d "$work/locale/zh_CN.UTF-8" ]; then
  export LOCPATH=$work/locale LC_ALL=zh_CN.UTF-8
  chinese=1
else
  echo "NOTE: no zh_CN.UTF-8 locale could be made (Debian: locales): the console's code page is not Chinese" >&2
fi

# The text a terminal showed, without control sequences and line breaks.
shown() { sed 's/\x1b\[[0-9;?]*[A-Za-z]//g' "$1" | tr -d '\r\n'; }
# A path as Explorer passes it: the Windows name of the whole path.
windows_path() { printf 'Z:%s' "$(realpath "$1" | tr / '\\')"; }

# console <name> <command>: runs <command> in a terminal of its own, waits
# (up to 120 s) until it asks for a key, sees that it still waits 2 s later,
# types a key and waits (up to 60 s) for its end. The terminal's text is left
# in <name>.text, ending in the command's exit status.
console() {
  local name=$1 command=$2 pid waited=0
  rm -f "$name.keys"
  mkfifo "$name.keys"
  script -qec "stty cols 200 rows 50; $command; echo \"exit status \$?\"" /dev/null <"$name.keys" >"$name.txt" 2>&1 &
  pid=$!
  exec 7>"$name.keys"
  until shown "$name.txt" | grep -qF "按任意键关闭此窗口"; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge 240 ]; then
      fail "$name: no line asking for a key within 120 s; the console showed: $(shown "$name.txt")"
      exec 7>&-
      kill "$pid" 2>/dev/null || true
      wait "$pid" || true
      shown "$name.txt" >"$name.text"
      return
    fi
    sleep 0.5
    waited=$((waited + 1))
  done
  sleep 2
  kill -0 "$pid" 2>/dev/null || fail "$name: ended without waiting for a key"
  printf x >&7
  for _ in $(seq 120); do kill -0 "$pid" 2>/dev/null || break; sleep 0.5; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$name: still running 60 s after a key was typed"
    kill "$pid" 2>/dev/null || true
  fi
  exec 7>&-
  wait "$pid" || true
  shown "$name.txt" >"$name.text"
}

# expect_shown <name> <text>...: the console of <name> showed each text.
expect_shown() {
  local name=$1
  shift
  for text in "$@"; do
    grep -qF -- "$text" "$name.text" || fail "$name: the console did not show '$text'; it showed: $(cat "$name.text")"
  done
}

# 1. A double click: what it is, how to use it, and the wait.
console alone "\"$wine\" \"$program\""
expect_shown alone "quenlay-check：检查名单中的居民身份证号码" "把名单文件拖到 quenlay-check.exe 的图标上" \
  "名单.xlsx  →  名单.检查结果.xlsx" "按任意键关闭此窗口" "exit status 0"

# 2. A workbook and a text list dropped onto it, in a folder with a Chinese
# name: results beside each, summaries, the wait.
folder="名单 二〇二四"
mkdir "$folder"
cp "$fixtures/input/all_ok.txt" "$folder/号码.txt"
python3 - "$fixtures" "$folder/职工名单.xlsx" <<'PYTHON'
import sys
sys.path.insert(0, sys.argv[1])
from make_workbooks import sheet_xml, simple_workbook

rows = [("身份证号码", "姓名"), ("110101199003070011", "张三"), ("110221198010100027", "李四"),
        ("110101199003070012", "王五")]
cells = "".join(
    f'<row r="{i}"><c r="A{i}" t="inlineStr"><is><t>{number}</t></is></c>'
    f'<c r="B{i}" t="inlineStr"><is><t>{name}</t></is></c></row>'
    for i, (number, name) in enumerate(rows, 1))
simple_workbook(sys.argv[2], sheet_xml(cells))
PYTHON
workbook=$(windows_path "$folder/职工名单.xlsx")
list=$(windows_path "$folder/号码.txt")
console dropped "\"$wine\" \"$program\" \"$workbook\" \"$list\""
expect_shown dropped "正在检查 职工名单.xlsx" "已保存检查结果：职工名单.检查结果.xlsx" "正在检查 号码.txt" "共 3 行：ok 3" \
  "已保存检查结果：号码.检查结果.csv" "按任意键关闭此窗口" "exit status 1"
{ printf '\xEF\xBB\xBF'; cat "$fixtures/expected/all_ok.csv"; } >expected-list.csv
cmp -s "$folder/号码.检查结果.csv" expected-list.csv ||
  fail "dropped: 号码.检查结果.csv is not the mark and expected/all_ok.csv: $(cat "$folder/号码.检查结果.csv" 2>&1)"
python3 - "$folder/职工名单.检查结果.xlsx" <<'PYTHON' || fail "dropped: 职工名单.检查结果.xlsx is no workbook of the rows"
import sys
import zipfile

with zipfile.ZipFile(sys.argv[1]) as workbook:
    sheet = workbook.read("xl/worksheets/sheet1.xml").decode("utf-8")
for number in ("110101199003070011", "110221198010100027", "110101199003070012"):
    assert number in sheet, number
PYTHON

# 3. The list dropped again: a second file; the first as it was.
cp "$folder/号码.检查结果.csv" first-results.csv
console again "\"$wine\" \"$program\" \"$list\""
expect_shown again "已保存检查结果：号码.检查结果 (2).csv" "exit status 0"
cmp -s "$folder/号码.检查结果.csv" first-results.csv || fail "again: the first results were changed"
cmp -s "$folder/号码.检查结果 (2).csv" expected-list.csv || fail "again: 号码.检查结果 (2).csv differs"
[ "$(ls "$folder" | wc -l)" -eq 5 ] || fail "again: the folder holds $(ls "$folder" | tr '\n' ' ')"

# 4. From a command prompt: words through a pipe are read by the console's
# code page (GBK here); a file gets UTF-8, as it does without a console.
"$wine" "$program" --help </dev/null >help.txt 2>/dev/null
script -qec "\"$wine\" \"$program\" --help | cat >help-pipe.txt; \"$wine\" \"$program\" --help >help-file.txt;
  \"$wine\" \"$program\" 没有.txt 2>&1 >/dev/null | cat >message-pipe.txt" /dev/null </dev/null >/dev/null 2>&1
if [ "$chinese" -eq 1 ]; then
  iconv -f UTF-8 -t GBK help.txt >help-gbk.txt
  cmp -s help-pipe.txt help-gbk.txt || fail "--help | cat: not the help in GBK: $(head -c 300 help-pipe.txt | od -c | head -5)"
  message=$(iconv -f GBK -t UTF-8 message-pipe.txt) || fail "a message through a pipe is not GBK: $(cat message-pipe.txt)"
else
  # Code page 437 holds no Chinese: UTF-8, which loses nothing.
  cmp -s help-pipe.txt help.txt || fail "--help | cat: not the help in UTF-8"
  message=$(cat message-pipe.txt)
fi
[[ "$message" == *"无法读取 没有.txt：文件不存在"* ]] || fail "a message through a pipe: $message"
cmp -s help-file.txt help.txt || fail "--help > file: not the help in UTF-8"

# --bom to the console: no mark before the header.
script -qec "stty cols 200; \"$wine\" \"$program\" --bom \"$list\"" /dev/null </dev/null >bom.txt 2>&1 || true
grep -qF "line,input,status" bom.txt || fail "--bom: no header on the console: $(shown bom.txt)"
if grep -q $'\xEF\xBB\xBF' bom.txt; then fail "--bom: the console got a byte-order mark"; fi

[ "$failed" -eq 0 ] || exit 1
echo "OK: quenlay-check.exe started from Explorer, alone and with dropped files; words through a pipe; no mark on the console"
