#!/usr/bin/env bash
# Installs into a staging folder as a package would, and checks that every file lands where the desktop looks
# for it and that the desktop entry and the software centre's description are valid; then into a home folder
# as a rider without root would, where the reminder's units must still be found and run the program.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
id=org.moltrax.Moltrax
fail=0
expect() { [ -e "$stage/usr/$1" ] || { echo "missing: /usr/$1"; fail=1; }; }
expect bin/moltrax
expect lib/moltrax/moltrax_webengine.so
expect lib/moltrax/moltrax_reading.so
expect share/applications/$id.desktop
expect share/metainfo/$id.metainfo.xml
expect share/icons/hicolor/scalable/apps/$id.svg
expect lib/systemd/user/moltrax-due.timer
expect lib/systemd/user/moltrax-due.service
grep -q "^ExecStart=/usr/bin/moltrax --notify-due$" "$stage/usr/lib/systemd/user/moltrax-due.service" ||
    { echo "the reminder service does not run the daily check: $(grep ExecStart "$stage/usr/lib/systemd/user/moltrax-due.service")"; fail=1; }
# Where systemd is there to ask, the units must read without a complaint (but for the program not being installed
# on this machine).
if command -v systemd-analyze >/dev/null; then
    complaints=$(cd "$stage/usr/lib/systemd/user" &&
        systemd-analyze verify --man=no ./moltrax-due.service ./moltrax-due.timer 2>&1 | grep -v "Command /usr/bin/moltrax is not executable" || true)
    [ -z "$complaints" ] || { echo "the reminder units do not read: $complaints"; fail=1; }
fi
for size in 16 22 24 32 48 64 128 256; do
    png=share/icons/hicolor/${size}x${size}/apps/$id.png
    expect "$png"
    [ -e "$stage/usr/$png" ] && { file "$stage/usr/$png" | grep -q "PNG image data, $size x $size" ||
        { echo "not a ${size}x${size} PNG: $png"; fail=1; }; }
done
[ -x "$stage/usr/bin/moltrax" ] || { echo "the program is not executable"; fail=1; }
desktop-file-validate "$stage/usr/share/applications/$id.desktop" || fail=1
appstreamcli validate --no-net "$stage/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
    { appstreamcli validate --no-net "$stage/usr/share/metainfo/$id.metainfo.xml"; fail=1; }
grep -q "^Icon=$id$" "$stage/usr/share/applications/$id.desktop" || { echo "the entry names another icon"; fail=1; }
# Each action of the launcher's menu opens a window the program knows.
actions=$(sed -n 's/^Exec=moltrax --window //p' "$stage/usr/share/applications/$id.desktop")
[ "$(echo $actions)" = "plan fuel costs" ] || { echo "the entry's actions open: $actions"; fail=1; }
# Nothing else is installed: no tests, benchmarks or build tools.
extra=$(cd "$stage" && find . -type f | grep -v -E "^./usr/(bin/moltrax|lib/moltrax/|lib/systemd/user/moltrax-due\.(service|timer)|share/(applications|metainfo|icons)/)" || true)
[ -z "$extra" ] || { echo "installed but not wanted:"; echo "$extra"; fail=1; }
"$stage/usr/bin/moltrax" --version | grep -q "^moltrax [0-9]" || { echo "the installed program does not answer"; fail=1; }

# A home install, in a folder whose name has a blank: the units go where systemctl --user looks, and run the
# program installed there.
home="$stage/home of rider"
mkdir -p "$home"
cmake --install "$build" --prefix "$home/.local" >/dev/null
units="$home/.local/share/systemd/user"
for unit in moltrax-due.service moltrax-due.timer; do
    [ -e "$units/$unit" ] || { echo "missing from the home install: $units/$unit"; fail=1; }
done
grep -qxF "ExecStart=\"$home/.local/bin/moltrax\" --notify-due" "$units/moltrax-due.service" ||
    { echo "the home install's service runs another program: $(grep ExecStart "$units/moltrax-due.service")"; fail=1; }
[ -x "$home/.local/bin/moltrax" ] || { echo "the home install has no program"; fail=1; }
if command -v systemd-analyze >/dev/null; then
    env -u XDG_DATA_HOME HOME="$home" systemd-analyze --user unit-paths | grep -qxF "$units" ||
        { echo "systemctl --user does not look in $units"; fail=1; }
    complaints=$(cd "$units" && systemd-analyze verify --man=no ./moltrax-due.service ./moltrax-due.timer 2>&1 || true)
    [ -z "$complaints" ] || { echo "the home install's units do not read: $complaints"; fail=1; }
fi
[ $fail -eq 0 ] && echo "every file landed where the desktop looks for it"
exit $fail
