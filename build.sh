#!/usr/bin/env bash
# Installs what Quenlay needs (Debian 12), builds it, then runs it or its tests.
#
#   ./build.sh run      build and start the program
#   ./build.sh test     build and run every test
#   ./build.sh windows  the Windows programs, their tests under Wine and the
#                       installer and zip, in ./build-windows-qt (the first
#                       time it also builds Qt for Windows, about 35 minutes,
#                       and the workbook libraries, about a minute)
#   ./build.sh deps [package...]
#                       only install what is missing, and the named packages
#
# Packages come from Debian with apt-get (through sudo when not root): the
# missing ones are installed, and expat, which parses every workbook a
# stranger sends, is brought up to the archive's newest release (the
# security archive's) when an older one is installed. The build goes to ./build. The environment
# variable CMAKE_BUILD_PARALLEL_LEVEL sets how many compile jobs and tests run
# at once (default: Ninja's choice, cores + 2, and one test per core).
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-}
case "$mode" in
  run | test | windows) ;;
  deps) shift ;;
  *) echo "usage: $0 run|test|windows|deps [package...]" >&2; exit 2 ;;
esac

packages=(cmake ninja-build g++ iso-codes libgtest-dev libbenchmark-dev qt6-base-dev qt6-base-private-dev qt6-translations-l10n
          libxlsxwriter-dev libminizip-dev libexpat1-dev zlib1g-dev)
# Chinese glyphs for the window; the offscreen tests draw no text that is checked.
[ "$mode" = run ] && packages+=(fonts-wqy-zenhei)
# The validators of the desktop entry and the AppStream data, for their tests.
[ "$mode" = test ] && packages+=(desktop-file-utils appstream)
# Independent spreadsheet programs that read and write the checker's workbooks.
[ "$mode" = test ] && packages+=(python3-openpyxl libreoffice-calc-nogui)
# MinGW-w64, Wine, GoogleTest's sources, the tools and keys of Debian's
# source packages, NSIS, fonts for the window's tests on Qt's offscreen
# platform, and the Chinese fonts of the Wine folders of CI's sessions under
# Wine (.ci/wine_prefix.sh).
[ "$mode" = windows ] && packages+=(mingw-w64 wine wine64 googletest dpkg-dev debian-keyring nsis fonts-wqy-zenhei
                                    fonts-dejavu-core fonts-arphic-uming fonts-wqy-microhei)
[ "$mode" = deps ] && packages+=("$@")

# Packages kept at least at these versions, and at the newest the archive
# has: expat 2.5.0-1+deb12u5 is bookworm-security's release with its fixes of
# denial of service and overflows.
minimum_versions=(libexpat1-dev=2.5.0-1+deb12u5)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
# An installed package older than its minimum, or than the candidate apt
# already knows of.
stale() {
  local package=$1 minimum=$2 installed candidate
  installed=$(dpkg-query -W -f='${Version}' "$package" 2>/dev/null) || return 1
  dpkg --compare-versions "$installed" lt "$minimum" && return 0
  candidate=$(apt-cache policy "$package" 2>/dev/null | sed -n 's/^  Candidate: //p')
  [ -n "$candidate" ] && [ "$candidate" != "(none)" ] && dpkg --compare-versions "$installed" lt "$candidate"
}
upgrade=()
for entry in "${minimum_versions[@]}"; do
  stale "${entry%%=*}" "${entry#*=}" && upgrade+=("${entry%%=*}")
done
if [ ${#missing[@]} -gt 0 ] || [ ${#upgrade[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  [ ${#missing[@]} -gt 0 ] && echo "Installing: ${missing[*]}"
  [ ${#upgrade[@]} -gt 0 ] && echo "Upgrading: ${upgrade[*]}"
  "${sudo[@]}" apt-get update -qq
  # Set by env after sudo, so that sudo cannot drop it on the way to apt-get.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" \
    "${upgrade[@]}"
fi
for entry in "${minimum_versions[@]}"; do
  installed=$(dpkg-query -W -f='${Version}' "${entry%%=*}" 2>/dev/null) || continue
  if dpkg --compare-versions "$installed" lt "${entry#*=}"; then
    echo "${entry%%=*} $installed is installed, older than ${entry#*=}, and apt has nothing newer" \
      "(is bookworm-security in its sources?)" >&2
    exit 1
  fi
done

[ "$mode" = deps ] && exit 0
if [ "$mode" = windows ]; then
  tools/build-windows-qt.sh
  tools/build-windows-libs.sh
  exec cmake --workflow --preset windows-qt
fi

cmake --preset default
if [ "$mode" = test ]; then
  cmake --build --preset default
  ctest --preset default --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
else
  cmake --build --preset default --target quenlay
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Quenlay is built (build/ui/quenlay), but there is no display to show its window on" >&2
    echo "(neither DISPLAY nor WAYLAND_DISPLAY is set). Run it from a desktop session." >&2
    exit 1
  fi
  exec build/ui/quenlay
fi
