#!/usr/bin/env bash
# --notify-due, as the daily timer runs it while Moltrax is closed: one desktop notification for each motorcycle
# with items newly overdue or due soon, nothing again for the same items, and status 1 when no notification
# service answers, so that the reminders come the next time.
set -uo pipefail
program=$(realpath "$1")
service=$(dirname "$(realpath "$0")")/helpers/notification-service.py
if [ -z "${MOLTRAX_IN_SESSION:-}" ]; then
    # A private session bus, so that no desktop of the machine is reached.
    exec env MOLTRAX_IN_SESSION=1 dbus-run-session -- "$0" "$@"
fi
scratch=$(mktemp -d)
trap 'kill $server 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME=$scratch LANG=en_US.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
folder=$scratch/Documents/Moltrax
mkdir -p "$folder"
printf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",0,0,0,0,0,"900","2026-01-10","","","Joe",""\r\n' >"$folder/0.mrs"
printf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",0,0,0,0,1,"9,800","2026-09-10","","","Joe",""\r\n' >"$folder/a.mrs"

fail=0
say() { echo "$*"; fail=1; }

# No service yet: nothing is remembered.
timeout 60 "$program" --notify-due --today 2026-12-16 2>"$scratch/err" && say "no service, yet status 0"
grep -q "notification service did not answer" "$scratch/err" || say "no word of the missing service: $(cat "$scratch/err")"
[ -e "$folder/maintenance-reminders.csv" ] && say "a reminder nobody saw was remembered"

/usr/bin/python3 "$service" "$scratch/notified" >"$scratch/ready" &
server=$!
for _ in $(seq 100); do [ -s "$scratch/ready" ] && break; sleep 0.1; done
timeout 60 "$program" --notify-due --today 2026-12-16 || say "--notify-due failed with a service"
[ "$(wc -l <"$scratch/notified")" -eq 1 ] || say "not one notification for the one motorcycle: $(cat "$scratch/notified")"
grep -q '^Moltrax|Maintenance overdue|2004 Harley-Davidson Road King\\nWheel Spokes: Inspect, at 1000 miles (overdue)' \
    "$scratch/notified" || say "the notification says something else: $(cat "$scratch/notified")"
crlf() { printf '%s\r\n' "$@"; }
crlf "vin,year,make,model,item,kind,on,every_miles,every_months,action,done_date,done_miles" \
    "1HD1,2004,Harley-Davidson,Road King,Engine Oil,item,yes,-5,,,," >"$folder/maintenance-plan.csv"
timeout 60 "$program" --notify-due --today 2026-12-17 2>"$scratch/err" || say "the second check failed"
grep -q "maintenance-plan.csv line 2: every_miles is not a number of miles from 1 to 1000000: -5" "$scratch/err" ||
    say "--notify-due does not list what it leaves out: $(cat "$scratch/err")"
[ "$(wc -l <"$scratch/notified")" -eq 1 ] || say "the same items were reminded of again: $(cat "$scratch/notified")"

# Two checks at once, the timer's while the running program checks: the second waits for the first's memory, so
# the items are reminded of once.
for round in $(seq 50); do
    rm -f "$folder/maintenance-reminders.csv"
    : >"$scratch/notified"
    timeout 60 "$program" --notify-due --today 2026-12-16 2>"$scratch/first.err" &
    first=$!
    timeout 60 "$program" --notify-due --today 2026-12-16 2>"$scratch/second.err" &
    second=$!
    wait $first || say "round $round: the first check failed: $(cat "$scratch/first.err")"
    wait $second || say "round $round: the second check failed: $(cat "$scratch/second.err")"
    [ "$(wc -l <"$scratch/notified")" -eq 1 ] || say "round $round: not one reminder: $(cat "$scratch/notified")"
    [ $fail -eq 0 ] || break
done
exit $fail
