#!/usr/bin/env bash
# Tests that the Windows build (scripts/windows) made, run under Wine with the DLLs, the client
# library and the engine of the Windows program folder. Skipped (77) without them or without Wine.
#
#   under_wine.sh WINDOWS_PROGRAM_DIR WINE_PREFIX TEST_SUPPORT_DIR TEST.exe...
set -uo pipefail
program=$1 prefix=$2 support=$3
shift 3

for test in "$@"; do
  if [[ ! -f $test || ! -f $program/fbclient.dll ]]; then
    echo "SKIP: no $test, or no Windows program in $program (scripts/windows builds both)"
    exit 77
  fi
done
if ! command -v wine >/dev/null; then
  echo "SKIP: Wine is not installed"
  exit 77
fi

# Wine's windows, even those Qt makes for its own messages, need an X server.
if [[ -z ${DISPLAY:-} ]]; then
  exec xvfb-run -a "$0" "$program" "$prefix" "$support" "$@"
fi

export WINEPREFIX=$prefix WINEDEBUG=-all
# Wine's own folder, made once (the Windows program's test shares it).
if [[ ! -f $prefix/system.reg ]]; then
  wine wineboot --init >/dev/null 2>&1
  wineserver --wait
fi

# Z: is Wine's drive for the whole Linux tree.
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }
WINEPATH=$(windows_path "$program")
FIREBIRD=$(windows_path "$program/firebird")
VERDALIA_TEST_SUPPORT_DIR=$(windows_path "$support")
export WINEPATH FIREBIRD FIREBIRD_MSG=$FIREBIRD FIREBIRD_BOOT_BUILD=1 VERDALIA_TEST_SUPPORT_DIR
# A Wine left from an earlier run talks to an X server that has gone.
wineserver --kill 2>/dev/null

# The tests write their report into a file: what a Windows program writes on a pipe is lost.
report=$(mktemp -d)
trap 'rm -rf "$report"' EXIT
status=0
for test in "$@"; do
  echo "== ${test##*/}"
  wine "$test" -o "$(windows_path "$report/${test##*/}.txt"),txt" || status=1
  cat "$report/${test##*/}.txt" 2>/dev/null || { echo "no report: the test did not start"; status=1; }
done
wineserver --wait
exit $status
