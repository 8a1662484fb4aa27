#!/usr/bin/env bash
# shortcut.sh <stand> <stand.exe> <screengrab> <out dir>: runs inside xvfb-run. Starts the
# Windows program as a shortcut does, with no console to write into, once with a wrong --scale
# and once with --version: each answer must show in a message box under the stand's title, not
# vanish. Return closes the box; the exit codes stay 2 and 0.
set -euo pipefail
stand=$1 exe=$2 grab=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/system/linux/findwindow.sh
. "$here/../linux/findwindow.sh"
# shellcheck source=scripts/lib/stands.sh
. "$here/../../../scripts/lib/stands.sh"
export WINEPREFIX=${LAB_WINEPREFIX:-$here/../../../build/windows-wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="

title=$(lab_stand_field "$stand" title) || { echo "unknown stand $stand" >&2; exit 2; }

ended() { ! kill -0 "$1" 2>/dev/null; }

answer() {  # answer <expected exit code> <arguments...>
    local want=$1 pid wid code=0
    shift
    # start /wait runs it as Explorer would, without the caller's console or files, and
    # returns its exit code.
    /usr/lib/wine/wine64 start /wait /unix "$exe" "$@" >/dev/null 2>&1 &
    pid=$!
    wid=$(find_window 60 --name "^$title\$") || true
    if [ -z "$wid" ]; then
        kill "$pid" 2>/dev/null || true
        echo "shortcut $stand $*: no message box within 60 s" >&2
        return 1
    fi
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    # The stand's own window bears the same title: a box is far smaller.
    if [ "$WIDTH" -ge 900 ]; then
        kill "$pid" 2>/dev/null || true
        echo "shortcut $stand $*: a $WIDTH x $HEIGHT window opened, not a message box" >&2
        return 1
    fi
    QT_QPA_PLATFORM=xcb "$grab" "$X" "$Y" "$WIDTH" "$HEIGHT" "$out/$stand-box$want.png" >/dev/null
    xdotool key --window "$wid" Return
    if ! wait_until 30 ended "$pid"; then
        kill "$pid" 2>/dev/null || true
        echo "shortcut $stand $*: still running 30 s after the box was closed" >&2
        return 1
    fi
    wait "$pid" || code=$?
    echo "shortcut $stand $*: a $WIDTH x $HEIGHT box, exit code $code"
    [ "$code" -eq "$want" ]
}

answer 2 --scale 9
answer 0 --version
