#!/usr/bin/env bash
# Builds the library and the command-line host, then runs the bundled example job into
# ./scrivix-demo (or the folder given). Does its own set-up on a fresh Debian machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/build.sh default >/dev/null
exec build/default/tools/scrivix/scrivix demo "${1:-scrivix-demo}"
