#!/usr/bin/env bash
# smoke.sh <stand> <stand.exe> <out dir> <Linux build dir>: runs inside xvfb-run. Starts the
# Windows program under Wine with the real windows platform, waits for its window, presses
# «Эксперимент», finds the Linux build's scene (<out dir>/linux/<stand>-3-experiment.png) in a
# screenshot pixel for pixel, presses «Закрыть» and expects exit code 0. The places of the scene
# and the buttons are the Linux build's (<out dir>/linux/geometry.json).
set -euo pipefail
stand=$1 exe=$2 out=$3 linux=$4
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/system/linux/findwindow.sh
. "$here/../linux/findwindow.sh"
# shellcheck source=tests/system/linux/geometry.sh
. "$here/../linux/geometry.sh"

page_geometry "$out/linux/geometry.json" "$stand" || exit 2

"$here/../../../windows/wine.sh" "$exe" &
pid=$!
fail() {
    echo "smoke $stand: $*" >&2
    kill "$pid" 2>/dev/null || true
    exit 1
}
wid=$(find_window 120 --class "$stand.exe") || true
[ -n "$wid" ] || fail "no window within 120 s"
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT of the client area
echo "smoke $stand: window $WIDTH x $HEIGHT at $X,$Y"
[ "$WIDTH" = "${client[0]}" ] || fail "client area $WIDTH pixels wide, not ${client[0]}"

shoot() {  # shoot <name>: the whole virtual screen
    QT_QPA_PLATFORM=xcb "$linux/tests/system/linux/screengrab" 0 0 1280 1024 "$out/$stand-$1.png" >/dev/null
}

xdotool mousemove --window "$wid" "${experiment[@]}" click 1
# The page shows after the next redraw: poll for at most 60 s.
scene_shown() {
    shoot experiment
    "$linux/tools/scenecompare/scenecompare" "$out/linux/$stand-3-experiment.png" "${scene[@]}" \
        "$out/$stand-experiment.png" "$out/$stand-diff.png" >"$out/$stand-compare.txt"
}
wait_until 60 scene_shown || true
result=$(cat "$out/$stand-compare.txt")
echo "smoke $stand: $result"
case "$result" in *identical*) ;; *) fail "the scene differs from the Linux build's" ;; esac

xdotool mousemove --window "$wid" "${close[@]}" click 1
ended() { ! kill -0 "$pid" 2>/dev/null; }
wait_until 60 ended || fail "still running 60 s after «Закрыть»"
code=0
wait "$pid" || code=$?
echo "smoke $stand: exit code $code"
[ "$code" -eq 0 ]
