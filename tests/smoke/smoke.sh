#!/usr/bin/env bash
# Runs inside xvfb-run: start the bench, wait for its window, press "Эксперимент", check that
# the scene shows, press "Закрыть" and expect the process to end with exit code 0.
set -euo pipefail
stand=$1 exe=$2 grab=$3
out=${TMPDIR:-/tmp}/smoke-$stand-$$
mkdir -p "$out"

"$exe" &
pid=$!
wid=$(timeout 60 xdotool search --sync --onlyvisible --pid "$pid" | head -1)
[ -n "$wid" ] || { echo "no window for $stand"; kill "$pid"; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"   # X, Y, WIDTH, HEIGHT
echo "$stand window $WIDTH x $HEIGHT at $X,$Y"
[ "$WIDTH" = 992 ] || { echo "unexpected width $WIDTH"; exit 1; }

# A point inside the scene raster (black background), in client coordinates.
case "$stand" in
    spectrolab) sx=40 sy=40 ;;
    focuslab)   sx=30 sy=45 ;;
esac

title=$("$grab" "$X" "$Y" "$WIDTH" "$HEIGHT" "$out/title.png" "$sx" "$sy")
echo "title page at ($sx,$sy): $title"
[ "$title" = "#ffffff" ] || { echo "title page is not white there"; exit 1; }

xdotool mousemove --window "$wid" 337 644 click 1   # "Эксперимент"
sleep 1
scene=$("$grab" "$X" "$Y" "$WIDTH" "$HEIGHT" "$out/experiment.png" "$sx" "$sy")
echo "experiment page at ($sx,$sy): $scene"
[ "$scene" = "#000000" ] || { echo "the scene is not shown"; exit 1; }

xdotool mousemove --window "$wid" 900 644 click 1   # "Закрыть"
set +e
timeout 30 tail --pid="$pid" -f /dev/null
wait "$pid"
code=$?
set -e
echo "exit code $code"
[ "$code" -eq 0 ]
