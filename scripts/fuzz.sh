#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for its share of the given number of seconds (60
# by default). New inputs that reach new code collect in build-fuzz/corpus/<target>; a crash leaves its input in
# build-fuzz/crashes/<target>.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --fuzz
seconds=${1:-60}
builddir=${BUILD_DIR:-build-fuzz}
# Each target's seeds are in fuzz/corpus/<target>, its dictionary in fuzz/<target>.dict.
targets=(record_files service_readings fuel_import plan_files fuel_files parts_file import_formats invoice_fields)
share=$((seconds / ${#targets[@]}))
((share > 0)) || share=1
cmake -S . -B "$builddir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-19 \
    -DMOLTRAX_FUZZ=ON ${CMAKE_EXTRA:-}
cmake --build "$builddir" --target "${targets[@]/#/fuzz_}"
for target in "${targets[@]}"; do
    echo "=== fuzz_$target for $share s"
    mkdir -p "$builddir/corpus/$target" "$builddir/crashes/$target"
    "$builddir/fuzz/fuzz_$target" -max_len=1048576 -timeout=10 -max_total_time="$share" -print_final_stats=1 \
        -dict="fuzz/$target.dict" -artifact_prefix="$builddir/crashes/$target/" "$builddir/corpus/$target" \
        "fuzz/corpus/$target"
done
