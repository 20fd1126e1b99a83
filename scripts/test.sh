#!/usr/bin/env bash
# Runs every test: the suite under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzz
# targets for 60 s each, the suite under valgrind memcheck, the Windows build (MinGW-w64, its tests
# under Wine), and last the ordinary build, whose ctest summary ends the run.
# Does its own set-up on a fresh Debian machine.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

# Every stage's packages at once: the stages that run side by side install nothing of their own.
scripts/setup-deps.sh clang libclang-rt-14-dev valgrind g++-mingw-w64-x86-64-posix wine wine64 googletest

run_suite() {
    local preset=$1
    echo "== $preset: configure and build" >&2
    scripts/build.sh "$preset"
    echo "== $preset: tests" >&2
    ctest --preset "$preset" -j "$jobs"
}

run_suite sanitize

# The fuzz targets, 60 s each (at once) on their seed corpora; any finding fails (scripts/fuzz.sh).
# They keep five processors busy for that minute: the builds of the next two stages are made
# meanwhile on the others.
scripts/fuzz.sh 60 &
fuzzing=$!
built=0
{ scripts/valgrind.sh --build-only && scripts/test-windows.sh --build-only; } || built=$?
fuzzed=0
wait "$fuzzing" || fuzzed=$?
[ "$built" -eq 0 ] && [ "$fuzzed" -eq 0 ] || exit 1

# The whole unit-test suite of a Debug build under valgrind memcheck (scripts/valgrind.sh).
scripts/valgrind.sh

# Windows: the cross build of the DLLs and the whole suite under Wine (scripts/test-windows.sh).
echo "== mingw: Windows build, tests under Wine" >&2
scripts/test-windows.sh

# The ordinary build last, so that the run ends with its ctest summary.
run_suite default
