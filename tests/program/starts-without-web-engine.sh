#!/usr/bin/env bash
# The real program, copied where its web engine part is not, starts and paints its window; the part is loaded
# only after that paint, and its absence is said on standard error instead of ending the program.
set -euo pipefail
program=$1
scratch=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
cp "$program" "$scratch/moltrax"
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/run QT_QPA_PLATFORM=offscreen
export MOLTRAX_FIRST_PAINT_STAMP=$scratch/painted
"$scratch/moltrax" 2>"$scratch/err" &
pid=$!
for _ in $(seq 300); do
    [ -s "$scratch/painted" ] && grep -q "web engine\|moltrax_webengine.so is missing" "$scratch/err" && break
    kill -0 $pid 2>/dev/null || { echo "the program ended:"; cat "$scratch/err"; exit 1; }
    sleep 0.1
done
[ -s "$scratch/painted" ] || { echo "no first paint"; cat "$scratch/err"; exit 1; }
grep -q "moltrax_webengine.so is missing, so no web page can be shown" "$scratch/err" ||
    { echo "the missing part was not reported:"; cat "$scratch/err"; exit 1; }
sleep 1
kill -0 $pid || { echo "the program ended after its first paint"; cat "$scratch/err"; exit 1; }
echo "started, painted and kept running without its web engine part"
