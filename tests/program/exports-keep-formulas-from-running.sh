#!/usr/bin/env bash
# --history-csv, --due-csv and --fuel-csv are opened in spreadsheets: a typed text that starts like a formula
# comes out with a leading ', while numbers stay as they are and our own files keep the text exactly as typed.
set -uo pipefail
source "$(dirname "$0")/helpers/command-line-test.sh"
make='=HYPERLINK("http://evil.invalid","Road")'
model="+cmd|' /C calc'!A0"
quoted() { printf '"%s"' "${1//\"/\"\"}"; }
printf '"12 Main St","",%s,%s,"1HD1","@plate",1,0,0,0,0,"4,900","2026-01-10","","-5","Joe","=1+2"\r\n' \
    "$(quoted "$make")" "$(quoted "$model")" >"$folder/king.mrs"
printf 'vin,year,make,model,item,kind,on,every_miles,every_months,action,done_date,done_miles\r\n' >"$folder/maintenance-plan.csv"
printf '1HD1,,%s,%s,-Chain lube,item,yes,500,,@Lubricate,,\r\n' "$(quoted "$make")" "$(quoted "$model")" >>"$folder/maintenance-plan.csv"
cp "$folder/maintenance-plan.csv" "$scratch/plan-before.csv"
printf 'Date,Odometer,Gallons,Total Cost\n2026-02-01,5000,4.0,14.00\n2026-02-10,5100,2.0,7.00\n' >"$scratch/tracker.csv"

# One column of the CSV file's rows, one line each.
column() { /usr/bin/python3 -c 'import csv, sys
for row in csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")): print(row[sys.argv[2]])' "$@"; }
expect_column() { # file, column, expected values...
    local file=$1 name=$2
    shift 2
    local got
    got=$(column "$scratch/$file" "$name")
    [ "$got" == "$(printf '%s\n' "$@")" ] || say "$file's $name: $(cat -A <<<"$got")"
}

run 0 --history-csv history.csv
expect_column history.csv Motorcycle "'$make $model"
expect_column history.csv Make "'$make"
expect_column history.csv Model "'$model"
expect_column history.csv 'Licence plate' "'@plate"
expect_column history.csv Phone "'-5"
expect_column history.csv Notes "'=1+2"
expect_column history.csv Odometer "4,900"
expect_column history.csv Date "2026-01-10"

run 0 --due-csv due.csv --today 2026-03-01
/usr/bin/python3 -c 'import csv, sys
rows = [r for r in csv.DictReader(open(sys.argv[1], newline="", encoding="utf-8")) if r["item"] == "'"'"'-Chain lube"]
sys.exit(0 if len(rows) == 1 and rows[0]["action"] == "'"'"'@Lubricate" and rows[0]["due_miles"] == "5400" else 1)' \
    "$scratch/due.csv" || say "the rider's own item is not neutralised: $(grep -a Chain "$scratch/due.csv")"
[ "$(column "$scratch/due.csv" motorcycle | sort -u)" == "'$make $model" ] ||
    say "due.csv names the motorcycle as: $(column "$scratch/due.csv" motorcycle | sort -u)"
cmp -s "$folder/maintenance-plan.csv" "$scratch/plan-before.csv" || say "the plan was changed"

run 0 --import-fuel tracker.csv --vin 1HD1
run 0 --fuel-csv fuel.csv
expect_column fuel.csv motorcycle "'$make $model" "'$make $model"
expect_column fuel.csv odometer 5000 5100
expect_column fuel.csv total_cost 14 7
# The log is ours: it keeps the motorcycle as its service file spells it.
[ "$(column "$folder/fuellog.csv" make)" == "$(printf '%s\n' "$make" "$make")" ] ||
    say "the fuel log does not keep the make as typed: $(cat "$folder/fuellog.csv")"
exit $fail
