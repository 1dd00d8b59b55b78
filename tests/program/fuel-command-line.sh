#!/usr/bin/env bash
# --import-fuel adds another tracker's fill-ups to a motorcycle's fuel log and --fuel-csv writes the log out, both
# without a window: 0 on success, 1 with a message when a file cannot be read or written or the bike is unknown,
# 2 for a bad option.
set -uo pipefail
source "$(dirname "$0")/helpers/command-line-test.sh"
printf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",1,0,0,0,0,"4,900","2026-01-10","","","Joe",""\r\n' >"$folder/king.mrs"
printf '"","1999","Honda","Shadow","","",1,0,0,0,0,"500","2026-01-10","","","Joe",""\r\n' >"$folder/shadow.mrs"
# Another tracker's export: a partial fill-up between two full ones, one row it cannot read.
cat >"$scratch/tracker.csv" <<'CSV'
Date,Odometer,Gallons,Total Cost,Partial_Fuelup,Notes
2026-02-01,1000,4.0,14.00,0,first
2026-02-10,1100,2.0,7.00,1,
2026-02-20,1200,2.0,7.00,0,"a, b"
2026-02-25,abc,2.0,7.00,0,
CSV

run 0 --import-fuel tracker.csv --vin 1hd1
grep -q "Added to 2004 Harley-Davidson Road King: 3 fill-ups, 0 services, 0 expenses. Already there, skipped: 0. Rows that could not be read: 1." "$scratch/out" ||
    say "the import does not say what it added: $(cat "$scratch/out")"
grep -q "tracker.csv, line 5: " <<<"$err" || say "the unreadable row is not named by its line: $err"
[ "$(grep -c $',tracker.csv\r$' "$folder/fuellog.csv")" -eq 3 ] || say "the imported fill-ups do not name their file"
run 0 --import-fuel tracker.csv --vin 1HD1
grep -q ": 0 fill-ups, 0 services, 0 expenses. Already there, skipped: 3." "$scratch/out" || say "a second import added again: $(cat "$scratch/out")"

run 0 --fuel-csv fuel.csv
expected=$(
    printf 'motorcycle,date,odometer,distance_unit,quantity,quantity_unit,total_cost,full,missed,economy,economy_unit,implausible\r\n'
    printf '2004 Harley-Davidson Road King,2026-02-01,1000,mi,4,US gal,14,yes,no,,US mpg,no\r\n'
    printf '2004 Harley-Davidson Road King,2026-02-10,1100,mi,2,US gal,7,no,no,,US mpg,no\r\n'
    printf '2004 Harley-Davidson Road King,2026-02-20,1200,mi,2,US gal,7,yes,no,50.00,US mpg,no\r\n'
    echo x
)
[ "$(cat "$scratch/fuel.csv"; echo x)" == "$expected" ] || say "fuel.csv differs: $(cat -A "$scratch/fuel.csv")"

run 0 --import-fuel tracker.csv --bike "1999  honda SHADOW"
run 0 --fuel-csv - --vin 1hd1
grep -q Shadow "$scratch/out" && say "--vin kept another motorcycle"

# Beside the Road King with a VIN, one without: --bike names that one, as it is for bikes without a VIN.
printf '"12 Main St","2004","Harley-Davidson","Road King","","",1,0,0,0,0,"900","2026-01-10","","","Joe",""\r\n' >"$folder/king-novin.mrs"
run 0 --import-fuel tracker.csv --bike "2004 Harley-Davidson Road King"
[ "$(grep -c '^,2004,Harley-Davidson,Road King,' "$folder/fuellog.csv")" -eq 3 ] ||
    say "--bike did not add to the Road King without a VIN: $(cat "$scratch/out")"
for vin in SMT1 SMT2; do
    printf '"","2010","Triumph","Bonneville","%s","",1,0,0,0,0,"900","2026-01-10","","","Joe",""\r\n' $vin >"$folder/$vin.mrs"
done

cp "$folder/fuellog.csv" "$scratch/before.csv"
run 1 --import-fuel tracker.csv --bike "2010 Triumph Bonneville"
grep -q "2 motorcycles in .* are named '2010 Triumph Bonneville', with the VINs SMT1, SMT2" <<<"$err" ||
    say "two bikes of one name are not both named: $err"
run 1 --import-fuel missing.csv --vin 1hd1
run 1 --import-fuel tracker.csv --vin NOSUCHVIN
run 1 --import-fuel tracker.csv --bike "2000 Nobody Nothing"
run 1 --fuel-csv missing/fuel.csv
cmp -s "$folder/fuellog.csv" "$scratch/before.csv" || say "a failed command changed the fuel log"
run 2 --import-fuel tracker.csv
run 2 --import-fuel tracker.csv --vin 1hd1 --bike "1999 Honda Shadow"
run 2 --bike "1999 Honda Shadow" --fuel-csv x.csv
run 2 --fuel-csv x.csv --due

# Two imports at once, as two terminals or a script and a timer start them: each waits its turn for the log, and
# neither's fill-ups are lost.
printf 'Date,Odometer,Gallons,Total Cost,Partial_Fuelup\n2026-03-01,1300,4.0,14.00,0\n' >"$scratch/march.csv"
printf 'Date,Odometer,Gallons,Total Cost,Partial_Fuelup\n2026-04-01,1400,4.0,14.00,0\n' >"$scratch/april.csv"
for round in $(seq 50); do
    cp "$scratch/before.csv" "$folder/fuellog.csv"
    (cd "$scratch" && timeout 60 "$program" --import-fuel march.csv --vin 1hd1 >"$scratch/march.out" 2>&1) &
    first=$!
    (cd "$scratch" && timeout 60 "$program" --import-fuel april.csv --vin 1hd1 >"$scratch/april.out" 2>&1) &
    second=$!
    wait $first || say "round $round: the first import failed: $(cat "$scratch/march.out")"
    wait $second || say "round $round: the second import failed: $(cat "$scratch/april.out")"
    for day in 2026-03-01 2026-04-01; do
        grep -q "$day" "$folder/fuellog.csv" || say "round $round: the fill-up of $day was lost"
    done
    [ $fail -eq 0 ] || break
done
exit $fail
