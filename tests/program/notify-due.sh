#!/usr/bin/env bash
# --notify-due, as the daily timer runs it while Moltrax is closed: one desktop notification for each motorcycle
# with items newly overdue or due soon, nothing again for the same items, and status 1 when no notification
# service answers (none there, or one that never answers), so that the reminders come the next time. The body
# is plain text, escaped only for a service that reads markup.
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
# A bike's first reading and a regular service: the 1000-mile checks are overdue.
visits() { # name, year, make, model, vin
    visit() { printf '"12 Main St","%s","%s","%s","%s","",0,0,0,0,%s,"%s","%s","","","Joe",""\r\n' "$@"; }
    visit "$2" "$3" "$4" "$5" 0 900 2026-01-10 >"$folder/$1-first.mrs"
    visit "$2" "$3" "$4" "$5" 1 "9,800" 2026-09-10 >"$folder/$1.mrs"
}
visits a 2004 Harley-Davidson "Road King" 1HD1
visits b 2010 "Triumph & Sons" "<Bonneville>" SMT1

fail=0
say() { echo "$*"; fail=1; }

# No service yet: nothing is remembered.
timeout 60 "$program" --notify-due --today 2026-12-16 2>"$scratch/err" && say "no service, yet status 0"
grep -q "notification service did not answer" "$scratch/err" || say "no word of the missing service: $(cat "$scratch/err")"
[ -e "$folder/maintenance-reminders.csv" ] && say "a reminder nobody saw was remembered"

# Starts the notification service of the kind given (see the helper), logging to $scratch/$1.
serve() {
    [ -n "${server:-}" ] && { kill "$server"; wait "$server" 2>/dev/null; }
    rm -f "$scratch/ready"
    /usr/bin/python3 "$service" "$scratch/$1" "$1" >"$scratch/ready" &
    server=$!
    for _ in $(seq 100); do [ -s "$scratch/ready" ] && break; sleep 0.1; done
}

# A service that owns its name but never answers: a bounded wait, then as if there were none.
serve hangs
timeout 30 "$program" --notify-due --today 2026-12-16 2>"$scratch/err"
status=$?
[ $status -eq 1 ] || say "a service that never answers gave status $status"
grep -q "notification service did not answer" "$scratch/err" || say "no word of the silent service: $(cat "$scratch/err")"
[ -e "$folder/maintenance-reminders.csv" ] && say "a reminder the silent service never took was remembered"

serve answers
timeout 60 "$program" --notify-due --today 2026-12-16 || say "--notify-due failed with a service"
[ "$(wc -l <"$scratch/answers")" -eq 2 ] || say "not one notification a motorcycle: $(cat "$scratch/answers")"
grep -q '^Moltrax|Maintenance overdue|2004 Harley-Davidson Road King\\nWheel Spokes: Inspect, at 1000 miles (overdue)' \
    "$scratch/answers" || say "the notification says something else: $(cat "$scratch/answers")"
grep -q '^Moltrax|Maintenance overdue|2010 Triumph & Sons <Bonneville>\\nWheel Spokes' "$scratch/answers" ||
    say "the plain text service got the body changed: $(cat "$scratch/answers")"
crlf() { printf '%s\r\n' "$@"; }
crlf "vin,year,make,model,item,kind,on,every_miles,every_months,action,done_date,done_miles" \
    "1HD1,2004,Harley-Davidson,Road King,Engine Oil,item,yes,-5,,,," >"$folder/maintenance-plan.csv"
timeout 60 "$program" --notify-due --today 2026-12-17 2>"$scratch/err" || say "the second check failed"
grep -q "maintenance-plan.csv line 2: every_miles is not a number of miles from 1 to 1000000: -5" "$scratch/err" ||
    say "--notify-due does not list what it leaves out: $(cat "$scratch/err")"
[ "$(wc -l <"$scratch/answers")" -eq 2 ] || say "the same items were reminded of again: $(cat "$scratch/answers")"

# Two checks at once, the timer's while the running program checks: the second waits for the first's memory, so
# the items are reminded of once.
for round in $(seq 50); do
    rm -f "$folder/maintenance-reminders.csv"
    : >"$scratch/answers"
    timeout 60 "$program" --notify-due --today 2026-12-16 2>"$scratch/first.err" &
    first=$!
    timeout 60 "$program" --notify-due --today 2026-12-16 2>"$scratch/second.err" &
    second=$!
    wait $first || say "round $round: the first check failed: $(cat "$scratch/first.err")"
    wait $second || say "round $round: the second check failed: $(cat "$scratch/second.err")"
    [ "$(wc -l <"$scratch/answers")" -eq 2 ] || say "round $round: not one reminder a motorcycle: $(cat "$scratch/answers")"
    [ $fail -eq 0 ] || break
done

# A service that reads markup gets &, < and > escaped.
visits c 2015 "Ducati & Co" "<Monster>" ZDM1
serve markup
timeout 60 "$program" --notify-due --today 2026-12-17 2>/dev/null || say "--notify-due failed with a markup service"
grep -q '^Moltrax|Maintenance overdue|2015 Ducati &amp; Co &lt;Monster&gt;\\nWheel Spokes' "$scratch/markup" ||
    say "the markup service got: $(cat "$scratch/markup")"
exit $fail
