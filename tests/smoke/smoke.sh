#!/usr/bin/env bash
# Runs inside xvfb-run: start the stand, wait for its window, press "Эксперимент", check that
# the scene shows, press "Закрыть" and expect the process to end with exit code 0.
set -euo pipefail
stand=$1 exe=$2 grab=$3
out=${TMPDIR:-/tmp}/smoke-$stand-$$
mkdir -p "$out"

"$exe" &
pid=$!
# Whatever way the script ends, the program does not outlive it.
stop_program() {
    if kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
}
trap stop_program EXIT
trap 'exit 1' INT TERM HUP

wid=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
[ -n "$wid" ] || { echo "no window for $stand"; exit 1; }

# A point inside the scene raster (black background), in client coordinates.
case "$stand" in
    spectrolab) sx=40 sy=40 ;;
    focuslab)   sx=30 sy=45 ;;
esac

# Screenshots of the window until the point shows `expected` or `seconds` have passed; leaves
# the colour last seen there in `colour`. The window's place is read again each time, as the
# X server may still be placing it.
wait_for_pixel() {  # wait_for_pixel <png> <expected #rrggbb> <seconds>
    local png=$1 expected=$2 deadline=$((SECONDS + $3))
    while :; do
        eval "$(xdotool getwindowgeometry --shell "$wid")"   # X, Y, WIDTH, HEIGHT
        colour=$("$grab" "$X" "$Y" "$WIDTH" "$HEIGHT" "$png" "$sx" "$sy") || colour=none
        [ "$colour" = "$expected" ] && return
        [ "$SECONDS" -ge "$deadline" ] && return
        sleep 0.1
    done
}

wait_for_pixel "$out/title.png" "#ffffff" 30
echo "$stand window $WIDTH x $HEIGHT at $X,$Y"
echo "title page at ($sx,$sy): $colour"
[ "$WIDTH" = 992 ] || { echo "unexpected width $WIDTH"; exit 1; }
[ "$colour" = "#ffffff" ] || { echo "title page is not white there"; exit 1; }

xdotool mousemove --window "$wid" 337 644 click 1   # "Эксперимент"
wait_for_pixel "$out/experiment.png" "#000000" 30
echo "experiment page at ($sx,$sy): $colour"
[ "$colour" = "#000000" ] || { echo "the scene is not shown"; exit 1; }

xdotool mousemove --window "$wid" 900 644 click 1   # "Закрыть"
timeout 30 tail --pid="$pid" -f /dev/null || { echo "$stand did not close"; exit 1; }
set +e
wait "$pid"
code=$?
set -e
echo "exit code $code"
[ "$code" -eq 0 ]
