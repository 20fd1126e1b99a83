#!/usr/bin/env bash
# Counts the instructions of `scrivix run` on the bench's 100,000-row job (9 columns: comment 1, keys
# 2-3, injected 4-6, additional 7-8) under callgrind, and prints them per byte of the part table file
# it writes: the whole run, and LDPtfWriter::writePtfFile with everything it calls; each against its
# target. Instructions do not vary from run to run as times do on a shared machine. Builds the default
# preset first and does its own set-up on a fresh Debian machine.
# Usage: scripts/count-instructions.sh [BUILD_DIR]   (default build/default, built when it is that)
# Exits with 1 when a count is over its target.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
scripts/setup-deps.sh valgrind
if [ "$build" = build/default ]; then
  scripts/build.sh default --target scrivix_bench scrivix_tool >/dev/null
fi
build=$(cd "$build" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/scrivix-count.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$build/bench/scrivix_bench" --write-tool-jobs="$work" >/dev/null
job="$work/tool-100000.json"
ptf="$work/tool-100000.ptf"
profile="$work/callgrind.out"
(cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$profile" \
  "$build/tools/scrivix/scrivix" run "$job" >/dev/null 2>"$work/valgrind.log")

bytes=$(stat -c %s "$ptf")
total=$(callgrind_annotate "$profile" 2>/dev/null | awk '/PROGRAM TOTALS/ && !n++ { gsub(",", "", $1); print $1 }')
writer=$(callgrind_annotate --inclusive=yes "$profile" 2>/dev/null |
  awk '/LDPtfWriter::writePtfFile\(LBStatus\*\)/ && !n++ { gsub(",", "", $1); print $1 }')
if [ -z "$total" ] || [ -z "$writer" ]; then
  echo "count-instructions: no counts in the profile (see $work/valgrind.log)" >&2
  exit 2
fi

awk -v total="$total" -v writer="$writer" -v bytes="$bytes" -v file="$(sha256sum "$ptf" | cut -c1-16)" 'BEGIN {
  printf "scrivix run, 100,000-row job: %d bytes of part table file (sha256 %s...)\n", bytes, file
  missed = 0
  n = split("whole run|writePtfFile, inclusive", what, "|")
  count[1] = total; count[2] = writer; target[1] = 40; target[2] = 15
  for (i = 1; i <= n; i++) {
    per = count[i] / bytes
    ok = per <= target[i]
    missed += !ok
    printf "  %-26s %13d instructions  %6.2f per byte  (target <= %d)  %s\n", what[i], count[i], per, target[i], ok ? "ok" : "MISSED"
  }
  exit missed > 0
}'
