#!/usr/bin/env bash
# The installer's pages as a user on Chinese Windows meets them, under Wine on
# a real X display (Xvfb, openbox): the installer started by hand, its
# welcome page, the pages after it taken with Enter, the installation, the
# finish page, whose ticked box starts Quenlay; then the installer started
# again while that Quenlay runs, which asks to close it (重试/取消) and,
# cancelled, stops with exit status 2 before touching a file. The welcome and
# finish pages must show the program's side picture (.ci/wizard_picture.py),
# at 200 % the one drawn for it.
#
#   bash .ci/installer_pages.sh SETUP.exe [SCREENSHOT FOLDER]
#
# The screenshots (01-welcome.png ... 06-cancelled.png) are kept in the
# folder when one is given. QUENLAY_WINE_DPI is the DPI of Windows' screen, 96
# (the default) or 192; QUENLAY_X_DISPLAY picks the X display number. Wine's
# folder is a new one, Chinese (.ci/wine_prefix.sh).
#
# Needs what .ci/wine_session.sh needs and localedef (Debian: locales).
set -euo pipefail
setup=$(realpath "${1:?usage: installer_pages.sh SETUP.exe [SCREENSHOT FOLDER]}")
here=$(cd "$(dirname "$0")" && pwd)
resources=$here/../resources
source "$here/wine_prefix.sh"
start_wine_script "${2:-}"

fail() {
  echo "installer pages: $*" >&2
  import -window root "$shots/failed.png" 2>/dev/null || true
  exit 1
}

# The last screenshot shows the program's side picture.
side_picture() {
  python3 "$here/wizard_picture.py" "$shot" "$picture" || fail "${shot##*/} does not show the program's side picture"
}

dpi=${QUENLAY_WINE_DPI:-96}
case $dpi in
  96) picture=$resources/wizard.bmp ;;
  192) picture=$resources/wizard@2x.bmp ;;
  *) echo "installer pages: QUENLAY_WINE_DPI is $dpi, not 96 or 192" >&2; exit 2 ;;
esac
source "$here/x_display.sh"
start_x_display "$((1024 * dpi / 96))x$((768 * dpi / 96))"
new_wine_prefix "$dpi" zh_CN
unset WINEPATH

version=$(basename "$setup" | sed -n 's/^quenlay-\(.*\)-win64-setup\.exe$/\1/p')
[ -n "$version" ] || fail "$setup is not named quenlay-<version>-win64-setup.exe"
title="Quenlay $version 安装"
installed="$WINEPREFIX/drive_c/Program Files/Quenlay"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quenlay.lnk"

# Starts the installer: its process in $installer, its window in $page.
start_installer() {
  wine "$setup" >/dev/null 2>&1 </dev/null &
  installer=$!
  pids+=("$installer")
  page=$(wait_wine_window "$title" 0 "$installer")
  xdotool windowactivate --sync "$page" 2>/dev/null || true
  sleep 1
}
# Enter: the page's default button, and the next page drawn.
next_page() { xdotool key Return; sleep 1; }

# By hand: Enter takes each page's default button (下一步, 下一步, 安装, 完成).
start_installer
shot welcome
side_picture
next_page
shot components
next_page
shot directory
xdotool key Return
# The section writes the Start-menu entry after the files; then the finish page.
for _ in $(seq 1200); do [ -f "$shortcut" ] && break; sleep 0.1; done
[ -f "$shortcut" ] || fail "the installation made no Start-menu entry within 120 s"
sleep 2
shot finish
side_picture
xdotool key Return
for _ in $(seq 600); do
  form=$(xdotool search --onlyvisible --name '^Quenlay$' 2>/dev/null | head -n 1 || true)
  [ -n "$form" ] && break
  sleep 0.1
done
[ -n "$form" ] || fail "the finish page's 运行 Quenlay started no window titled Quenlay within 60 s"
status=0
wait "$installer" || status=$?
[ "$status" -eq 0 ] || fail "the installer ended with status $status"
echo "installer pages: installed by hand, and Quenlay started from the finish page"

# Again, while that Quenlay runs: on the installing page, the question.
start_installer
next_page
next_page
xdotool key Return
# The box has the installer's caption; the page's window now has its
# installing page's.
box=
for _ in $(seq 600); do
  box=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -vx "$page" | head -n 1 || true)
  [ -n "$box" ] && break
  kill -0 "$installer" 2>/dev/null || fail "the installer ended while Quenlay runs, without asking to close it"
  sleep 0.1
done
[ -n "$box" ] || fail "no box titled '$title' asked to close Quenlay within 60 s"
shot running
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Escape
for _ in $(seq 200); do xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | grep -qx "$box" || break; sleep 0.1; done
shot cancelled
xdotool windowactivate --sync "$page" 2>/dev/null || true
xdotool key Return
for _ in $(seq 300); do kill -0 "$installer" 2>/dev/null || break; sleep 0.1; done
kill -0 "$installer" 2>/dev/null && fail "the installer stayed open after 取消 on its last page"
status=0
wait "$installer" || status=$?
[ "$status" -eq 2 ] || fail "the installer cancelled while Quenlay runs ended with status $status, not 2"
[ -f "$installed/quenlay.exe" ] && [ -f "$installed/uninstall.exe" ] || fail "the cancelled installer removed files"
xdotool search --onlyvisible --name '^Quenlay$' >/dev/null 2>&1 || fail "Quenlay did not keep running"
wmctrl -i -c "$form"
echo "installer pages: the second installer asked to close Quenlay and, cancelled, ended with status 2"
