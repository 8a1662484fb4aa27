#!/usr/bin/env bash
# Runs inside xvfb-run: start the stand, wait for its window, press "Эксперимент", check that
# the scene shows, press "Закрыть" and expect the process to end with exit code 0.
#   smoke.sh <stand> <program> <screengrab> <geometry.json of pageshot --geometry>
set -euo pipefail
stand=$1 exe=$2 grab=$3 geometry=$4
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
# shellcheck source=tests/system/linux/findwindow.sh
. "$(dirname "$0")/findwindow.sh"
# shellcheck source=tests/system/linux/geometry.sh
. "$(dirname "$0")/geometry.sh"
page_geometry "$geometry" "$stand" || exit 2

wid=$(find_window 60 --pid "$pid") || true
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
[ "$WIDTH" = "${client[0]}" ] || { echo "unexpected width $WIDTH"; exit 1; }
[ "$colour" = "#ffffff" ] || { echo "title page is not white there"; exit 1; }

xdotool mousemove --window "$wid" "${experiment[@]}" click 1
wait_for_pixel "$out/experiment.png" "#000000" 30
echo "experiment page at ($sx,$sy): $colour"
[ "$colour" = "#000000" ] || { echo "the scene is not shown"; exit 1; }

if [ "$stand" = spectrolab ]; then
    # An error box while a button is held: letters in the wavelength read-out, then the upper
    # half of the spin button held for 0.8 s. Its first repeat fails; exactly one box may open,
    # and no other after the release. Return closes it and the stand takes input again.
    windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$wid" | sort -u; }
    count() { grep -c . || true; }
    # Polls `check` until it succeeds or 30 s have passed.
    within30() { local end=$((SECONDS + 30)); until "$@"; do [ "$SECONDS" -lt "$end" ] || return 1; sleep 0.1; done; }
    box_open() { boxes=$(windows); [ -n "$boxes" ]; }
    no_box() { [ -z "$(windows)" ]; }
    xdotool mousemove --window "$wid" 244 525 click 1 key ctrl+a type abc
    xdotool mousemove --window "$wid" 100 517 mousedown 1
    sleep 0.8   # how long the pupil holds the button
    xdotool mouseup 1
    within30 box_open || { echo "no error box after the held spin button"; exit 1; }
    echo "error boxes open after the held spin button: $(count <<<"$boxes")"
    [ "$(count <<<"$boxes")" = 1 ] || { echo "expected exactly one error box"; exit 1; }
    xdotool windowfocus --sync "$boxes" key Return
    within30 no_box || { echo "a box is still open after OK"; exit 1; }

    # A quick tap on the right arrow steps once and leaves no repeat running: the scene (the
    # frame above the controls, where no caret blinks) changes once, and not again in the
    # second that follows. A second error box, had one opened, would keep the tap from stepping.
    frame() { "$grab" $((X + 8)) $((Y + 8)) 977 489 "$out/$1.png" >/dev/null; }
    stepped() { frame tap1; ! cmp -s "$out/tap0.png" "$out/tap1.png"; }
    # The box's place on the window is painted over after it closes: start from a frame that
    # has stopped changing.
    steady() { frame tap0; sleep 0.5; frame tapA; cmp -s "$out/tap0.png" "$out/tapA.png"; }
    within30 steady || { echo "the scene keeps changing after the box closed"; exit 1; }
    xdotool mousemove --window "$wid" 719 525 click 1
    within30 stepped || { echo "a tap on the arrow does not step"; exit 1; }
    sleep 1   # a repeat left running would step ten times in this second
    frame tap2
    cmp -s "$out/tap1.png" "$out/tap2.png" || { echo "the scene still changes after a tap"; exit 1; }
    no_box || { echo "an error box opened after OK"; exit 1; }
    echo "tap: one step, no repeat"
fi

xdotool mousemove --window "$wid" "${close[@]}" click 1
timeout 30 tail --pid="$pid" -f /dev/null || { echo "$stand did not close"; exit 1; }
set +e
wait "$pid"
code=$?
set -e
echo "exit code $code"
[ "$code" -eq 0 ]
