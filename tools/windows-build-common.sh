# Shared by the scripts that build Windows libraries from Debian's source
# packages (tools/build-windows-qt.sh, tools/build-windows-libs.sh); sourced,
# not run.
#
#   mingw, cache_root    the target triplet and the folder of the built trees
#   mingw_toolchain      a CMake toolchain file's text for 64-bit MinGW-w64
#                        with the "posix" thread model, searching libraries
#                        only in the MinGW-w64 folder
#   require_tools TOOL...          fails naming the first tool that is missing
#   fetch_debian_source BIN
#                        apt-get source, into the current folder, the source
#                        package of the installed binary package BIN at its
#                        version, from the Debian archive that serves BIN here
#                        (a deb-src entry for it is added when missing); when
#                        the archive no longer has that version's files (the
#                        security archive keeps only the newest), the newest
#                        version it does have, with a warning; sets
#                        source_name and source_version (the one fetched)

mingw=x86_64-w64-mingw32
cache_root=${QUENLAY_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quenlay}

mingw_toolchain=$(cat <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $mingw-gcc-posix)
set(CMAKE_CXX_COMPILER $mingw-g++-posix)
set(CMAKE_RC_COMPILER $mingw-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$mingw)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
)

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "$tool is missing (./build.sh deps mingw-w64 dpkg-dev)" >&2
      exit 1
    }
  done
}

# The archive that serves a binary package's version, as apt knows it
# ("500 URI suite/main ..." under that version in apt-cache policy): URI suite.
# A version no archive serves (one that came with the machine's image) gets
# the archive of the newest version that one does serve.
debian_archive_of() {
  local binary=$1 version=$2
  apt-cache policy "$binary" | awk -v version="$version" '
    /^ (\*\*\*|   ) [^ ]/ { sub(/^ (\*\*\*|   ) /, ""); this = ($1 == version); next }
    $2 ~ /^https?:\/\// { split($3, suite, "/"); if (this) { print $2, suite[1]; found = 1; exit }
                          if (first == "") first = $2 " " suite[1] }
    END { if (!found && first != "") print first }'
}

fetch_debian_source() {
  local binary=$1 binary_version uri suite list sudo=()
  read -r source_name source_version binary_version < <(
    dpkg-query -W -f='${source:Package} ${source:Version} ${Version}\n' "$binary" 2>/dev/null) || true
  [ -n "${source_version:-}" ] || { echo "$binary is not installed (./build.sh deps)" >&2; exit 1; }
  if ! apt-get source --print-uris "$source_name=$source_version" >/dev/null 2>&1; then
    read -r uri suite < <(debian_archive_of "$binary" "$binary_version") || true
    [ -n "${uri:-}" ] || { echo "no Debian archive serves $binary $binary_version here" >&2; exit 1; }
    # One stanza per archive and suite, all in one file of the project's.
    list=/etc/apt/sources.list.d/quenlay-deb-src.sources
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Adding the source packages of $uri $suite to apt ($list)"
    {
      [ -s "$list" ] && echo
      printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
        "$uri" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg
    } | "${sudo[@]}" tee -a "$list" >/dev/null
    "${sudo[@]}" apt-get update -qq
  fi
  local wanted=$source_version candidate
  for candidate in "$wanted" $(apt-cache showsrc "$source_name" 2>/dev/null | sed -n 's/^Version: //p' |
                               sort -u | newest_first); do
    [ "$candidate" = "$wanted" ] && [ "$candidate" != "$source_version" ] && continue
    echo "Fetching Debian's $source_name $candidate source"
    if apt-get source -qq "$source_name=$candidate" >"fetch-$source_name.log" 2>&1; then
      if [ "$candidate" != "$wanted" ]; then
        echo "warning: the archive has no files of $source_name $wanted (the version installed here);" \
          "built $candidate instead" >&2
      fi
      source_version=$candidate
      return 0
    fi
    source_version=
  done
  cat "fetch-$source_name.log" >&2
  echo "no version of Debian's $source_name source could be fetched" >&2
  exit 1
}

# Debian versions on standard input, newest first.
newest_first() {
  local versions=() version i j
  mapfile -t versions
  for ((i = 0; i < ${#versions[@]}; i++)); do
    for ((j = i + 1; j < ${#versions[@]}; j++)); do
      if dpkg --compare-versions "${versions[j]}" gt "${versions[i]}"; then
        version=${versions[i]} versions[i]=${versions[j]} versions[j]=$version
      fi
    done
  done
  printf '%s\n' "${versions[@]}"
}
