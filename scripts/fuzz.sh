#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (build/fuzz) and runs each one for SECONDS (600 unless given), all of them at once, each on its seed
# corpus (fuzz/corpus/TARGET) and on what earlier runs added (build/fuzz/corpus/TARGET). Any finding
# (crash, leak, failed property, timeout of a single input, memory beyond the limit) fails the run;
# its input is kept in build/fuzz/findings/TARGET and the log in build/fuzz/logs/TARGET.log.
# Usage: scripts/fuzz.sh [SECONDS [TARGET ...]]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_logpart fuzz_entity fuzz_job fuzz_csv fuzz_read fuzz_diff)

scripts/setup-deps.sh clang libclang-rt-14-dev

echo "== fuzz: configure and build (clang, libFuzzer)" >&2
scripts/build.sh fuzz --target "${targets[@]}" >/dev/null

echo "== fuzz: ${targets[*]}, ${seconds} s each" >&2
pids=()
for target in "${targets[@]}"; do
    corpus="$root/build/fuzz/corpus/$target"
    findings="$root/build/fuzz/findings/$target"
    log="$root/build/fuzz/logs/$target.log"
    mkdir -p "$corpus" "$findings" "$(dirname "$log")"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1
             -artifact_prefix="$findings/")
    [ "$target" = fuzz_job ] && options+=(-dict="$root/fuzz/job.dict")
    [ "$target" = fuzz_read ] && options+=(-dict="$root/fuzz/read.dict")
    [ "$target" = fuzz_diff ] && options+=(-dict="$root/fuzz/read.dict")
    "build/fuzz/fuzz/$target" "${options[@]}" "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    log="build/fuzz/logs/$target.log"
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
        corpus=$(find "build/fuzz/corpus/$target" -type f | wc -l)
        echo "fuzz: $target: ${runs:-?} inputs in ${seconds} s, no finding (corpus $corpus inputs)" >&2
    else
        failed=1
        echo "fuzz: $target: FINDING (input in build/fuzz/findings/$target, log $log):" >&2
        grep -E 'ERROR|SUMMARY|property failed|Test unit written' "$log" | head -n 20 >&2 || tail -n 40 "$log" >&2
    fi
done
exit "$failed"
