#!/usr/bin/env bash
# The real program, started offscreen from the build folder where its reading part sits beside it, paints its window
# and idles without loading that part or anything it links: Tesseract and Leptonica are loaded only when an invoice
# is read.
set -euo pipefail
program=$1
source "$(dirname "$0")/helpers/first-paint-test.sh"
[ -e "$(dirname "$program")/moltrax_reading.so" ] || { echo "no reading part beside $program"; exit 1; }
start_and_paint "$program"
loaded=$(grep -E "moltrax_reading|libtesseract|liblept" /proc/$pid/maps | awk '{print $6}' | sort -u || true)
if [ -n "$loaded" ]; then
    echo "the reading part was loaded at start-up:"
    echo "$loaded"
    exit 1
fi
echo "started, painted and kept running without loading Tesseract or Leptonica"
