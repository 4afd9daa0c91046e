# Sourced by the CI scripts that run the Windows programs under Wine on an X
# display. start_wine_script [SCREENSHOT FOLDER] makes the scratch folder
# $work and the list pids of processes to end; when the script exits, they
# and the programs of Wine's folder are ended and $work is removed.
# Screenshots (shot) go to the folder given, else into $work.
#
# new_wine_prefix makes a new Wine folder, $work/wine, as on a new machine,
# and exports what every Wine program of the script then uses:
#
#   new_wine_prefix [DPI [LANGUAGE]]
#
# DPI is the screen's dots per inch Windows reports (the registry's
# LogPixels): 96 for 100 %, 192 for 200 %; the default is 96. LANGUAGE zh_CN
# makes it a Chinese Windows: Wine takes its language, and so the words of
# its own buttons (确定, 重试, 取消), from the locale, here zh_CN.UTF-8, made
# into $work/locale with localedef (Debian: locales) when the system lacks
# it. Otherwise Wine's words are English (the locale C.UTF-8).
#
# A Chinese Windows has the fonts 宋体 (SimSun, which the window asks for),
# 新宋体 (NSimSun) and 微软雅黑 (Microsoft YaHei, the face Windows and Qt take
# for Chinese characters in the system's own font); a new Wine folder has
# none of them. Without them the window's Chinese falls through to
# WenQuanYi Zen Hei, which Wine's default (GDI) font engine draws from its
# hints without anti-aliasing at the window's 12 pixels, leaving strokes out
# (查 looks like 亼, 北 like 丬). Here Debian's Ming face AR PL UMing CN (the
# same kind of face as SimSun) takes the names of 宋体 and 新宋体, and
# WenQuanYi Micro Hei (a sans face like YaHei) those of 微软雅黑, through
# Wine's own list of replacements (HKCU\Software\Wine\Fonts\Replacements),
# which lists them as families of those names: programs that list the
# families, as Qt does, find them. (Windows' FontSubstitutes would serve
# CreateFont only, and Qt never sees them.) Wine finds the two fonts where
# fontconfig does.
#
# Needs wine, wine64, fonts-arphic-uming and fonts-wqy-microhei.
wine_fonts=(/usr/share/fonts/truetype/arphic/uming.ttc /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)

start_wine_script() {
  work=$(mktemp -d)
  shots=${1:-$work/shots}
  mkdir -p "$shots" && shots=$(realpath "$shots")
  pids=()
  trap end_wine_script EXIT
}

end_wine_script() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true
  rm -rf "$work"
}

# shot <name>: a screenshot of the screen as it is now, the script's next
# one ($shots/01-<name>.png, 02-...), named in $shot.
step=0
shot=
shot() {
  step=$((step + 1))
  sleep 0.5
  shot=$shots/$(printf %02d "$step")-$1.png
  import -window root "$shot"
}

new_wine_prefix() {
  local dpi=${1:-96} language=${2:-} font
  for font in "${wine_fonts[@]}"; do
    [ -f "$font" ] || {
      echo "FAIL: no $font (Debian: fonts-arphic-uming fonts-wqy-microhei), the Chinese fonts of Wine's folder" >&2
      exit 1
    }
  done
  export LC_ALL=C.UTF-8
  if [ "$language" = zh_CN ]; then
    if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf-\?8'; then
      mkdir -p "$work/locale"
      localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8" ||
        { echo "FAIL: localedef could not make the locale zh_CN.UTF-8 (Debian: locales)" >&2; exit 1; }
      export LOCPATH="$work/locale"
    fi
    # (Bash itself may not find the locale: it read LOCPATH when it started.)
    export LC_ALL=zh_CN.UTF-8 2>/dev/null
  fi
  export WINEPREFIX="$work/wine" WINEARCH=win64 WINEDEBUG=-all
  # No crash dialog (a crash ends the program), no menu entries on this
  # machine, no offer to install Mono or Gecko.
  export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe,winedbg.exe=d"
  wine wineboot --init >/dev/null 2>&1 || { echo "FAIL: Wine could not make its folder" >&2; exit 1; }
  wineserver --wait

  local ming="AR PL UMing CN" sans="WenQuanYi Micro Hei" name
  {
    printf 'Windows Registry Editor Version 5.00\n\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\n'
    for name in SimSun 宋体 NSimSun 新宋体; do printf '"%s"="%s"\n' "$name" "$ming"; done
    for name in "Microsoft YaHei" 微软雅黑 "Microsoft YaHei UI"; do printf '"%s"="%s"\n' "$name" "$sans"; done
    printf '\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n'
    printf '"LogPixels"=dword:%08x\n' "$dpi"
  } | sed 's/$/\r/' | { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE; } >"$work/wine-setup.reg"
  wine regedit /S "$(winepath -w "$work/wine-setup.reg" 2>/dev/null)" >/dev/null 2>&1 ||
    { echo "FAIL: Wine's regedit could not take the fonts and the DPI" >&2; exit 1; }
  wineserver --wait
}

# Waits up to 60 s for a visible window titled exactly $1 (more than $2 of
# them) while the process $3 runs; prints the newest one's id, or calls the
# caller's fail.
wait_wine_window() {
  local title=$1 more=$2 pid=$3 ids
  for _ in $(seq 600); do
    ids=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null || true)
    if [ "$(printf '%s\n' "$ids" | grep -c .)" -gt "$more" ]; then
      printf '%s\n' "$ids" | tail -n 1
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended while a window titled '$title' was awaited"
    sleep 0.1
  done
  fail "no window titled '$title' appeared within 60 s"
}
