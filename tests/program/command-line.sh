#!/usr/bin/env bash
# --help and --version answer without a display, a window or the single-instance lock; an unknown option is
# refused with status 2.
set -uo pipefail
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/run
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail=0
check() { # name, expected status, pattern expected in the output, arguments...
    local name=$1 status=$2 pattern=$3
    shift 3
    local out code
    out=$(timeout 20 "$program" "$@" 2>&1)
    code=$?
    [ $code -eq "$status" ] || { echo "$name: status $code, expected $status: $out"; fail=1; }
    grep -q -- "$pattern" <<<"$out" || { echo "$name: no '$pattern' in: $out"; fail=1; }
}
check help 0 "Usage: .*moltrax \[options\]" --help
check help 0 "--version" -h
check version 0 "^moltrax [0-9][0-9.]*$" --version
check unknown 2 "Unknown option 'frobnicate'" --frobnicate
check argument 2 "unexpected argument 'extra'" extra
check window 2 "there is no window 'garage': --window opens plan, fuel, costs, parts" --window garage
check window 2 "--window opens a window, and goes with no other option" --window plan --due
# The help page carried in the program lists every option the program has, as --help names them.
page=$(dirname "$0")/../../resources/help/moltrax.html
for option in $("$program" --help | grep -o -E '^ +(-[a-zA-Z], )?--[a-z-]+' | grep -o -E -- '--[a-z-]+'); do
    grep -q -E -- "<code>[^<]*$option([^a-z-]|$)" "$page" || { echo "the help page does not list $option"; fail=1; }
done
# No lock was taken: the runtime folder holds no lock file.
ls "$scratch/run" | grep -q lock && { echo "a lock was taken"; fail=1; }
[ $fail -eq 0 ] && echo "the command line answers as expected"
exit $fail
