#!/usr/bin/env bash
# The data layer's tests as the Windows build (scripts/windows) made them, under Wine: against the
# Windows client library and engine of the Windows program folder, over fixture databases that
# the project's writer makes there. Skipped (77) without them or without Wine.
#
#   under_wine.sh TESTS_DIR WINDOWS_PROGRAM_DIR WINE_PREFIX TEST_SUPPORT_DIR
set -uo pipefail
tests=$1 program=$2 prefix=$3 support=$4

shopt -s nullglob
executables=("$tests"/dataset_tst_*.exe)
if [[ ${#executables[@]} -eq 0 || ! -f $program/fbclient.dll ]]; then
  echo "SKIP: no Windows data-layer tests in $tests, or no Windows program in $program (scripts/windows builds both)"
  exit 77
fi
if ! command -v wine >/dev/null; then
  echo "SKIP: Wine is not installed"
  exit 77
fi

export WINEPREFIX=$prefix WINEDEBUG=-all
# Wine's own folder, made once (the Windows program's test shares it).
if [[ ! -f $prefix/system.reg ]]; then
  xvfb-run -a wine wineboot --init >/dev/null 2>&1
  wineserver --wait
fi

# Z: is Wine's drive for the whole Linux tree.
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
WINEPATH=$(windows_path "$program")
FIREBIRD=$(windows_path "$program/firebird")
VERDALIA_TEST_SUPPORT_DIR=$(windows_path "$support")
export WINEPATH FIREBIRD FIREBIRD_MSG=$FIREBIRD FIREBIRD_BOOT_BUILD=1 VERDALIA_TEST_SUPPORT_DIR

status=0
for test in "${executables[@]}"; do
  echo "== ${test##*/}"
  wine "$test" || status=1
done
wineserver --wait
exit $status
