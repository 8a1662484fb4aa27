#!/usr/bin/env bash
# Runs inside xvfb-run and dbus-run-session: the accessibility bus of this session, the stand
# in a lesson with Qt's bridge to it switched on, and lesson_atspi.py reading it.
# lesson_atspi.sh <stand> <program> <python arguments...>
set -euo pipefail
stand=$1 exe=$2
shift 2
work=$(mktemp -d)
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
XDG_DATA_HOME=$work QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe" --lesson ABC12 >"$work/out" 2>&1 &
pid=$!
stop() {
    kill "$pid" "$bus" 2>/dev/null || true
    wait "$pid" "$bus" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 1' INT TERM HUP
/usr/bin/python3 "$(dirname "$0")/lesson_atspi.py" "$stand" "$@"
# Being read must not end the program.
if ! kill -0 "$pid" 2>/dev/null; then
    echo "atspi lesson $stand: the program ended while it was read:"
    tail -n 20 "$work/out"
    exit 1
fi
