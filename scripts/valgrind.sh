#!/usr/bin/env bash
# Runs the whole unit-test suite of a plain Debug build (build/valgrind) under valgrind memcheck:
# every test of every test program, each test a process of its own, as many at once as there are
# processors, with --leak-check=full and --errors-for-leak-kinds=definite,indirect; any invalid
# access, use of an undefined value or definite or indirect leak fails the run (--error-exitcode=1).
#
# What runs: every GoogleTest program of tests/ (the base and data-model libraries, the three
# writers, the command-line host's end-to-end tests, the allocation counts, the fault tests), each
# of its tests once (--gtest_filter); a test program that holds many tests no longer holds the stage
# up. The slowest tests start first: by the times of the last run here (build/valgrind/test-times),
# else by the sanitizer build's ctest times, else in the programs' order. Processes that the tests
# fork stay under memcheck (a forked child is checked like its parent); the fault tests' 200 kills
# of a writer become SCRIVIX_FAULT_KILLS=20 here, each child being checked too. The scrivix binary
# that the end-to-end tests start with exec runs under memcheck as well (--trace-children=yes),
# every run checked; programs of the system that tests start (iverilog, which checks the entity
# writer's modules) do not (--trace-children-skip). The allocation counts keep their own operator
# new (--soname-synonyms=somalloc=nouserintercepts), which hands every block to the checked malloc.
# Not run: the consumer_project test, which configures and builds a CMake project rather than
# running library code of its own.
# No process listens for a debugger (--vgdb=no): otherwise each makes FIFOs in /tmp named by its
# process id alone, which a process that a test kills leaves behind, and a later process of another
# user (the tests that drop to "nobody") given the same id cannot make its own and ends at start.
# Logs: build/valgrind/memcheck/PROGRAM/TEST.PID.log, one per process, and PROGRAM/TEST.out, each
# test's output; a test that fails has its output's end and the reports of its processes that did
# not end cleanly printed.
# Usage: scripts/valgrind.sh [--build-only]   (--build-only: configure and build, run nothing)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

scripts/setup-deps.sh valgrind

echo "== valgrind: configure and build (Debug)" >&2
scripts/build.sh valgrind >/dev/null
[ "${1:-}" = --build-only ] && exit 0

logs="$root/build/valgrind/memcheck"
times="$root/build/valgrind/test-times"
rm -rf "$logs"
mkdir -p "$logs"
mapfile -t programs < <(find build/valgrind/tests -name '*_tests' -type f -perm -u+x | sort)
[ ${#programs[@]} -gt 0 ] || { echo "valgrind: no test programs found" >&2; exit 1; }
for program in "${programs[@]}"; do
    mkdir -p "$logs/$(basename "$program")"
done
# Tests that drop to an unprivileged user run processes that log here too.
chmod -R 1777 "$logs"

# "PROGRAM TEST" for every test, listed by the program itself (not under memcheck).
listed="$logs/tests"
for program in "${programs[@]}"; do
    (cd "$(dirname "$program")" && "./$(basename "$program")" --gtest_list_tests) |
        awk -v program="$root/$program" '
            /^[^ ]/ { suite = $1 }
            /^  /   { print program " " suite $1 }' >>"$listed"
done
[ -s "$listed" ] || { echo "valgrind: the test programs list no tests" >&2; exit 1; }

# The slowest first, by the seconds each test took before (0 for a test not timed before).
costs="$logs/costs"
if [ -s "$times" ]; then
    cp "$times" "$costs"
elif [ -s build/sanitize/Testing/Temporary/CTestCostData.txt ]; then
    awk 'NF == 3 { print $3, $1 }' build/sanitize/Testing/Temporary/CTestCostData.txt >"$costs"
else
    : >"$costs"
fi
ordered="$logs/order"
awk 'FILENAME == ARGV[1] { cost[$2] = $1; next }
     { print (($2 in cost) ? cost[$2] : 0), NR, $0 }' "$costs" "$listed" |
    sort -k1,1gr -k2,2n | cut -d' ' -f3- >"$ordered"

run_one() {
    local program=$1 test=$2 logs=$3 root=$4
    local name base out started status report
    name=$(basename "$program")
    base="$logs/$name/${test//\//_}"
    out="$base.out"
    started=$EPOCHREALTIME
    # The tests' own working folder, as ctest gives it.
    cd "$(dirname "$program")"
    status=passed
    SCRIVIX_TEST_DATA="$root/tests/data" SCRIVIX_FAULT_KILLS=20 \
        valgrind --tool=memcheck --leak-check=full --errors-for-leak-kinds=definite,indirect \
                 --error-exitcode=1 --trace-children=yes --trace-children-skip='/usr/*,/bin/*,/sbin/*' \
                 --soname-synonyms=somalloc=nouserintercepts --vgdb=no --log-file="$base.%p.log" \
                 "./$name" --gtest_brief=1 --gtest_filter="$test" >"$out" 2>&1 || status=FAILED
    echo "$status $name $test $(awk -v from="$started" -v to="$EPOCHREALTIME" 'BEGIN { printf "%.1f", to - from }')" \
        >>"$logs/results"
    [ "$status" = passed ] && return
    # One block, so that the reports of tests failing at once do not interleave.
    {
        echo "valgrind: $name $test: FAILED (see $out and $base.*.log); its output ends:"
        tail -n 30 "$out" | sed 's/^/    /'
        for report in "$base".*.log; do
            grep -q -E 'ERROR SUMMARY: 0 errors' "$report" && ! grep -q -E '(definitely|indirectly) lost: [1-9]' "$report" &&
                continue
            echo "  $report:"
            grep -v -E '^==[0-9]+== ?$' "$report" | head -n 30 | sed 's/^/    /'
        done
    } >&2
}
export -f run_one

echo "== valgrind: $(wc -l <"$listed") tests of ${#programs[@]} programs under memcheck, $jobs at once" >&2
status=0
: >"$logs/results"
# Each line's program and test come after the logs and the root.
xargs -P "$jobs" -L 1 bash -c 'run_one "$3" "$4" "$1" "$2"' _ "$logs" "$root" <"$ordered" || status=1

for program in "${programs[@]}"; do
    name=$(basename "$program")
    passed=$(awk -v name="$name" '$1 == "passed" && $2 == name' "$logs/results" | wc -l)
    failed=$(awk -v name="$name" '$1 != "passed" && $2 == name' "$logs/results" | wc -l)
    if [ "$failed" -eq 0 ]; then
        echo "valgrind: $name: $passed tests passed, no memcheck error" >&2
    else
        echo "valgrind: $name: $failed of $((passed + failed)) tests FAILED" >&2
        status=1
    fi
done
[ "$(wc -l <"$logs/results")" -eq "$(wc -l <"$listed")" ] || {
    echo "valgrind: not every test ran" >&2
    status=1
}
awk '{ print $4, $3 }' "$logs/results" >"$times"

# Every process's report: errors of any process count, those of forked children and of the scrivix
# runs included.
errors=$(grep -r -l --include='*.log' -E 'ERROR SUMMARY: [1-9]|definitely lost: [1-9]|indirectly lost: [1-9]' "$logs" 2>/dev/null || true)
if [ -n "$errors" ]; then
    status=1
    echo "valgrind: memcheck errors in:" >&2
    echo "$errors" | head -n 20 >&2
fi
processes=$(find "$logs" -name '*.log' | wc -l)
if [ "$status" -eq 0 ]; then
    echo "valgrind: $(wc -l <"$listed") tests of ${#programs[@]} programs, $processes processes checked, no memcheck error" >&2
fi
exit "$status"
