#!/usr/bin/env bash
# Makes the Debian package build/package/ruziv_<version>_amd64.deb: builds the release tree build/
# (the one scripts/run.sh builds) with Debian's hardening flags from dpkg-buildflags (stack
# protector, _FORTIFY_SOURCE, full RELRO with immediate binding), packs what `cmake --install`
# lays out with CPack, and checks the package with lintian (which must report no error and no
# warning).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# Debian's flags for a package build with all its hardening; -g goes (CPack strips the binaries)
# and the release build's -O3 comes after their -O2. The prefix maps (for reproducible debug
# information, which is stripped here) would name the tree's folder in every compile command, so
# that no two trees could share a compiler cache. CMake does not read CPPFLAGS, so they go with
# the compiler's flags.
eval "$(DEB_BUILD_MAINT_OPTIONS="hardening=+all reproducible=-fixfilepath,-fixdebugpath" \
    DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --export=sh)"
# our private libraries under the architecture's folder: no ldconfig call in the maintainer scripts
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUZIV_TESTS=OFF -DRUZIV_BENCH=OFF \
    -DRUZIV_INSTALL_LIBDIR="lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/ruziv" \
    -DCMAKE_C_FLAGS="$CPPFLAGS $CFLAGS" -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS" \
    -DCMAKE_MODULE_LINKER_FLAGS="$LDFLAGS" "$@" >/dev/null
cmake --build build -j2
rm -f build/package/ruziv_*.deb
(cd build && cpack -G DEB >/dev/null)
deb=$(echo build/package/ruziv_*_amd64.deb)
echo "lintian $deb:"
lintian --info --display-level ">=warning" --fail-on error,warning "$deb"
dpkg-deb -f "$deb" Package Version Depends
echo "$deb ($(du -h "$deb" | cut -f1))"
