#!/usr/bin/env bash
# Runs inside xvfb-run and dbus-run-session: the accessibility bus of this session, a stand with
# Qt's bridge to it switched on, and a client of that bus (a test script or a screen reader).
# atspi_session.sh <name> <program> [program arguments...] -- <client command...>
# Exit code: the client's; 1 also when the program ended while it was read.
set -euo pipefail
name=$1 exe=$2
shift 2
args=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    args+=("$1")
    shift
done
shift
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
bus_up || { echo "$name: no accessibility bus within 60 s"; exit 1; }
XDG_DATA_HOME=$work QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$exe" "${args[@]}" >"$work/out" 2>&1 &
pid=$!
export LAB_PROGRAM_PID=$pid
if ! "$@"; then
    echo "$name: the program's output:"
    tail -n 20 "$work/out"
    exit 1
fi
# Being read must not end the program.
if ! kill -0 "$pid" 2>/dev/null; then
    echo "$name: the program ended while it was read:"
    tail -n 20 "$work/out"
    exit 1
fi
