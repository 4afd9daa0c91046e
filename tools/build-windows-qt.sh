#!/usr/bin/env bash
# Builds the Qt 6 for 64-bit Windows that the Windows build of the window
# links against, from Debian's own qt6-base source package, once: Debian ships
# no Qt for MinGW-w64.
#
#   tools/build-windows-qt.sh          build it unless it is there; print its folder
#   tools/build-windows-qt.sh --path   only print the folder it is (or would be) in
#
# Where it goes: $QUENLAY_CACHE (default ${XDG_CACHE_HOME:-~/.cache}/quenlay),
# in a folder named after the Qt version and a hash of the configure options,
# the toolchain and the patches, so that a change to any of them builds a new
# one beside the old (comments in this script may change freely). A second run finds it and does
# nothing. Remove it with: rm -rf "$(tools/build-windows-qt.sh --path)".
#
# Cost, measured on two cores: about 35 minutes and 66 CPU-minutes the first
# time; about 3 GB of disk while building, 100 MB installed.
#
# The source is the version of Debian's host Qt (qt6-base-dev), whose tools
# (moc, rcc, uic) the cross build uses, so the two must be the same. apt-get
# fetches it from the Debian archive this machine already uses (a deb-src entry
# for it is added when missing) and checks every file against the archive's
# signed index; dpkg-source checks the tarballs against the .dsc.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
patches=("$here"/windows-qt/*.patch)
[ -e "${patches[0]}" ] || patches=()

source "$here/windows-build-common.sh"

host_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null) || {
  echo "qt6-base-dev is not installed: the Windows Qt is built with its tools (./build.sh deps)" >&2
  exit 1
}
upstream=${host_version%%+*}
upstream=${upstream%%-*}

# --- Configure: only what the window and its tests use -----------------------------
toolchain=$mingw_toolchain

options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  -DQT_BUILD_BENCHMARKS=OFF
  # Core, Gui, Widgets and Test; nothing else.
  -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
  -DFEATURE_icu=OFF
  # The wintab headers are not in Debian's source.
  -DFEATURE_tabletevent=OFF
  # Direct2D stays on: Qt 6.4's windows platform plugin uses its DirectWrite
  # font database whenever DirectWrite 3 is on, but builds it only with Direct2D.
  -DFEATURE_direct2d=ON
  # The program's pictures: PNG, JPEG and ICO.
  -DFEATURE_png=ON -DFEATURE_jpeg=ON -DFEATURE_ico=ON -DFEATURE_gif=OFF
  # The offscreen platform (the window's tests) needs FreeType on Windows.
  -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON -DFEATURE_fontconfig=OFF
  # Every third-party library from Qt's own copy: none is built for MinGW here.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_doubleconversion=OFF
)
key=$( (printf '%s\n' "$upstream" "$toolchain" "${options[@]}"; cat "${patches[@]}" /dev/null) | sha256sum | cut -c1-12)
prefix=$cache_root/qt-$upstream-mingw64-$key

if [ "${1:-}" = --path ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

require_tools $mingw-g++-posix cmake ninja dpkg-source

work=$cache_root/qt-$upstream-mingw64-$key.work
rm -rf "$work"
mkdir -p "$work"
cd "$work"

# --- The source and the toolchain ----------------------------------------------------------------
fetch_debian_source qt6-base-dev
src=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -1)
[ -n "$src" ] || { echo "apt-get source left no qt6-base folder" >&2; exit 1; }
printf '%s\n' "$toolchain" >toolchain.cmake
for patch in "${patches[@]}"; do
  patch -d "$src" -p1 --quiet <"$patch"
done

echo "Configuring Qt for $mingw into $prefix"
cmake -S "$src" -B build -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${options[@]}" >configure.log 2>&1 || {
  tail -50 configure.log >&2
  echo "Configuring Qt failed; the whole log is $work/configure.log" >&2
  exit 1
}

start=$SECONDS
echo "Building Qt (about 35 minutes on two cores; log: $work/build.log)"
cmake --build build >build.log 2>&1 || {
  tail -50 build.log >&2
  echo "Building Qt failed; the whole log is $work/build.log" >&2
  exit 1
}
rm -rf "$prefix"
cmake --install build >install.log 2>&1 || {
  tail -20 install.log >&2
  exit 1
}

# The MinGW run-time DLLs that Qt's DLLs and the programs beside them load.
for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
  found=$($mingw-g++-posix -print-file-name="$dll")
  [ -f "$found" ] || found=$(find /usr/lib/gcc/$mingw /usr/$mingw -name "$dll" -path '*posix*' 2>/dev/null | head -1)
  [ -f "$found" ] || found=$(find /usr/lib/gcc/$mingw /usr/$mingw -name "$dll" 2>/dev/null | head -1)
  [ -f "$found" ] || { echo "$dll not found in MinGW-w64" >&2; exit 1; }
  cp "$found" "$prefix/bin/"
done
echo "Qt $upstream for $mingw built in $((SECONDS - start)) s" >"$prefix/.complete"
cd /
rm -rf "$work"
echo "$prefix"
