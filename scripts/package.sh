#!/usr/bin/env bash
# Makes the Debian package build/package/ruziv_<version>_amd64.deb: builds the release tree build/
# (the one scripts/run.sh builds), packs what `cmake --install` lays out with CPack, and checks the
# package with lintian (which must report no error).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUZIV_TESTS=OFF -DRUZIV_BENCH=OFF >/dev/null
cmake --build build -j2
rm -f build/package/ruziv_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(echo build/package/ruziv_*_amd64.deb)
echo "lintian $deb:"
lintian --info --display-level ">=warning" "$deb"
dpkg-deb -f "$deb" Package Version Depends
echo "$deb ($(du -h "$deb" | cut -f1))"
