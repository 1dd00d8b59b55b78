#!/usr/bin/env bash
# --parts tells what each motorcycle's tyres and other wearing parts have done and have left, --parts-csv lists
# them for a spreadsheet, and the due list counts them: 0 on success, 1 with a message when a file cannot be read
# or written or the bike has no parts, 2 for a bad option.
set -uo pipefail
source "$(dirname "$0")/helpers/command-line-test.sh"
printf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",1,0,0,0,0,"10,000","2025-01-01","","","Joe",""\r\n' >"$folder/a.mrs"
printf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",1,0,0,0,0,"15,200","2025-07-01","","","Joe",""\r\n' >"$folder/b.mrs"
crlf 'record,part,vin,year,make,model,kind,name,date_code,date,odometer,distance_unit,reason,depth,depth_unit,life_distance,life_distance_unit,life_months,min_tread,min_tread_unit,expense,notes' \
    'part,1,1HD1,2004,Harley-Davidson,Road King,rear_tyre,Pilot Road 4,,,,,,,,,,,,,,' \
    'fit,1,,,,,,,,2024-06-01,6000,mi,,,,,,,,,,' \
    'off,1,,,,,,,,2025-01-01,10000,mi,worn,,,,,,,,,' \
    'part,2,1HD1,2004,Harley-Davidson,Road King,rear_tyre,Michelin Road 6,2324,,,,,,,,,,,,,' \
    'fit,2,,,,,,,,2025-01-01,10000,mi,,,,,,,,,,' \
    'part,3,,1999,Honda,Shadow,=chain,"DID, 525",,,,,,,,,,,,,,' \
    'fit,3,,,,,,,,2025-01-01,5000,mi,,,,,,,,,,' \
    'fit,9,,,,,,,,2025-01-01,5000,mi,,,,,,,,,,' >"$folder/parts.csv"

run 0 --parts --today 2025-07-10
grep -q "^2004 Harley-Davidson Road King$" "$scratch/out" || say "no block for the Road King: $(cat "$scratch/out")"
grep -Eq "^  due soon +Rear tyre: Michelin Road 6 +2025-01-01 +5200 " "$scratch/out" ||
    say "the fitted tyre is not due soon at 5200 mi: $(cat "$scratch/out")"
grep -Eq "^  Rear tyre: Pilot Road 4 +4000 +214 +2025-01-01 +worn$" "$scratch/out" ||
    say "the worn tyre taken off is not listed with what it did: $(cat "$scratch/out")"
grep -q "left out of the parts: parts.csv line 9: No part has the id \"9\"." <<<"$err" ||
    say "the row that cannot be read is not said: $err"
run 0 --parts --vin 1hd1 --today 2025-07-10
grep -q Shadow "$scratch/out" && say "--vin kept another motorcycle"

run 0 --parts-csv parts.csv --today 2025-07-10
expected=$(
    printf 'motorcycle,vin,kind,part,on_bike,fitted,removed,removal_reason,distance,distance_unit,distance_estimated,age_days,date_code,date_code_age_days,expected_distance,expected_distance_rule,expected_months,expected_months_rule,tread_mm_per_1000,tread_distance_at_minimum,life_used_percent,life_used_by,due_odometer,age_limit_date,estimated_date,state\r\n'
    printf '2004 Harley-Davidson Road King,1HD1,rear_tyre,Pilot Road 4,no,2024-06-01,2025-01-01,worn,4000,mi,no,214,,,5592,default,60,default,,,72,distance,,,,\r\n'
    printf '2004 Harley-Davidson Road King,1HD1,rear_tyre,Michelin Road 6,yes,2025-01-01,,,5200,mi,no,190,2324,402,5592,default,60,default,,,93,distance,15592,2029-06-03,2025-07-18,due soon\r\n'
    printf "1999 Honda Shadow,,'=chain,\"DID, 525\",yes,2025-01-01,,,0,mi,no,190,,,,,,,,,,,,,,later\r\n"
    echo x
)
[ "$(cat "$scratch/parts.csv"; echo x)" == "$expected" ] || say "parts.csv differs: $(cat -A "$scratch/parts.csv")"

# The fitted parts join the due list, its CSV and its calendar.
run 0 --due-csv due.csv --today 2025-07-10
grep -q "^2004 Harley-Davidson Road King,Rear tyre: Michelin Road 6,Replace,2025-01-01,10000,15593,2029-06-03,2025-07-18,due soon" "$scratch/due.csv" ||
    say "the tyre is not in the due list: $(grep -a Michelin "$scratch/due.csv")"
run 0 --due-ics due.ics --today 2025-07-10
grep -q "^SUMMARY:Rear tyre: Michelin Road 6 (2004 Harley-Davidson Road King)" "$scratch/due.ics" ||
    say "the tyre is not in the calendar"

run 1 --parts --vin NOSUCHVIN
grep -q "no motorcycle in .* has the VIN 'NOSUCHVIN'" <<<"$err" || say "an unknown VIN is not said: $err"
printf '"12 Main St","2019","Suzuki","SV650","JS1VP","BIKE 2",1,0,0,0,0,"100","2025-01-01","","","Joe",""\r\n' >"$folder/sv.mrs"
run 0 --parts --vin JS1VP
grep -q "^No parts are recorded yet.$" "$scratch/out" || say "a motorcycle without parts is not said: $(cat "$scratch/out")"
run 1 --parts-csv missing/parts.csv
printf 'not,a,parts,file\r\n' >"$folder/parts.csv"
run 1 --parts
grep -q "the parts file .*parts.csv could not be read: not a parts file: it has no record column" <<<"$err" ||
    say "a damaged parts file is not named: $err"
run 2 --parts --parts-csv -
run 2 --parts --due
run 2 --parts-csv
run 2 --parts --today 2025-13-01
run 2 --parts --year 2025
exit $fail
