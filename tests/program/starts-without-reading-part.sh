#!/usr/bin/env bash
# The real program, started offscreen from the build folder where its reading part sits beside it, paints its window
# and idles without loading that part or anything it links: Tesseract and Leptonica are loaded only when an invoice
# is read.
set -euo pipefail
program=$1
scratch=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
[ -e "$(dirname "$program")/moltrax_reading.so" ] || { echo "no reading part beside $program"; exit 1; }
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/run QT_QPA_PLATFORM=offscreen
export MOLTRAX_FIRST_PAINT_STAMP=$scratch/painted
"$program" 2>"$scratch/err" &
pid=$!
for _ in $(seq 300); do
    [ -s "$scratch/painted" ] && break
    kill -0 $pid 2>/dev/null || { echo "the program ended:"; cat "$scratch/err"; exit 1; }
    sleep 0.1
done
[ -s "$scratch/painted" ] || { echo "no first paint"; cat "$scratch/err"; exit 1; }
sleep 1
kill -0 $pid || { echo "the program ended after its first paint"; cat "$scratch/err"; exit 1; }
loaded=$(grep -E "moltrax_reading|libtesseract|liblept" /proc/$pid/maps | awk '{print $6}' | sort -u || true)
if [ -n "$loaded" ]; then
    echo "the reading part was loaded at start-up:"
    echo "$loaded"
    exit 1
fi
echo "started, painted and kept running without loading Tesseract or Leptonica"
