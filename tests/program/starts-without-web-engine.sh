#!/usr/bin/env bash
# The real program, copied where its web engine part is not, starts, paints its window and keeps running: the part
# is loaded only when a web page is first shown, so nothing of it is looked for at start-up.
set -euo pipefail
program=$1
source "$(dirname "$0")/helpers/first-paint-test.sh"
cp "$program" "$scratch/moltrax"
start_and_paint "$scratch/moltrax"
if grep -q "web engine\|moltrax_webengine" "$scratch/err"; then
    echo "the web engine part was looked for before any web page was shown:"
    cat "$scratch/err"
    exit 1
fi
echo "started, painted and kept running without loading its web engine part"
