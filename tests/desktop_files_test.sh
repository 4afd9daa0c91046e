#!/usr/bin/env bash
# Checks of the files Quenlay puts on a Linux desktop, run by CTest:
#
#   desktop_files_test.sh entry <desktop entry>
#       desktop-file-validate reports no error and no warning.
#   desktop_files_test.sh metainfo <AppStream file> <version>
#       appstreamcli reports nothing above its pedantic hints (offline), and
#       the newest release listed is <version>, the one of project().
#   desktop_files_test.sh installed <build dir> <config> <scratch dir> <app id>
#       `cmake --install` with DESTDIR=<scratch dir> and prefix /usr gives a
#       tree in which the desktop entry, the AppStream data, the icons and the
#       programs agree.
#   desktop_files_test.sh tree <root> <app id>
#       The same checks of a tree already there under <root>/usr, such as the
#       files unpacked from the Debian package (.ci/check_package.sh).
#
# A missing validator skips the test (exit 77); `./build.sh test` installs
# them (packages appstream and desktop-file-utils).
set -euo pipefail

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

need() {  # <program> <Debian package>
  command -v "$1" >/dev/null && return
  echo "SKIP: $1 is not installed (Debian package $2)"
  exit 77
}

validate_entry() {  # <desktop entry>
  local out status=0
  out=$(desktop-file-validate "$1" 2>&1) || status=$?
  [ -z "$out" ] || echo "$out"
  if [ "$status" != 0 ]; then
    fail "desktop-file-validate rejects $1"
  elif grep -qE ': (error|warning): ' <<<"$out"; then
    fail "desktop-file-validate warns about $1"
  fi
}

validate_metainfo() {  # appstreamcli validate arguments...
  appstreamcli "$@" --no-net --strict --pedantic --explain || fail "appstreamcli $1 rejects ${*: -1}"
}

value_of() {  # <key> <desktop entry>: the value of the unlocalised key
  sed -n "/^$1=/{s/^$1=//;p;q}" "$2"
}

check_tree() {  # <root> <app id>
  local root=$1 id=$2
  local entry=$root/usr/share/applications/$id.desktop
  local metainfo=$root/usr/share/metainfo/$id.metainfo.xml
  [ -f "$entry" ] || fail "no desktop entry $entry"
  [ -f "$metainfo" ] || fail "no AppStream data $metainfo"
  [ "$failed" = 0 ] || return 0

  validate_entry "$entry"
  # Also checks that the AppStream data names a desktop entry that is there.
  validate_metainfo validate-tree "$root"

  local exec icon
  exec=$(value_of Exec "$entry")
  exec=${exec%% *}
  [ -x "$root/usr/bin/$exec" ] || fail "Exec=$exec but there is no program usr/bin/$exec"
  # Desktops find the entry of a window by its X11 class or Wayland app id,
  # which Qt makes from the program's file name.
  local wm_class
  wm_class=$(value_of StartupWMClass "$entry")
  [ -z "$wm_class" ] || [ "$wm_class" = "$exec" ] ||
    fail "StartupWMClass=$wm_class but the window of $exec is known as $exec"
  # The icon theme's smallest size for menus, and the sizes software centres use.
  icon=$(value_of Icon "$entry")
  for size in 48 64 128; do
    [ -f "$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png" ] ||
      fail "Icon=$icon but there is no ${size}x$size icon usr/share/icons/hicolor/${size}x$size/apps/$icon.png"
  done
  local binaries
  binaries=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$metainfo")
  [ -n "$binaries" ] || fail "the AppStream data provides no program"
  for binary in $binaries; do
    [ -x "$root/usr/bin/$binary" ] || fail "the AppStream data provides $binary but there is no usr/bin/$binary"
  done
}

check_installed() {  # <build dir> <config> <root> <app id>
  rm -rf "$3"
  DESTDIR=$3 cmake --install "$1" --config "$2" --prefix /usr >/dev/null
  check_tree "$3" "$4"
}

mode=${1:-}
case "$mode" in
  entry)
    need desktop-file-validate desktop-file-utils
    validate_entry "$2"
    ;;
  metainfo)
    need appstreamcli appstream
    validate_metainfo validate "$2"
    newest=$(sed -n '/<release version="/{s/.*<release version="\([^"]*\)".*/\1/;p;q}' "$2")
    [ "$newest" = "$3" ] ||
      fail "the newest release in $2 is '$newest', but the version is $3: add a <release> for it"
    ;;
  installed)
    need desktop-file-validate desktop-file-utils
    need appstreamcli appstream
    check_installed "$2" "$3" "$4" "$5"
    ;;
  tree)
    need desktop-file-validate desktop-file-utils
    need appstreamcli appstream
    check_tree "$2" "$3"
    ;;
  *)
    echo "usage: $0 entry|metainfo|installed|tree ..." >&2
    exit 2
    ;;
esac
[ "$failed" = 0 ] && echo "OK: $mode"
exit "$failed"
