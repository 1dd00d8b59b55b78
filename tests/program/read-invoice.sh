#!/usr/bin/env bash
# moltrax --read-invoice as a script uses it: an invoice drawn here is read on this machine and its fields come out
# as one JSON object with the issue's keys; what cannot be read ends with status 1 and says why.
set -euo pipefail
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/run LC_ALL=C.UTF-8 LANG=C.UTF-8
fail=0

# A small shop's typed bill, as a scan at 300 dpi would give it.
convert -size 2550x3300 xc:white -font Liberation-Sans \
    -pointsize 64 -annotate +200+300 "Joe's Cycle Shop" \
    -pointsize 40 -annotate +200+420 "123 Main Street, Springfield" \
    -annotate +200+500 "Phone (555) 123-4567" \
    -annotate +200+640 "Invoice 10234     Date: 03/14/2026" \
    -annotate +200+740 "VIN: JH2SC5904BK300512     Mileage in: 12,345" \
    -annotate +200+900 "Oil and filter change          45.00" \
    -annotate +200+980 "Labour 1.5 hours               90.00" \
    -annotate +200+1120 "Subtotal 135.00" \
    -annotate +200+1200 "Tax 10.80" \
    -annotate +200+1280 "Total 145.80" \
    "$scratch/invoice.png"

"$program" --read-invoice "$scratch/invoice.png" --today 2026-06-01 >"$scratch/out" 2>"$scratch/err" ||
    { echo "the invoice was not read: $(cat "$scratch/err")"; exit 1; }
python3 - "$scratch/out" <<'PY' || fail=1
import json, sys
text = open(sys.argv[1]).read()
assert text.count("\n") == 1, f"not one line: {text!r}"
fields = json.loads(text)
keys = ["shop", "address", "phone", "fax", "date", "vin", "plate", "year", "make", "model", "odometer", "jobs",
        "lines", "tax", "total"]
assert list(fields) == keys, f"keys {list(fields)}"
expected = {"shop": "Joe's Cycle Shop", "phone": "(555) 123-4567", "date": "2026-03-14",
            "vin": "JH2SC5904BK300512", "odometer": 12345, "tax": "10.80", "total": "145.80"}
wrong = []
for key, value in expected.items():
    field = fields[key]
    if not isinstance(field, dict) or field.get("value") != value:
        wrong.append(f"{key}: {field!r}, expected {value!r}")
        continue
    x, y, w, h = field["box"]
    if not (0 <= x < 2550 and 0 <= y < 3300 and w > 0 and h > 0) or not 0 <= field["confidence"] <= 100:
        wrong.append(f"{key}: box {field['box']} or confidence {field['confidence']} off the page")
if "oil change" not in fields["jobs"]:
    wrong.append(f"jobs: {fields['jobs']}")
if wrong:
    print("read wrong:\n  " + "\n  ".join(wrong))
    sys.exit(1)
PY

# What is not an invoice: status 1 and a sentence naming the file, nothing on standard output.
echo "Oil change at 12,000 miles" >"$scratch/notes.txt"
for file in notes.txt missing.jpg; do
    status=0
    "$program" --read-invoice "$scratch/$file" >"$scratch/out" 2>"$scratch/err" || status=$?
    [ $status -eq 1 ] || { echo "$file: status $status, expected 1"; fail=1; }
    [ ! -s "$scratch/out" ] || { echo "$file: wrote $(cat "$scratch/out")"; fail=1; }
    grep -q "^moltrax: $file could not be read: " "$scratch/err" || { echo "$file: said $(cat "$scratch/err")"; fail=1; }
done
status=0
"$program" --read-invoice 2>/dev/null || status=$?
[ $status -eq 2 ] || { echo "--read-invoice without a file: status $status, expected 2"; fail=1; }
help=$("$program" --help)
grep -q -- "--read-invoice <FILE>" <<<"$help" || { echo "--help does not list --read-invoice"; fail=1; }

[ $fail -eq 0 ] && echo "the invoice's fields came out as JSON, and what is no invoice was refused"
exit $fail
