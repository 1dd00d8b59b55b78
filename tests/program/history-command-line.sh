#!/usr/bin/env bash
# --history-report and --history-csv write the service history from the Moltrax folder and end: no display, no
# window, no single-instance lock; 0 on success, 1 with a message on standard error when a file cannot be written.
set -uo pipefail
source "$(dirname "$0")/helpers/command-line-test.sh"
# Three saved services of two motorcycles, as the service manager writes them, and one damaged file.
crlf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",1,0,0,0,1,"12,000","3/7/2012","","555-0101","Joe'"'"'s Cycles","Oil ""20W50"", filter"' >"$folder/late.mrs"
crlf '"12 Main St","2004","Harley-Davidson","Road King","1HD1","BIKE 1",1,1,0,0,0,"8,000","2011-06-01","","555-0101","Joe'"'"'s Cycles","First visit"' >"$folder/early.mrs"
printf '"","1999","Honda","Shadow","JH2","",0,0,1,0,0,"500","May 5, 2010","","","Motos Müller","Zündkerzen\r\nneu"\r\n' >"$folder/shadow.mrs"
crlf '"cut short","2004"' >"$folder/Cut.mrs"

# A stale display and a session's platform choice cannot stop it.
DISPLAY=:99 QT_QPA_PLATFORM=xcb run 0 --history-report all.pdf
text=$(pdftotext -layout "$scratch/all.pdf" - 2>/dev/null)
for expected in "Service history" "2004 Harley-Davidson Road King" "1999 Honda Shadow" "Page 1 of 2" \
    "Page 2 of 2" "Could not be read" "Cut.mrs" 'Oil "20W50", filter' "Motos Müller"; do
    grep -qF -- "$expected" <<<"$text" || say "all.pdf lacks '$expected'"
done
grep -q "Service 1 of 2.*6/1/2011" <<<"$text" && grep -q "Service 2 of 2.*3/7/2012" <<<"$text" ||
    say "all.pdf does not list the Road King's services oldest first: $text"
pdfinfo "$scratch/all.pdf" | grep -q "(letter)" || say "an American locale did not get Letter pages"
grep -q "left out Cut.mrs: the record is damaged or cut short" <<<"$err" || say "no word of Cut.mrs: $err"

LANG=de_DE.UTF-8 run 0 --history-report a4.pdf --vin " jh2 "
pdfinfo "$scratch/a4.pdf" | grep -q "(A4)" || say "a German locale did not get A4 pages"
text=$(pdftotext "$scratch/a4.pdf" - 2>/dev/null)
grep -q "Honda Shadow" <<<"$text" || say "--vin left out its motorcycle"
grep -q "Road King" <<<"$text" && say "--vin kept another motorcycle"

run 0 --history-csv list.csv
expected=$(
    printf 'Motorcycle,Year,Make,Model,VIN,Licence plate,Date,Date as typed,Odometer,Shop or dealership,Address,Phone,Fax,Oil change,Air filter,Spark plugs,Transmission,Regular service,Notes,File\r\n'
    printf '1999 Honda Shadow,1999,Honda,Shadow,JH2,,2010-05-05,"May 5, 2010",500,Motos Müller,,,,no,no,yes,no,no,"Zündkerzen\r\nneu",shadow.mrs\r\n'
    printf '2004 Harley-Davidson Road King,2004,Harley-Davidson,Road King,1HD1,BIKE 1,2011-06-01,2011-06-01,"8,000",Joe'"'"'s Cycles,12 Main St,555-0101,,yes,yes,no,no,no,First visit,early.mrs\r\n'
    printf '2004 Harley-Davidson Road King,2004,Harley-Davidson,Road King,1HD1,BIKE 1,2012-03-07,3/7/2012,"12,000",Joe'"'"'s Cycles,12 Main St,555-0101,,yes,no,no,no,yes,"Oil ""20W50"", filter",late.mrs\r\n'
    echo x
)
[ "$(cat "$scratch/list.csv"; echo x)" == "$expected" ] || say "list.csv differs: $(od -c "$scratch/list.csv" | head -20)"

run 1 --history-report missing/report.pdf
grep -q "moltrax: the service history could not be written to missing/report.pdf: " <<<"$err" ||
    say "no clear message for an unwritable report: $err"
run 1 --history-csv missing/list.csv
grep -q "moltrax: the service list could not be written to missing/list.csv: " <<<"$err" ||
    say "no clear message for an unwritable list: $err"
run 1 --history-report none.pdf --vin NOSUCH
grep -q "no service file in .* has the VIN 'NOSUCH'" <<<"$err" || say "no clear message for an unknown VIN: $err"
[ -e "$scratch/none.pdf" ] && say "a report was written for an unknown VIN"
run 2 --vin JH2
run 2 --history-report ""

# Standard output, devices and pipes are written to in place, never replaced; a folder is refused.
run 0 --history-csv -
[ "$(cat "$scratch/out"; echo x)" == "$expected" ] || say "--history-csv - wrote otherwise: $(head -c 300 "$scratch/out")"
run 0 --history-report -
head -c 5 "$scratch/out" | grep -q "%PDF-" || say "--history-report - wrote no PDF to standard output"
run 2 --history-report - --history-csv -
mkfifo "$scratch/pipe"
cat "$scratch/pipe" >"$scratch/piped" &
reader=$!
run 0 --history-csv pipe
wait $reader
[ -p "$scratch/pipe" ] || say "the named pipe was replaced"
[ "$(cat "$scratch/piped"; echo x)" == "$expected" ] || say "the named pipe got otherwise: $(head -c 300 "$scratch/piped")"
mkdir "$scratch/folder.csv"
run 1 --history-csv folder.csv
grep -q "moltrax: the service list could not be written to folder.csv: " <<<"$err" || say "a folder was not refused: $err"
if [ "$(id -u)" -eq 0 ]; then
    # Devices of our own, the same as /dev/null and /dev/full, so that a fault cannot break the machine's.
    mknod "$scratch/null" c 1 3 && mknod "$scratch/full" c 1 7
    run 0 --history-report null
    [ -c "$scratch/null" ] || say "a device that swallows everything was replaced"
    run 1 --history-csv full
    grep -q "could not be written to full: No space left on device" <<<"$err" || say "a full device was not named: $err"
    [ -c "$scratch/full" ] || say "a full device was replaced"
    # A disk that fills up while the report is written: the old report stays whole, and no temporary file.
    disk=$scratch/disk
    mkdir "$disk"
    (
        cd "$disk" || exit 1
        unshare -m sh -c 'mount -t tmpfs -o size=20k tmpfs . && cd . && cd "$PWD" && printf "old report" >r.pdf &&
            printf "old list" >l.csv && head -c 12288 /dev/zero >filler &&
            { "$0" --history-report r.pdf; echo "pdf $?"; "$0" --history-csv l.csv; echo "csv $?"; } &&
            cat r.pdf l.csv && echo && ls -A' "$program" >"$scratch/disk.out" 2>&1
    )
    grep -q "^pdf 1$" "$scratch/disk.out" || say "a report cut short by a full disk was not refused: $(cat "$scratch/disk.out")"
    grep -q "^csv 1$" "$scratch/disk.out" || say "a list on a full disk was not refused: $(cat "$scratch/disk.out")"
    grep -q "^old reportold list" "$scratch/disk.out" || say "the old files did not stay whole: $(cat "$scratch/disk.out")"
    [ "$(sed -n '/^old reportold list/,$p' "$scratch/disk.out" | tail -n +2 | sort | tr '\n' ' ')" == "filler l.csv r.pdf " ] ||
        say "a full disk left something behind: $(cat "$scratch/disk.out")"
fi

# Names that could break a line or reach the terminal are spelt out, on standard error and in the CSV.
crlf '"cut short"' >"$folder/$(printf 'bad\nname\033[31m.mrs')"
printf '"","1999","Honda","Shadow","JH2","",0,0,1,0,0,"500","May 5, 2010","","","Motos","none"\r\n' >"$folder/$(printf 'caf\351.mrs')"
run 0 --history-csv names.csv
grep -qF 'left out bad\nname\x1B[31m.mrs: ' <<<"$err" || say "a strange name reached standard error raw: $(od -c <<<"$err" | head)"
grep -qF ',caf\xE9.mrs' "$scratch/names.csv" || say "an invalid name went raw into the CSV: $(tail -c 200 "$scratch/names.csv")"
iconv -f UTF-8 -t UTF-8 "$scratch/names.csv" >/dev/null || say "the CSV is not UTF-8"

# No lock was taken: the runtime folder holds no lock file.
ls "$scratch/run" | grep -q lock && say "a lock was taken"
[ $fail -eq 0 ] && echo "the history is written from the command line as expected"
exit $fail
