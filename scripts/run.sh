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
    echo "No display: run the calculation with build/bin/ruziv-cli (e.g. build/bin/ruziv-cli convert," >&2
    echo "calc, report), or start the program under Xvfb: xvfb-run -a build/bin/ruziv $example" >&2
    exit 0
fi
exec build/bin/ruziv "$example"
