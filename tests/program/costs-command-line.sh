#!/usr/bin/env bash
# --costs tells what each motorcycle has cost, --costs-csv lists every cost and --handover writes what a buyer
# gets, all without a window: 0 on success, 1 with a message when a file cannot be read or written or the bike is unknown, 2 for a bad option.
set -uo pipefail
source "$(dirname "$0")/helpers/command-line-test.sh"
printf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",1,0,0,0,0,"4,900","2026-01-10","","","Joe",""\r\n' >"$folder/king.mrs"
printf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",1,0,0,0,0,"5,900","2025-03-10","","","Joe",""\r\n' >"$folder/king-2025.mrs"
crlf 'service_file,kind,description,amount,currency' 'king.mrs,parts,Oil,45.99,USD' 'king.mrs,labour,,90.00,USD' \
    'king-2025.mrs,tax,,10.00,USD' 'gone.mrs,tax,,1.00,USD' >"$folder/servicecosts.csv"
crlf 'id,vin,year,make,model,date,category,description,amount,currency,odometer,distance_unit,repeat_months' \
    '1,,1999,Honda,Shadow,2026-02-01,insurance,Full cover,480.00,USD,6000,mi,12' >"$folder/expenses.csv"
crlf 'vin,year,make,model,bought_on,bought_for,sold_on,sold_for,currency' \
    '1HD1,2004,Harley-Davidson,Road King,2025-12-01,14000.00,,,USD' >"$folder/ownership.csv"

run 0 --costs --year 2026
grep -q "^2004 Harley-Davidson Road King, 2026$" "$scratch/out" || say "no block for the Road King: $(cat "$scratch/out")"
grep -Eq "^  Total +135.99 USD$" "$scratch/out" || say "the 2026 total is not 135.99: $(cat "$scratch/out")"
grep -Eq "^  Insurance +480.00 USD$" "$scratch/out" || say "the Shadow's insurance is missing: $(cat "$scratch/out")"
grep -q "left out the costs of gone.mrs: no service file of that name is in the folder" <<<"$err" ||
    say "the costs of a missing service file are not named: $err"
run 0 --costs --vin 1hd1
grep -Eq "^  Total +145.99 USD$" "$scratch/out" || say "the all-time total is not 145.99: $(cat "$scratch/out")"
grep -q Shadow "$scratch/out" && say "--vin kept another motorcycle"

run 0 --costs-csv costs.csv
expected=$(
    printf 'motorcycle,date,odometer,source,category,description,amount,currency,record\r\n'
    printf '2004 Harley-Davidson Road King,2025-03-10,5900,service,tax,,10.00,USD,king-2025.mrs\r\n'
    printf '2004 Harley-Davidson Road King,2026-01-10,4900,service,parts,Oil,45.99,USD,king.mrs\r\n'
    printf '2004 Harley-Davidson Road King,2026-01-10,4900,service,labour,,90.00,USD,king.mrs\r\n'
    printf '1999 Honda Shadow,2026-02-01,6000,expense,insurance,Full cover,480.00,USD,1\r\n'
    echo x
)
[ "$(cat "$scratch/costs.csv"; echo x)" == "$expected" ] || say "costs.csv differs: $(cat -A "$scratch/costs.csv")"

# What a buyer gets: the history, the services, fill-ups and costs of that motorcycle alone, in a zip archive that
# the archive tools read.
mkdir -p "$folder/receipts"
printf '%%PDF-1.4\n%%fake invoice\n' >"$folder/receipts/2026-01-10 king.mrs.pdf"
crlf 'file,sha256,kind,record,vin,year,make,model,added_on,original_name' \
    "2026-01-10 king.mrs.pdf,$(printf 'a%.0s' $(seq 64)),service,king.mrs,,,,,2026-12-01,invoice.pdf" >"$folder/receipts.csv"
run 0 --handover handover.zip --vin 1hd1
unzip -tq "$scratch/handover.zip" >/dev/null || say "the handover archive does not test sound: $(unzip -t "$scratch/handover.zip")"
[ "$(unzip -Z1 "$scratch/handover.zip" | tr '\n' ' ')" == \
    "service-history.pdf services.csv fuel.csv costs.csv receipts/2026-01-10 king.mrs.pdf " ] ||
    say "the handover archive holds: $(unzip -Z1 "$scratch/handover.zip")"
unzip -p "$scratch/handover.zip" service-history.pdf | pdftotext - - | grep -q "Road King" ||
    say "the archive's history does not name the Road King"
unzip -p "$scratch/handover.zip" costs.csv | grep -q Shadow && say "the archive's costs hold another motorcycle"
unzip -p "$scratch/handover.zip" costs.csv | grep -q "king.mrs" || say "the archive's costs lack the Road King's"
run 1 --handover handover.zip --vin NOSUCHVIN
run 2 --handover

run 1 --costs --vin NOSUCHVIN
run 1 --costs-csv missing/costs.csv
cp "$folder/expenses.csv" "$scratch/expenses.csv"
printf 'not,an,expenses,file\r\n' >"$folder/expenses.csv"
run 1 --costs
grep -q "the expenses .*expenses.csv could not be read: not an expenses file: it has no id column" <<<"$err" ||
    say "a damaged expenses file is not named: $err"
cp "$scratch/expenses.csv" "$folder/expenses.csv"
run 2 --year 2026
run 2 --costs --year 26
run 2 --costs --year 0000
run 2 --costs-csv x.csv --year 2026
run 2 --costs --costs-csv -
run 2 --costs --due
run 2 --costs-csv
exit $fail
