#!/usr/bin/env bash
# Checks the Windows packages that cpack made in build-windows-qt/ (preset
# windows-qt), as a user of Windows would meet them, under Wine on a real X
# display:
#   - the zip holds exactly the files listed below; every DLL that one of its
#     programs, DLLs or plugins imports is beside it or part of Windows, and
#     every DLL in it is used;
#   - the program starts from the unpacked zip (no Qt anywhere else) and shows
#     its window;
#   - the installer, run silently (/S), puts the same files into
#     C:\Program Files\Quenlay, a Start-menu entry, and an entry of "Apps and
#     features" with name, version, publisher, icon, size and uninstaller; the
#     installed program starts and shows its window;
#   - while that program runs, the installer and the uninstaller, run
#     silently, end with a status other than 0 and change no file; the
#     program keeps running;
#   - the installer, run silently into another folder (/D=C:\Tools\Quenlay),
#     moves the installation there, and run silently once more, without /D,
#     installs into that folder again: one copy, no other left;
#   - the uninstaller, run silently while quenlay-check.exe of the folder
#     runs (a file in use that the installers do not know of), ends with a
#     status other than 0 and leaves itself and its entry of "Apps and
#     features", to be run again later;
#   - the uninstaller, run silently, removes all of it: every file and folder
#     and registry key that was not there before the installation is gone.
# Needs wine, Xvfb, openbox, xdotool, unzip, MinGW-w64's objdump and the
# fonts of .ci/wine_prefix.sh (Debian: wine wine64 xvfb openbox xdotool unzip
# binutils-mingw-w64-x86-64 fonts-arphic-uming fonts-wqy-microhei).
#
#   bash .ci/check_windows_package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-windows-qt
version=$(sed -n '/^CMAKE_PROJECT_VERSION:[A-Z]*=/{s/^[^=]*=//;p;q}' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "FAIL: $build/ is not configured (cmake --preset windows-qt)" >&2; exit 1; }
setup=$build/quenlay-$version-win64-setup.exe
zip=$build/quenlay-$version-win64.zip
for file in "$setup" "$zip"; do
  [ -f "$file" ] || { echo "FAIL: no $file (cmake --build --preset windows-qt --target package)" >&2; exit 1; }
done
setup=$(realpath "$setup")
zip=$(realpath "$zip")

# Every file of the program's folder, and nothing else.
expected_files=(
  quenlay.exe quenlay-check.exe
  Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll
  libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll
  platforms/qwindows.dll styles/qwindowsvistastyle.dll
  imageformats/qico.dll imageformats/qjpeg.dll
)
# Loaded by Qt at run time rather than imported.
plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qico.dll imageformats/qjpeg.dll)

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

source "$(dirname "$0")/wine_prefix.sh"
start_wine_script

echo "== $setup ($(stat -c %s "$setup") bytes), $zip ($(stat -c %s "$zip") bytes)"

# --- The zip ------------------------------------------------------------------
top=quenlay-$version-win64
actual=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected=$(printf "$top/%s\n" "${expected_files[@]}" | sort)
if [ "$actual" != "$expected" ]; then
  fail "the zip's files differ from the list in $0 (< missing, > not expected):"
  diff <(echo "$expected") <(echo "$actual") >&2 || true
fi
unzip -q "$zip" -d "$work/zip"
folder=$work/zip/$top

# --- A Wine of its own, on an X display -----------------------------------------
source "$(dirname "$0")/x_display.sh"
start_x_display
new_wine_prefix
unset WINEPATH
system32=$WINEPREFIX/drive_c/windows/system32

# Every import is in the folder or part of Windows; every DLL is used.
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'; }
used=$(for plugin in "${plugins[@]}"; do echo "${plugin,,}"; done)
while IFS= read -r -d '' file; do
  for dll in $(imports "$file"); do
    lower=${dll,,}
    used+=$'\n'$lower
    [ -n "$(find "$folder" -maxdepth 1 -iname "$dll")" ] && continue
    [ -n "$(find "$system32" -maxdepth 1 -iname "$dll")" ] && continue
    # API sets, which Windows' loader resolves to its own DLLs (no files).
    [[ $lower == api-ms-win-* || $lower == ext-ms-* ]] && continue
    fail "${file#"$folder"/} imports $dll, which is neither in the folder nor part of Windows"
  done
done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
while IFS= read -r -d '' file; do
  relative=${file#"$folder"/}
  grep -qxF "${relative,,}" <<<"$used" || grep -qxF "$(basename "${relative,,}")" <<<"$used" ||
    fail "$relative is in the folder, but nothing loads it"
done < <(find "$folder" -type f -iname '*.dll' -print0)

# Starts <program> under Wine and waits up to 60 s for its window "Quenlay":
# its process in $app, the window in $window (empty when none came up).
start_program() {
  local program=$1 what=$2
  window=
  wine "$program" >"$work/stdout" 2>"$work/stderr" </dev/null &
  app=$!
  pids+=("$app")
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Quenlay$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    fail "$what: no window titled Quenlay within 60 s ($(tail -n 5 "$work/stderr"))"
    kill "$app" 2>/dev/null || true
  fi
}

# Closes the window of start_program and waits for the program to end with
# status 0.
close_program() {
  local what=$1 status=0
  [ -n "$window" ] || return 0
  wmctrl -i -c "$window"
  for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && { fail "$what: the program did not end after the close request"; kill "$app"; }
  wait "$app" || status=$?
  [ "$status" -eq 0 ] || fail "$what: exit status $status"
  echo "$what: the window came up and closed"
}

start_program "$folder/quenlay.exe" "the unpacked zip"
close_program "the unpacked zip"
status=0
wine "$folder/quenlay-check.exe" --today 2024-06-30 - <<<110101199003070011 >"$work/check.csv" 2>/dev/null || status=$?
[ "$status" -eq 0 ] && grep -q '^1,110101199003070011,ok,' "$work/check.csv" ||
  fail "the unpacked quenlay-check.exe (status $status) wrote: $(cat "$work/check.csv")"
wineserver --wait

# --- The installer ----------------------------------------------------------------
# What the Windows folder and the registry hold before, to compare with after
# the uninstaller. Wine's own temporary and cache files are left out.
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . | grep -viE '/(temp|inetcache)(/|$)' | sort) >"$1.files"
  cat "$WINEPREFIX"/system.reg "$WINEPREFIX"/user.reg | sed -n 's/^\[\([^]]*\)\].*/\1/p' |
    grep -viE 'Explorer\\|MuiCache|RecentDocs|\\Volatile|\\Perflib|Session Manager' | sort >"$1.keys"
}
# A folder of the user's, to install into.
mkdir -p "$WINEPREFIX/drive_c/Tools"
snapshot "$work/before"

wine "$setup" /S >/dev/null 2>&1 || fail "the installer ended with status $?"
wineserver --wait
installed="$WINEPREFIX/drive_c/Program Files/Quenlay"
for file in "${expected_files[@]}" uninstall.exe; do
  [ -f "$installed/$file" ] || fail "the installer put no $file into C:\\Program Files\\Quenlay"
done
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quenlay.lnk"
[ -f "$shortcut" ] || fail "no Start-menu entry (C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Quenlay.lnk)"
# The entry of "Apps and features", exported as a .reg file (UTF-16), where
# a string is "text" with \\ and \" and a number is dword:<hex>.
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quenlay'
wine reg export "$key" "$work/entry.reg" /y >/dev/null 2>&1 || fail "no registry key $key"
entry=$(iconv -f UTF-16 -t UTF-8 "$work/entry.reg" 2>/dev/null | tr -d '\r') || true
echo "$entry"
value() {
  sed -n "s/^\"$1\"=//p" <<<"$entry" | sed 's/^"\(.*\)"$/\1/; s/\\\\/\\/g; s/\\"/"/g; s/^dword:/0x/'
}
[ "$(value DisplayName)" = Quenlay ] || fail "DisplayName is '$(value DisplayName)', not Quenlay"
[ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion is '$(value DisplayVersion)', not $version"
author=$(sed -n '/^QUENLAY_AUTHOR_NAME:[A-Z]*=/{s/^[^=]*=//;p;q}' "$build/CMakeCache.txt")
[ "$(value Publisher)" = "$author" ] || fail "Publisher is '$(value Publisher)', not '$author'"
[ "$(value DisplayIcon)" = 'C:\Program Files\Quenlay\quenlay.exe,0' ] || fail "DisplayIcon is '$(value DisplayIcon)'"
[ "$(value UninstallString)" = '"C:\Program Files\Quenlay\uninstall.exe"' ] ||
  fail "UninstallString is '$(value UninstallString)'"
# The size in KB, within a tenth of what the folder holds.
size=$(($(value EstimatedSize)))
folder_size=$(du -sk "$installed" | cut -f1)
[ $((size * 10)) -ge $((folder_size * 9)) ] && [ $((size * 10)) -le $((folder_size * 11)) ] ||
  fail "EstimatedSize is $size KB, but the folder holds $folder_size KB"

start_program "$installed/quenlay.exe" "the installed program"
close_program "the installed program"
wineserver --wait

# --- While Quenlay runs --------------------------------------------------------------
# Every file of a folder with its checksum.
folder_state() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
# The uninstaller run silently and in place (_?=<folder>, as an installer
# runs it), so that its status is its own: run as Windows runs it, it copies
# itself to a temporary folder, starts the copy and ends at once with status
# 0. _?= takes the rest of the command line unquoted, and Wine quotes an
# argument with a space: a folder with one is given by its short name.
uninstall_in_place() {  # <Windows folder>
  local short
  short=$(winepath -s "$1" 2>/dev/null)
  wine "$(winepath -u "$1")/uninstall.exe" /S "_?=$short" >/dev/null 2>&1
}
entry_location() {  # the folder the entry of "Apps and features" names
  wine reg query "$key" /v InstallLocation 2>/dev/null | tr -d '\r' | sed -n 's/^ *InstallLocation *REG_SZ *//p'
}
start_program "$installed/quenlay.exe" "Quenlay running during the installer"
state=$(folder_state "$installed")
installer_status=0
wine "$setup" /S >/dev/null 2>&1 || installer_status=$?
[ "$installer_status" -ne 0 ] || fail "the installer, run silently while Quenlay runs, ended with status 0"
[ "$(folder_state "$installed")" = "$state" ] || fail "the installer, run while Quenlay runs, changed its files"
status=0
uninstall_in_place 'C:\Program Files\Quenlay' || status=$?
[ "$status" -ne 0 ] || fail "the uninstaller, run silently while Quenlay runs, ended with status 0"
[ "$(folder_state "$installed")" = "$state" ] || fail "the uninstaller, run while Quenlay runs, changed its files"
[ "$(entry_location)" = 'C:\Program Files\Quenlay' ] ||
  fail "the uninstaller, run while Quenlay runs, changed the entry of \"Apps and features\""
[ -n "$(xdotool search --onlyvisible --name '^Quenlay$' 2>/dev/null)" ] && kill -0 "$app" 2>/dev/null ||
  fail "Quenlay did not keep running while the installer and the uninstaller were run"
close_program "Quenlay running during the installer and the uninstaller"
echo "while Quenlay ran: the installer ended with status $installer_status, the uninstaller with status $status"

# --- Into another folder, and again ---------------------------------------------------
other="$WINEPREFIX/drive_c/Tools/Quenlay"
wine "$setup" /S '/D=C:\Tools\Quenlay' >/dev/null 2>&1 || fail "the installer into C:\\Tools\\Quenlay ended with status $?"
wineserver --wait
[ -e "$installed" ] && fail "the installer into C:\\Tools\\Quenlay left the installation in C:\\Program Files\\Quenlay"
wine "$setup" /S >/dev/null 2>&1 || fail "the installer run again ended with status $?"
wineserver --wait
for file in "${expected_files[@]}" uninstall.exe; do
  [ -f "$other/$file" ] || fail "the installer run again left no $file in C:\\Tools\\Quenlay"
done
[ -e "$installed" ] && fail "the installer run again, without /D, installed into C:\\Program Files\\Quenlay too"
[ "$(entry_location)" = 'C:\Tools\Quenlay' ] ||
  fail "after the installer was run again, \"Apps and features\" names '$(entry_location)', not C:\\Tools\\Quenlay"
echo "installed into C:\\Tools\\Quenlay, then again without /D"

# --- A file in use that Quenlay's mutex does not cover ---------------------------------
# quenlay-check.exe of the folder, waiting for its input from a pipe that
# stays open (file descriptor 8, closed for every later program).
mkfifo "$work/input"
wine "$other/quenlay-check.exe" - <"$work/input" >/dev/null 2>&1 &
checker=$!
pids+=("$checker")
exec 8>"$work/input"
for _ in $(seq 600); do grep -q 'quenlay-check\.exe' "/proc/$checker/maps" 2>/dev/null && break; sleep 0.1; done
grep -q 'quenlay-check\.exe' "/proc/$checker/maps" 2>/dev/null || fail "quenlay-check.exe did not start within 60 s"
status=0
uninstall_in_place 'C:\Tools\Quenlay' 8>&- || status=$?
[ "$status" -ne 0 ] || fail "the uninstaller, run while quenlay-check.exe runs, ended with status 0"
[ -f "$other/uninstall.exe" ] && [ "$(entry_location 8>&-)" = 'C:\Tools\Quenlay' ] ||
  fail "the uninstaller, run while quenlay-check.exe runs, removed itself or its entry of \"Apps and features\""
exec 8>&-
wait "$checker" || true
echo "while quenlay-check.exe ran: the uninstaller ended with status $status"

# --- The uninstaller -----------------------------------------------------------------
# It copies itself to a temporary folder and runs from there, so that it can
# remove itself: wait for every program of this Wine.
wine "$other/uninstall.exe" /S >/dev/null 2>&1 || fail "the uninstaller ended with status $?"
wineserver --wait
snapshot "$work/after"
if ! diff -q "$work/before.files" "$work/after.files" >/dev/null; then
  fail "files before the installation and after the uninstallation differ (< gone, > left):"
  diff "$work/before.files" "$work/after.files" >&2 || true
fi
if ! diff -q "$work/before.keys" "$work/after.keys" >/dev/null; then
  fail "registry keys before the installation and after the uninstallation differ (< gone, > left):"
  diff "$work/before.keys" "$work/after.keys" >&2 || true
fi

if [ "$failed" != 0 ]; then
  echo "FAIL: the Windows packages are not right" >&2
  exit 1
fi
echo "OK: $setup and $zip"
