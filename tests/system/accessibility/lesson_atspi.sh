#!/usr/bin/env bash
# Runs inside xvfb-run and dbus-run-session: the accessibility bus of this session, the stand
# in a lesson with Qt's bridge to it switched on, and lesson_atspi.py reading it.
# lesson_atspi.sh <stand> <program> <python arguments...>
set -euo pipefail
stand=$1 exe=$2
shift 2
work=$(mktemp -d)
pid=
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
bus=$!
stop() {
    kill $pid "$bus" 2>/dev/null || true
    wait $pid "$bus" 2>/dev/null || true
    rm -rf "$work"
}
trap stop EXIT
trap 'exit 1' INT TERM HUP
# The program looks for the accessibility bus once, as it starts: the bus is there first.
bus_up() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
}
for _ in $(seq 300); do bus_up && break; sleep 0.2; done
bus_up || { echo "atspi lesson $stand: no accessibility bus within 60 s"; exit 1; }
XDG_DATA_HOME=$work QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe" --lesson ABC12 >"$work/out" 2>&1 &
pid=$!
if ! /usr/bin/python3 "$(dirname "$0")/lesson_atspi.py" "$stand" "$@"; then
    echo "atspi lesson $stand: the program's output:"
    tail -n 20 "$work/out"
    exit 1
fi
# Being read must not end the program.
if ! kill -0 "$pid" 2>/dev/null; then
    echo "atspi lesson $stand: the program ended while it was read:"
    tail -n 20 "$work/out"
    exit 1
fi
