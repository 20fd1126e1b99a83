#!/usr/bin/env bash
# Builds the default preset and runs the benchmark suite: every writer on large inputs beside the
# floor of writing the same bytes with one fwrite, the command-line host on a 1,000,000-row CSV table,
# and the peak memory of writing the 1,000,000-row part table file; it ends with a summary of medians,
# ratios and targets. Does its own set-up on a fresh Debian machine.
# Usage: scripts/bench.sh [--bench-dir=DIR] [--no-memory] [Google Benchmark flags ...]
# The files go to a fresh folder in $SCRIVIX_BENCH_DIR (default $TMPDIR or /tmp), removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh default >/dev/null
exec build/default/bench/scrivix_bench "$@"
