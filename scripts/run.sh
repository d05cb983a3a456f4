#!/usr/bin/env bash
# Builds ruziv into build/ and calculates an example case with the command-line tool.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUZIV_TESTS=OFF -DRUZIV_BENCH=OFF >/dev/null
cmake --build build -j2
build/bin/ruziv-cli calc examples/pond_two_orifices.skd
