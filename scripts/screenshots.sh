#!/usr/bin/env bash
# Makes the README's screenshots in docs/: the program's windows with a small sample project, under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
builddir=${BUILD_DIR:-build}
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$builddir" --target moltrax_screenshots
xvfb-run -a -s "-screen 0 1600x1000x24" "$builddir/tests/moltrax_screenshots" docs
