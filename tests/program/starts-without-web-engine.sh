#!/usr/bin/env bash
# The real program, copied where its web engine part is not, starts, paints its window and keeps running: the part
# is loaded only when a web page is first shown, so nothing of it is looked for at start-up.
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
    [ -s "$scratch/painted" ] && break
    kill -0 $pid 2>/dev/null || { echo "the program ended:"; cat "$scratch/err"; exit 1; }
    sleep 0.1
done
[ -s "$scratch/painted" ] || { echo "no first paint"; cat "$scratch/err"; exit 1; }
sleep 1
kill -0 $pid || { echo "the program ended after its first paint"; cat "$scratch/err"; exit 1; }
if grep -q "web engine\|moltrax_webengine" "$scratch/err"; then
    echo "the web engine part was looked for before any web page was shown:"
    cat "$scratch/err"
    exit 1
fi
echo "started, painted and kept running without loading its web engine part"
