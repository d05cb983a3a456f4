#!/usr/bin/env bash
# Builds ruziv into build/ and starts the program on an example case (converted from its JSON
# form into a case file in build/examples/). Without a display, use build/bin/ruziv-cli.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUZIV_TESTS=OFF -DRUZIV_BENCH=OFF >/dev/null
cmake --build build -j2
mkdir -p build/examples
example=build/examples/pond_two_orifices.skd
[ -f "$example" ] || build/bin/ruziv-cli convert examples/pond_two_orifices.json "$example"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: the example is calculated with build/bin/ruziv-cli instead (the program itself" >&2
    echo "runs under Xvfb too: xvfb-run -a build/bin/ruziv $example)." >&2
    exec build/bin/ruziv-cli calc "$example"
fi
exec build/bin/ruziv "$example"
