#!/usr/bin/env bash
# Configures and builds the tree of a CMake preset (CMakePresets.json; each preset's tree is
# build/PRESET) with Ninja, on every processor. The arguments after the preset go to cmake --build
# (--target NAME ...). A tree that was configured before with another generator is configured afresh:
# its cache goes, the sources are built again. The outputs of an earlier build that this one does not
# make are removed. Configure prints nothing unless it fails; the build prints its progress to stdout. Expects the packages of scripts/setup-deps.sh.
# Usage: scripts/build.sh PRESET [BUILD-ARGUMENT ...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=$1
shift
tree=build/$preset
if [ -f "$tree/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$tree/CMakeCache.txt"; then
    echo "build: $tree was configured with another generator; configuring it afresh" >&2
    rm -rf "$tree/CMakeCache.txt" "$tree/CMakeFiles"
fi
configured=$(cmake --preset "$preset" 2>&1) || {
    echo "$configured" >&2
    exit 1
}
# What an earlier build made and this one no longer does (a test program renamed or moved) goes, so
# that nothing that looks for the tree's programs (the valgrind stage) finds and runs it.
ninja -C "$tree" -t cleandead >/dev/null
cmake --build --preset "$preset" -j "$(nproc 2>/dev/null || echo 2)" "$@"
