# Sourced by the command-line tests, with the program as $1: a scratch home holding an empty Moltrax folder
# ($folder), no display, and `run STATUS ARGUMENTS...`, which runs the program there and notes a failure when it
# ends with another status, leaving its standard output in $scratch/out and its standard error in $err.
program=$(realpath "$1")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/run LANG=en_US.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LC_ALL LC_PAPER
folder=$scratch/Documents/Moltrax
mkdir -p "$folder"

fail=0
say() { echo "$*"; fail=1; }
run() { # expected status, arguments...
    local status=$1
    shift
    err=$(cd "$scratch" && timeout 60 "$program" "$@" 2>&1 >"$scratch/out")
    code=$?
    [ $code -eq "$status" ] || say "moltrax $*: status $code, expected $status: $err"
}
# Lines as the service manager ends them.
crlf() { printf '%s\r\n' "$@"; }
