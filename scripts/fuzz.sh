#!/usr/bin/env bash
# Builds the fuzz target with clang and libFuzzer and runs it for the given number of seconds (60 by default).
# New inputs that reach new code collect in build-fuzz/corpus; a crash leaves its input in build-fuzz/crashes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --fuzz
seconds=${1:-60}
builddir=${BUILD_DIR:-build-fuzz}
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-19 \
    -DMOLTRAX_FUZZ=ON ${CMAKE_EXTRA:-}
cmake --build "$builddir" --target fuzz_record_files
mkdir -p "$builddir/corpus" "$builddir/crashes"
"$builddir/fuzz/fuzz_record_files" -max_len=1048576 -timeout=10 -max_total_time="$seconds" -print_final_stats=1 \
    -dict=fuzz/records.dict -artifact_prefix="$builddir/crashes/" "$builddir/corpus" fuzz/corpus
