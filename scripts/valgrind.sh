#!/usr/bin/env bash
# Runs the whole unit-test suite of a plain Debug build (build/valgrind) under valgrind memcheck:
# every test program once, all its tests, with --leak-check=full and
# --errors-for-leak-kinds=definite,indirect; any invalid access, use of an undefined value or
# definite or indirect leak fails the run (--error-exitcode=1).
#
# What runs: every GoogleTest program of tests/ (the base and data-model libraries, the three
# writers, the command-line host's end-to-end tests, the allocation counts, the fault tests).
# Processes that the tests fork stay under memcheck (a forked child is checked like its parent); the
# fault tests' 200 kills of a writer become SCRIVIX_FAULT_KILLS=20 here, each child being checked
# too. The scrivix binary that the end-to-end tests start with exec runs under memcheck as well
# (--trace-children=yes), every run checked; programs of the system that tests start (iverilog,
# which checks the entity writer's modules) do not (--trace-children-skip). The allocation counts
# keep their own operator new (--soname-synonyms=somalloc=nouserintercepts), which hands every block
# to the checked malloc. Not run: the consumer_project test, which configures and builds a CMake
# project rather than running library code of its own.
# Logs: build/valgrind/memcheck/PROGRAM.PID.log, one per process.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup-deps.sh valgrind

echo "== valgrind: configure and build (Debug)" >&2
cmake -S . -B build/valgrind -DCMAKE_BUILD_TYPE=Debug -DSCRIVIX_BUILD_BENCH=OFF >/dev/null
cmake --build build/valgrind -j "$jobs" >/dev/null

logs="$root/build/valgrind/memcheck"
rm -rf "$logs"
mkdir -p "$logs"
chmod 1777 "$logs"  # tests that drop to an unprivileged user run processes that log here too
mapfile -t programs < <(find build/valgrind/tests -name '*_tests' -type f -perm -u+x | sort)
[ ${#programs[@]} -gt 0 ] || { echo "valgrind: no test programs found" >&2; exit 1; }

run_one() {
    local program=$1 logs=$2 root=$3
    local name
    name=$(basename "$program")
    # The tests' own working folder, as ctest gives it.
    cd "$(dirname "$program")"
    if SCRIVIX_TEST_DATA="$root/tests/data" SCRIVIX_FAULT_KILLS=20 \
        valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite,indirect \
                 --error-exitcode=1 --trace-children=yes --trace-children-skip='/usr/*,/bin/*,/sbin/*' \
                 --soname-synonyms=somalloc=nouserintercepts --log-file="$logs/$name.%p.log" \
                 "./$name" --gtest_brief=1 >"$logs/$name.out" 2>&1; then
        echo "valgrind: $name: $(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1 tests passed/p' "$logs/$name.out" | tail -n 1), no memcheck error"
    else
        echo "valgrind: $name: FAILED (see $logs/$name.out and $logs/$name.*.log)"
        return 1
    fi
}
export -f run_one

echo "== valgrind: ${#programs[@]} test programs under memcheck" >&2
status=0
printf '%s\n' "${programs[@]}" |
    xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2" "$3"' _ {} "$logs" "$root" >&2 || status=1

# Every process's report: errors of any process count, those of forked children and of the scrivix
# runs included.
errors=$(grep -l -E 'ERROR SUMMARY: [1-9]|definitely lost: [1-9]|indirectly lost: [1-9]' "$logs"/*.log 2>/dev/null || true)
if [ -n "$errors" ]; then
    status=1
    echo "valgrind: memcheck errors in:" >&2
    echo "$errors" | head -n 20 >&2
fi
processes=$(find "$logs" -name '*.log' | wc -l)
if [ "$status" -eq 0 ]; then
    echo "valgrind: ${#programs[@]} test programs, $processes processes checked, no memcheck error" >&2
fi
exit "$status"
