#!/usr/bin/env bash
# Runs the Windows tests: cross-builds the mingw preset (Korvat.dll, Dravimo.dll, Scrivix.dll and
# the test programs) with MinGW-w64 and runs its ctest under Wine, the export check included.
# Does its own set-up on a fresh Debian machine. Extra arguments go to ctest.
# Usage: scripts/test-windows.sh [--build-only | CTEST-ARGUMENT ...]   (--build-only: run no test)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup-deps.sh g++-mingw-w64-x86-64-posix wine wine64 googletest

# A Wine prefix of this checkout's own under /tmp, made on first use, so that runs from other
# checkouts neither share its server nor stop it; no debug chatter from Wine.
checkout=$(pwd -P | md5sum | cut -c1-12)
export WINEPREFIX=${WINEPREFIX:-/tmp/scrivix-wine-$(id -u)-$checkout}
export WINEDEBUG=-all
# No desktop, no dialogs: the test programs run as console programs.
export DISPLAY=
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
loader=/usr/lib/wine/wine64
[ -x "$loader" ] || loader=$(command -v wine64 || command -v wine)

stop_wine() {
    "$wineserver" -k >/dev/null 2>&1 || true
}
trap stop_wine EXIT

# Wine's server and its services (started by wineboot) outlive the program that starts them; if
# the first test program started them they would hold ctest's output open and ctest would wait on
# them. Start them here, detached from every output, before anything runs under Wine.
echo "== mingw: starting Wine in $WINEPREFIX" >&2
mkdir -p "$WINEPREFIX"
# (-p fails when a server of this prefix is running already; that one serves as well.)
"$wineserver" -p </dev/null >/dev/null 2>&1 || true
if ! timeout 600 "$loader" wineboot </dev/null >/dev/null 2>&1; then
    echo "test-windows: Wine could not start in $WINEPREFIX (wineboot failed)" >&2
    exit 1
fi

echo "== mingw: configure and build" >&2
scripts/build.sh mingw

[ "${1:-}" = --build-only ] && exit 0

echo "== mingw: tests under Wine" >&2
ctest --preset mingw -j "$jobs" "$@"
