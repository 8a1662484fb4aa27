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

if [ "$stand" = spectrolab ]; then
    # An error box while a button is held: letters in the wavelength read-out, then the upper
    # half of the spin button held for 0.8 s. Its first repeat fails; exactly one box may open,
    # and no other after the release. Return closes it and the bench takes input again.
    windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort -u; }
    xdotool mousemove --window "$wid" 244 525 click 1 key ctrl+a type abc
    xdotool mousemove --window "$wid" 100 517 mousedown 1
    sleep 0.8
    xdotool mouseup 1
    sleep 0.7
    boxes=$(windows | grep -vx "$wid" || true)
    echo "error boxes open after the held spin button: $(echo -n "$boxes" | grep -c . || true)"
    [ "$(echo -n "$boxes" | grep -c .)" = 1 ] || { echo "expected exactly one error box"; exit 1; }
    xdotool windowfocus --sync "$boxes" key Return
    sleep 0.7
    [ -z "$(windows | grep -vx "$wid" || true)" ] || { echo "a box is still open after OK"; exit 1; }

    # A quick tap on the right arrow steps once and leaves no repeat running: the scene (the
    # frame above the controls, where no caret blinks) does not change any more afterwards.
    xdotool mousemove --window "$wid" 719 525 click 1
    sleep 0.3
    "$grab" $((X + 8)) $((Y + 8)) 977 489 "$out/tap1.png" >/dev/null
    sleep 1
    "$grab" $((X + 8)) $((Y + 8)) 977 489 "$out/tap2.png" >/dev/null
    cmp -s "$out/tap1.png" "$out/tap2.png" || { echo "the scene still changes after a tap"; exit 1; }
    echo "tap: one step, no repeat"
fi

xdotool mousemove --window "$wid" 900 644 click 1   # "Закрыть"
set +e
timeout 30 tail --pid="$pid" -f /dev/null
wait "$pid"
code=$?
set -e
echo "exit code $code"
[ "$code" -eq 0 ]
