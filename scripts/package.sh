#!/usr/bin/env bash
# Makes the Debian package: a build of the programs alone (no tests) in build-deb/ with Debian's
# hardening flags, installed under /usr, packed by CPack, then checked with lintian.
#   scripts/package.sh     ->  build-deb/tkv3-80_VERSION-1_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/install-deps.sh --package

export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S "$root" -B "$root/build-deb" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF -DTKV_BENCH=OFF >/dev/null
cmake --build "$root/build-deb"
rm -f "$root"/build-deb/*.deb
(cd "$root/build-deb" && cpack -G DEB)

deb=$(ls "$root"/build-deb/*.deb)
echo "== $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "== lintian"
lintian --info "$deb" || true
