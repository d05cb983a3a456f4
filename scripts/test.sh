#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-test/ and runs it with ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUZIV_SANITIZE=ON -DRUZIV_BENCH=OFF >/dev/null
cmake --build build-test -j2
cd build-test
ctest --output-on-failure -j2
