#!/usr/bin/env bash
# --due, --due-csv and --due-ics write what maintenance is due from the Moltrax folder and end: no display, no
# window; 0 on success, 1 with a message when a file cannot be written or the VIN is unknown, 2 for a bad option.
set -uo pipefail
source "$(dirname "$0")/helpers/command-line-test.sh"
# A Road King with an oil change at 4,900 miles and a regular service at 9,800, as the service manager saves them.
crlf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",1,0,0,0,0,"4,900","2026-01-10","","","Joe'"'"'s",""' >"$folder/first.mrs"
crlf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",0,0,0,0,1,"9,800","2026-09-10","","","Joe'"'"'s",""' >"$folder/second.mrs"

run 0 --due --today 2026-12-16
grep -q "2004 Harley-Davidson Road King" "$scratch/out" || say "--due does not name the motorcycle: $(cat "$scratch/out")"
grep -q "Engine Oil" "$scratch/out" || say "--due does not list the engine oil: $(cat "$scratch/out")"

run 0 --due-csv due.csv --today 2026-12-16 --vin 1hd1
head -c 200 "$scratch/due.csv" | head -1 | od -c | grep -q '\\r  \\n' || say "due.csv rows do not end in CR LF"
[ "$(head -1 "$scratch/due.csv")" == $'motorcycle,item,action,last_done_date,last_done_miles,due_miles,due_date,estimated_date,state\r' ] ||
    say "due.csv has another header: $(head -1 "$scratch/due.csv")"
grep -q '^2004 Harley-Davidson Road King,Engine Oil,' "$scratch/due.csv" || say "due.csv lacks the engine oil"

run 0 --due-ics - --today 2026-12-16
grep -q "^BEGIN:VCALENDAR" "$scratch/out" || say "--due-ics - did not write the calendar to standard output"
/usr/bin/python3 -c 'import sys, icalendar; icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())' \
    "$scratch/out" || say "the calendar does not read back"

# On the last day a calendar can hold, the events that would end after it are left out, and said to be.
run 0 --due-ics - --today 9999-12-31
grep -q "DTEND;VALUE=DATE:100000101" "$scratch/out" && say "the calendar ends an event on a day no calendar reads"
grep -q "the calendar leaves out Wheel Spokes (2004 Harley-Davidson Road King): its day, 9999-12-31" <<<"$err" ||
    say "no word of the events left out of the calendar: $err"

# What the plan and the service files leave out is said on standard error by every due command.
crlf "vin,year,make,model,item,kind,on,every_miles,every_months,action,done_date,done_miles" \
    "1HD1,2004,Harley-Davidson,Road King,Engine Oil,item,yes,0,,,," \
    "1HD1,2004,Harley-Davidson,Road King,Battery,done,,,,,2062-12-01,9800" >"$folder/maintenance-plan.csv"
crlf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",0,0,0,0,0,"lots","2026-11-10","","","Joe",""' >"$folder/third.mrs"
for options in "--due" "--due-csv due.csv" "--due-ics due.ics"; do
    run 0 $options --today 2026-12-16
    [ "$err" == "moltrax: left out of what is due:
  maintenance-plan.csv line 2: every_miles is not a number of miles from 1 to 1000000: 0
  maintenance-plan.csv line 3: done_date is after today: 2062-12-01
  third.mrs: its odometer reading \"lots\" cannot be read" ] || say "moltrax $options does not list what it leaves out: $err"
done
rm "$folder/maintenance-plan.csv" "$folder/third.mrs"

run 1 --due --vin NOSUCHVIN
grep -q "no service file in .* has the VIN 'NOSUCHVIN'" <<<"$err" || say "no clear message for an unknown VIN: $err"
run 1 --due-csv missing/due.csv
grep -q "could not be written to missing/due.csv" <<<"$err" || say "no clear message for an unwritable file: $err"
[ -e "$scratch/missing" ] && say "a folder was made for the unwritable file"
run 2 --due --today 2026-02-30
run 2 --due --today 16.12.2026
run 2 --today 2026-12-16
run 2 --due --due-csv -
run 2 --due --history-csv list.csv
exit $fail
