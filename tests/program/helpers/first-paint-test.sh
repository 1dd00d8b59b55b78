# Sourced by the start-up tests: a scratch home ($scratch) with no display, and `start_and_paint PROGRAM`, which
# starts the program there, waits for its first paint and a second more, and ends the test when it does not paint
# or does not keep running. The program's pid is then in $pid and its standard error in $scratch/err.
scratch=$(mktemp -d)
trap 'kill -9 $pid 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/run"
export HOME=$scratch XDG_RUNTIME_DIR=$scratch/run QT_QPA_PLATFORM=offscreen
export MOLTRAX_FIRST_PAINT_STAMP=$scratch/painted

start_and_paint() {
    "$1" 2>"$scratch/err" &
    pid=$!
    for _ in $(seq 300); do
        [ -s "$scratch/painted" ] && break
        kill -0 $pid 2>/dev/null || { echo "the program ended:"; cat "$scratch/err"; exit 1; }
        sleep 0.1
    done
    [ -s "$scratch/painted" ] || { echo "no first paint"; cat "$scratch/err"; exit 1; }
    sleep 1
    kill -0 $pid || { echo "the program ended after its first paint"; cat "$scratch/err"; exit 1; }
}
