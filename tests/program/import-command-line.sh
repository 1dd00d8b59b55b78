#!/usr/bin/env bash
# --import brings in another tracker's whole history: a dry run that writes nothing, the vehicle chosen from a file
# of two, a service file and an expense written beside the fuel log, nothing added twice, and --undo-import taking
# back exactly what was added: 0 on success, 1 with a message, 2 for a bad option.
set -uo pipefail
source "$(dirname "$0")/helpers/command-line-test.sh"
printf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",1,0,0,0,0,"4,900","2026-01-10","","","Joe",""\r\n' >"$folder/king.mrs"
# The Fuelly app's export of two vehicles: fill-ups and a service in one file, total costs with currency signs.
cat >"$scratch/fuelly.csv" <<'CSV'
Vehicle Name,Type,Date,Odometer,Volume,Filled Up,Price Per Unit,Total Cost,Services,Notes
King,Fill-Up,2026-02-01,5000,4.0,Full,3.50,$14.00,,
King,Fill-Up,2026-02-10,5100,2.0,Partial,3.50,$7.00,,
King,Service,2026-02-12,5150,,,,$120.00,Oil change,Dealer
Civic,Fill-Up,2026-02-03,20000,10.0,Full,3.00,$30.00,,
CSV

before=$(ls "$folder" | sort)
run 0 --import fuelly.csv --vin 1hd1 --from-vehicle King --dry-run
grep -q "Format: Fuelly app (aCar) export." "$scratch/out" || say "the dry run does not name the format: $(cat "$scratch/out")"
grep -q '"Civic" (1 fill-up, 0 services, 0 expenses): skipped.' "$scratch/out" || say "the other vehicle is not skipped: $(cat "$scratch/out")"
grep -q "Fill-ups: 2 to add, 0 already there." "$scratch/out" || say "the dry run does not count the fill-ups: $(cat "$scratch/out")"
[ "$(ls "$folder" | sort)" == "$before" ] || say "the dry run wrote: $(ls "$folder")"

run 1 --import fuelly.csv --vin 1hd1
grep -q "holds several vehicles, 'King' (3 rows), 'Civic' (1 row): choose one with --from-vehicle NAME" <<<"$err" ||
    say "two vehicles are not named: $err"
run 1 --import fuelly.csv --vin 1hd1 --from-vehicle Nobody

run 0 --import fuelly.csv --vin 1hd1 --from-vehicle King
grep -q "Added to 2004 Harley-Davidson Road King: 2 fill-ups, 1 service, 0 expenses." "$scratch/out" ||
    say "the import does not say what it added: $(cat "$scratch/out")"
[ -f "$folder/Road King 2026-02-12.mrs" ] || say "no service file after the model and the date: $(ls "$folder")"
grep -q '"Oil change' "$folder/Road King 2026-02-12.mrs" || say "the service's description is not in its notes"
grep -q "Road King 2026-02-12.mrs,other,Oil change,120.00" "$folder/servicecosts.csv" || say "the service's cost is missing"
grep -q 20000 "$folder/fuellog.csv" && say "the skipped vehicle's fill-up was added"
run 0 --import fuelly.csv --vin 1hd1 --from-vehicle King
grep -q ": 0 fill-ups, 0 services, 0 expenses. Already there, skipped: 3." "$scratch/out" || say "a second import added again: $(cat "$scratch/out")"

run 0 --undo-import
grep -q "removed 2 fill-ups, 1 service, 0 expenses" "$scratch/out" || say "undo does not say what it removed: $(cat "$scratch/out")"
[ -f "$folder/Road King 2026-02-12.mrs" ] && say "undo left the service file"
grep -q 5100 "$folder/fuellog.csv" && say "undo left a fill-up"
run 1 --undo-import

# A file nobody knows is refused until its columns are mapped once; then files with its header are read by that.
printf 'Wann;Stand;Liter;Euro\n01.03.2026;6000;10,5;18,90\n15.03.2026;6200;11;19,80\n' >"$scratch/own.csv"
run 1 --import own.csv --vin 1hd1
grep -q "The file has no date column (date or fuelup_date). Map its columns once" <<<"$err" || say "an unknown file is not sent to the mapping: $err"
printf 'header,columns,kind,separator,decimal_mark,date_order,distance_unit,quantity_unit\r\n' >"$folder/importmappings.csv"
printf '"Wann,Stand,Liter,Euro",date;odometer;quantity;total_cost,fillup,;,",",day-first,km,L\r\n' >>"$folder/importmappings.csv"
run 0 --import own.csv --vin 1hd1
grep -q "Added to 2004 Harley-Davidson Road King: 2 fill-ups" "$scratch/out" || say "the remembered mapping was not used: $(cat "$scratch/out") $err"
# Kilometres and litres, as the mapping says, converted into the Road King's miles and US gallons.
grep -q "2026-03-15,3852.501[0-9]*,mi,2.905[0-9]*,US gal,19.8," "$folder/fuellog.csv" ||
    say "the mapped fill-up is not as the mapping says: $(cat "$folder/fuellog.csv")"

run 2 --import fuelly.csv
run 2 --dry-run --fuel-csv x.csv
run 2 --undo-import --import fuelly.csv --vin 1hd1
exit $fail
