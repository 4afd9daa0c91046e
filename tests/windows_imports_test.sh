#!/usr/bin/env bash
# Every DLL the given Windows programs import is part of Windows (in Wine's
# system32): the programs are linked statically and run without any DLL
# beside them. A library linked as a DLL by mistake (zlib1.dll,
# libexpat-1.dll, ...) fails here, naming it.
#
#   bash tests/windows_imports_test.sh <objdump> <Wine's folder> <program>...
set -euo pipefail
objdump=$1 system32=$2/drive_c/windows/system32
shift 2
[ -d "$system32" ] || { echo "FAIL: no Wine system folder $system32" >&2; exit 1; }
failed=0
for program in "$@"; do
  imports=$("$objdump" -p "$program" | sed -n 's/^\tDLL Name: //p')
  [ -n "$imports" ] || { echo "FAIL: $program imports nothing: is it a Windows program?" >&2; failed=1; }
  for dll in $imports; do
    [ -n "$(find "$system32" -maxdepth 1 -iname "$dll")" ] && continue
    echo "FAIL: $(basename "$program") imports $dll, which is not part of Windows" >&2
    failed=1
  done
  echo "$(basename "$program"): $(echo $imports)"
done
exit "$failed"
