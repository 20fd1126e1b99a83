#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need and the machine lacks.
# Usage: scripts/setup-deps.sh [extra package ...]
set -euo pipefail

packages=(cmake ninja-build g++ make libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev nlohmann-json3-dev
          libcsv-dev iverilog "$@")
missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        sudo_cmd=(sudo)
    else
        echo "setup: cannot install ${missing[*]}: not root and no sudo; install them and run again" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo_cmd[@]}" apt-get update -qq && \
       "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >/tmp/scrivix-apt.log 2>&1; then
    echo "setup: apt-get could not install ${missing[*]} (see /tmp/scrivix-apt.log)" >&2
    tail -n 20 /tmp/scrivix-apt.log >&2
    exit 1
fi
