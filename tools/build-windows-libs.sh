#!/usr/bin/env bash
# Builds the workbook libraries of quenlay-check for 64-bit Windows, from
# Debian's own source packages, once: Debian ships none of them for
# MinGW-w64. They are static libraries, so that quenlay-check.exe needs no DLL
# beside it:
#
#   zlib            (source package zlib)           libz.a
#   minizip         (source package minizip, Debian's libminizip)
#                   ioapi.c unzip.c zip.c mztools.c iowin32.c   libminizip.a
#                   and its headers in include/minizip/
#   expat           (source package expat)          libexpat.a, used with XML_STATIC
#   libxlsxwriter   (source package libxlsxwriter)  libxlsxwriter.a, on the
#                   minizip and zlib above (USE_SYSTEM_MINIZIP), with its own MD5
#
#   tools/build-windows-libs.sh          build them unless they are there; print their folder
#   tools/build-windows-libs.sh --path   only print the folder they are (or would be) in
#
# Where they go: $QUENLAY_CACHE (default ${XDG_CACHE_HOME:-~/.cache}/quenlay),
# in a folder named after a hash of the versions of the host's packages
# (zlib1g-dev, libminizip-dev, libexpat1-dev, libxlsxwriter-dev), the
# toolchain, the options, the way sources are fetched and the patches in
# tools/windows-libs/, so that a change to any of them builds a new folder
# beside the old (comments may change freely). A second run finds it and does
# nothing; a run while another builds the same folder waits for it. The
# versions are those of the Linux build; when the archive serves no source of
# a version (a snapshot mirror of the security archive lists expat
# 2.5.0-1+deb12u5 but serves the source of 2.5.0-1+deb12u3 at newest), the
# newest earlier release it serves is built, with a warning, and the log and
# the folder's file "versions" name it. Remove it with:
# rm -rf "$(tools/build-windows-libs.sh --path)".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/windows-build-common.sh"
patches=("$here"/windows-libs/*.patch)
[ -e "${patches[0]}" ] || patches=()

# The binary packages of the Linux build whose source packages are built here.
packages=(zlib1g-dev libminizip-dev libexpat1-dev libxlsxwriter-dev)
versions=()
for package in "${packages[@]}"; do
  version=$(dpkg-query -W -f='${source:Package} ${source:Version}' "$package" 2>/dev/null) || {
    echo "$package is not installed: the Windows libraries are built at its version (./build.sh deps)" >&2
    exit 1
  }
  versions+=("$version")
done

# --- How each is built ---------------------------------------------------------------------------
cflags="-O2"
expat_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DEXPAT_SHARED_LIBS=OFF
  -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
  -DEXPAT_BUILD_FUZZERS=OFF
)
xlsxwriter_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
  -DUSE_SYSTEM_MINIZIP=ON
)
minizip_sources=(ioapi.c unzip.c zip.c mztools.c iowin32.c)
minizip_headers=(crypt.h ioapi.h mztools.h unzip.h zip.h iowin32.h)

key=$( (printf '%s\n' "${versions[@]}" "$mingw_toolchain" "$cflags" "${expat_options[@]}" \
        "${xlsxwriter_options[@]}" "${minizip_sources[@]}" "${minizip_headers[@]}"
        declare -f fetch_debian_source changelog_versions fetch_signed_source
        cat "${patches[@]}" /dev/null) | sha256sum | cut -c1-12)
prefix=$cache_root/mingw-libs-$key

if [ "${1:-}" = --path ]; then
  echo "$prefix"
  exit 0
fi
# One build of a folder at a time: a second run (another checkout on the same
# machine) waits for the first and then finds its libraries.
mkdir -p "$cache_root"
exec 9>"$prefix.lock"
if ! flock -n 9; then
  echo "Waiting for another build of $prefix to finish (up to an hour)"
  flock -w 3600 9 || { echo "gave up after an hour waiting for the other build of $prefix" >&2; exit 1; }
fi
if [ -f "$prefix/.complete" ]; then
  echo "Workbook libraries for Windows: $(cat "$prefix/.complete")"
  echo "$prefix"
  exit 0
fi

require_tools $mingw-gcc-posix $mingw-ar cmake ninja make dpkg-source flock

work=$prefix.work
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/include/minizip" "$prefix/lib"
cd "$work"
start=$SECONDS
# The toolchain of the CMake builds finds the libraries built before it here
# first (libxlsxwriter: zlib and minizip).
printf '%s\nlist(PREPEND CMAKE_FIND_ROOT_PATH "%s")\n' "$mingw_toolchain" "$prefix" >toolchain.cmake

fetched=()
for package in "${packages[@]}"; do
  fetch_debian_source "$package"
  echo "Building Debian's $source_name $source_version (for $package $(dpkg-query -W -f='${Version}' "$package"))"
  fetched+=("$source_name $source_version")
done
source_folder() {
  local found
  found=$(find . -maxdepth 1 -type d -name "$1-*" | head -1)
  [ -n "$found" ] || { echo "apt-get source left no $1 folder" >&2; exit 1; }
  echo "$work/${found#./}"
}
for patch in "${patches[@]}"; do
  name=$(basename "$patch")
  patch -d "$(source_folder "${name%%-*}")" -p1 --quiet <"$patch"
done

# Runs a build step with its output in <name>.log, shown when it fails.
step() {
  local name=$1
  shift
  "$@" >"$work/$name.log" 2>&1 || {
    tail -40 "$work/$name.log" >&2
    echo "$name failed; the whole log is $work/$name.log" >&2
    exit 1
  }
}

echo "Building zlib, minizip, expat and libxlsxwriter for $mingw into $prefix"
# zlib: its own configure, static only (Debian's source has no win32/ folder).
zlib=$(source_folder zlib)
(cd "$zlib" && step zlib-configure env CC=$mingw-gcc-posix AR=$mingw-ar RANLIB=$mingw-ranlib CFLAGS="$cflags" \
  CHOST=$mingw ./configure --static --prefix="$prefix")
step zlib make -C "$zlib" -j2 libz.a
cp "$zlib"/zlib.h "$zlib"/zconf.h "$prefix/include/"
cp "$zlib"/libz.a "$prefix/lib/"

# minizip: the files of Debian's libminizip, with iowin32 as on Windows.
minizip=$(source_folder minizip)
mkdir -p minizip-build
for file in "${minizip_sources[@]}"; do
  step "minizip-${file%.c}" $mingw-gcc-posix $cflags -I"$prefix/include" -c "$minizip/$file" \
    -o "minizip-build/${file%.c}.o"
done
step minizip-ar $mingw-ar rcs "$prefix/lib/libminizip.a" minizip-build/*.o
for header in "${minizip_headers[@]}"; do
  cp "$minizip/$header" "$prefix/include/minizip/"
done

# expat and libxlsxwriter: their CMake builds (expat's is in its folder expat/).
for library in expat libxlsxwriter; do
  options_name=${library#lib}_options[@]
  folder=$(source_folder $library)
  [ -f "$folder/CMakeLists.txt" ] || folder=$folder/$library
  step "$library-configure" cmake -S "$folder" -B "$library-build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_C_FLAGS="$cflags" "${!options_name}"
  step "$library" cmake --build "$library-build"
  step "$library-install" cmake --install "$library-build"
done

printf '%s\n' "${fetched[@]}" >"$prefix/versions"
echo "zlib, minizip, expat and libxlsxwriter for $mingw built in $((SECONDS - start)) s" \
  "($(paste -sd, "$prefix/versions" | sed 's/,/, /g'))" >"$prefix/.complete"
cat "$prefix/.complete"
cd /
rm -rf "$work"
echo "$prefix"
