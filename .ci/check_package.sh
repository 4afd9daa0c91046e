#!/usr/bin/env bash
# Checks the Debian package that cpack made in build/ from the default build:
#   - its control fields: name, version, section, architecture, maintainer,
#     and Depends naming the Qt 6 libraries the program links;
#   - that it holds exactly the files listed below, no more, no fewer;
#   - the files unpacked from it: the licence notes (Debian's copyright
#     format, the program's terms and the code history's CC0 1.0), desktop
#     entry and AppStream data valid and agreeing with the icons and
#     programs (tests/desktop_files_test.sh tree),
#     the packaged program starting on Qt's offscreen platform, and the
#     packaged quenlay-check checking a number, and its manual page
#     compressed as Debian policy asks (gzip -9n) and formatting cleanly.
# Needs dpkg-dev, desktop-file-utils and appstream. Any failure is reported
# and makes the script exit non-zero.
#
#   bash .ci/check_package.sh
set -euo pipefail
cd "$(dirname "$0")/.."

cache_value() {  # <name>: the value of a variable in build/CMakeCache.txt
  sed -n "/^$1:[A-Z]*=/{s/^[^=]*=//;p;q}" build/CMakeCache.txt
}
version=$(cache_value CMAKE_PROJECT_VERSION)
id=$(cache_value QUENLAY_APP_ID)
arch=$(dpkg --print-architecture)
deb=build/quenlay_${version}_$arch.deb
[ -n "$version" ] && [ -n "$id" ] || { echo "FAIL: build/ is not configured" >&2; exit 1; }
[ -f "$deb" ] || { echo "FAIL: no package $deb (cpack -G DEB in build/)" >&2; exit 1; }

# Every file the package must hold, and nothing else.
expected_files=(
  ./usr/bin/quenlay
  ./usr/bin/quenlay-check
  ./usr/share/man/man1/quenlay-check.1.gz
  "./usr/share/applications/$id.desktop"
  "./usr/share/metainfo/$id.metainfo.xml"
  ./usr/share/doc/quenlay/copyright
)
for size in 16 24 32 48 64 128 256; do
  expected_files+=("./usr/share/icons/hicolor/${size}x$size/apps/quenlay.png")
done

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

echo "== $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb --info "$deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = quenlay ] || fail "Package is '$(field Package)', not quenlay"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)', not $arch"
[ "$(field Section)" = utils ] || fail "Section is '$(field Section)', not utils"
[[ $(field Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] || fail "Maintainer '$(field Maintainer)' is not 'name <e-mail>'"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
depends_names=$(sed 's/([^)]*)//g; s/ //g' <<<"$depends" | tr ',|' '\n\n')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -qxF "$library" <<<"$depends_names" || fail "Depends does not name $library: '$depends'"
done

actual=$(dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort)
expected=$(printf '%s\n' "${expected_files[@]}" | sort)
if [ "$actual" != "$expected" ]; then
  fail "the files differ from the list in $0 (< missing, > not expected):"
  diff <(echo "$expected") <(echo "$actual") >&2 || true
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb --extract "$deb" "$root"
bash tests/desktop_files_test.sh tree "$root" "$id" || fail "the unpacked desktop files do not pass"

# The licence notes: the program's own terms and the code history's CC0 1.0.
copyright=$root/usr/share/doc/quenlay/copyright
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "$copyright is not in Debian's copyright format"
grep -q '^License: LicenseRef-Quenlay' "$copyright" || fail "$copyright names no licence of the program"
grep -q '^Files: region/region-history.tsv' "$copyright" && grep -q '^License: CC0-1.0' "$copyright" ||
  fail "$copyright does not give the code history's CC0 1.0 dedication"

# The packaged (stripped) program should still be running after 3 seconds.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 "$root/usr/bin/quenlay" || status=$?
[ "$status" = 124 ] || fail "the packaged program ended with status $status instead of running"

# The packaged checker: one right number, one row, exit status 0.
rows=$(printf '110101199003070011\n' | "$root/usr/bin/quenlay-check" --today 2024-06-30 2>/dev/null) ||
  fail "the packaged quenlay-check ended with status $? on a right number"
[ "$(sed -n 2p <<<"$rows" | cut -d, -f3)" = ok ] || fail "the packaged quenlay-check wrote: $rows"

# The manual page: gzip with the best compression (byte 8 is 2) and no name
# or time stamp (flags byte 3 and time bytes 4-7 zero), and no groff warning.
page=$root/usr/share/man/man1/quenlay-check.1.gz
if [ -f "$page" ]; then
  header=$(od -An -tx1 -N10 "$page" | tr -d ' \n')
  [[ $header == 1f8b0800000000000203 ]] || fail "the manual page is not compressed with gzip -9n: header $header"
  status=0
  bash tests/man_page_test.sh "$page" || status=$?
  [ "$status" = 0 ] || [ "$status" = 77 ] || fail "the packaged manual page does not format cleanly"
fi

if [ "$failed" != 0 ]; then
  echo "FAIL: the package $deb is not right" >&2
  exit 1
fi
echo "OK: $deb"
