#!/usr/bin/env bash
# Runs a command as an ordinary user. Every test runs through this: root may write anywhere and read any mode,
# so as root the command runs as "nobody" in a user namespace of its own, without any capability, where the
# kernel really refuses what a file's mode refuses. Anyone else runs it as they are.
set -euo pipefail
as_nobody=(unshare --user --map-user=65534 --map-group=65534 --)
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
if ! "${as_nobody[@]}" true 2>/dev/null; then
    echo "$(basename "$0"): no user namespace here, so this runs as root" >&2
    exec "$@"
fi
exec "${as_nobody[@]}" "$@"
