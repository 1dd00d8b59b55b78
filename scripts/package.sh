#!/usr/bin/env bash
# Builds the Debian package moltrax_<version>_<arch>.deb in the build folder; install it with
#   sudo apt-get install ./build/moltrax_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
builddir=${BUILD_DIR:-build}
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$builddir" --target moltrax moltrax_webengine moltrax_reading moltrax_icons
(cd "$builddir" && cpack -G DEB)
ls "$builddir"/moltrax_*.deb
