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
#                        the archive serves no files of that version (a
#                        snapshot mirror of the security archive may list a
#                        release whose files it lacks), the newest earlier
#                        release it does serve, with a warning; sets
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
  # The installed version first; then the releases before it that the
  # installed package's changelog names, newest first, through apt when it
  # lists them, else straight from the archive's pool (a snapshot mirror may
  # serve files its index no longer lists, and lack those it lists); then
  # whatever else apt lists.
  local wanted=$source_version candidate base tried=" "
  base=$(apt-get source --print-uris "$source_name=$wanted" 2>/dev/null |
         sed -n "s|^'\(.*\)/[^/]*\.dsc' .*|\1|p" | head -1)
  for candidate in "$wanted" $(changelog_versions "$binary" "$wanted") \
                   $(apt-cache showsrc "$source_name" 2>/dev/null | sed -n 's/^Version: //p' | sort -u | newest_first); do
    [[ "$tried" == *" $candidate "* ]] && continue
    tried+="$candidate "
    echo "Fetching Debian's $source_name $candidate source"
    if apt-get source -qq "$source_name=$candidate" >"fetch-$source_name.log" 2>&1 ||
      { [ -n "$base" ] && fetch_signed_source "$base" "$source_name" "$candidate" >>"fetch-$source_name.log" 2>&1; }; then
      if [ "$candidate" != "$wanted" ]; then
        echo "warning: the archive serves no source of $source_name $wanted (the version installed here);" \
          "built $candidate, the newest it serves" >&2
      fi
      source_version=$candidate
      return 0
    fi
  done
  cat "fetch-$source_name.log" >&2
  echo "no version of Debian's $source_name source could be fetched" >&2
  exit 1
}

# The versions the changelog of an installed binary package names below
# `below`, newest first.
changelog_versions() {
  local binary=$1 below=$2 changelog=/usr/share/doc/$1/changelog.Debian.gz version
  [ -f "$changelog" ] || return 0
  for version in $(zcat "$changelog" | sed -n 's/^[^ ]* (\([^)]*\)) .*/\1/p'); do
    dpkg --compare-versions "$version" lt "$below" && echo "$version"
  done
}

# Fetches a source package straight from the archive's pool folder `base`
# and unpacks it: its .dsc must bear the signature of a Debian developer
# (debian-keyring), and dpkg-source checks its files against the .dsc.
fetch_signed_source() {
  local base=$1 name=$2 version=$3 dsc file
  [ -f /usr/share/keyrings/debian-keyring.gpg ] || {
    echo "debian-keyring is missing: no source is taken from the pool unchecked (./build.sh deps debian-keyring)"
    return 1
  }
  dsc=${name}_${version#*:}.dsc
  /usr/lib/apt/apt-helper download-file "$base/$dsc" "$dsc" || return 1
  for file in $(awk '/^Files:/ { files = 1; next } /^[^ ]/ { files = 0 } files && NF == 3 { print $3 }' "$dsc"); do
    /usr/lib/apt/apt-helper download-file "$base/$file" "$file" || return 1
  done
  dpkg-source --require-valid-signature -x "$dsc"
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
