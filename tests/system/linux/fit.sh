#!/usr/bin/env bash
# Runs inside xvfb-run on a screen of the given size: start the stand with --scale fit, expect
# the window at the expected scale and wholly on the screen, tied to its menu entry (WM_CLASS),
# press «Эксперимент» where the scaled button is drawn, check the scene in a screenshot, press
# «Закрыть» and expect exit code 0.
#   fit.sh <stand> <program> <screengrab> <geometry.json of pageshot --geometry> <scale>
#          <screen width> <screen height> [emulator...]
# A Windows program runs under the emulator (windows/wine.sh), its window an X window of Wine's
# whose class is the .exe's file name.
set -euo pipefail
stand=$1 exe=$2 grab=$3 geometry=$4 scale=$5
screen_w=$6 screen_h=$7
emulator=("${@:8}")
out=${TMPDIR:-/tmp}/fit-$stand-$$
mkdir -p "$out"

# shellcheck source=tests/system/linux/findwindow.sh
. "$(dirname "$0")/findwindow.sh"
# shellcheck source=tests/system/linux/geometry.sh
. "$(dirname "$0")/geometry.sh"
page_geometry "$geometry" "$stand" || exit 2

"${emulator[@]}" "$exe" --scale fit &
pid=$!
wid=
if [ ${#emulator[@]} -gt 0 ]; then
    class=$(basename "$exe")
    wid=$(find_window 120 --class "^$class\$") || true
else
    class=$stand
    wid=$(find_window 60 --pid "$pid") || true
fi
[ -n "$wid" ] || { echo "no window for $stand"; kill "$pid"; exit 1; }

case "$stand" in
    spectrolab) sx=40 sy=40 ;;
    focuslab)   sx=30 sy=45 ;;
esac
# A point of the window's own pixels, in the screen's pixels.
px() { awk -v v="$1" -v f="$scale" 'BEGIN { printf "%d", v * f + 0.5 }'; }
want_w=$(px "${client[0]}") want_h=$(px "${client[1]}")
# A window can show before it has its final size and place: wait up to 10 s for the size.
geometry() {  # X, Y, WIDTH, HEIGHT of the client area
    local shell
    shell=$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null) && eval "$shell"
}
sized() { geometry && [ "$WIDTH" = "$want_w" ] && [ "$HEIGHT" = "$want_h" ]; }
wait_until 10 sized || true
geometry || { echo "the window of $stand is gone"; kill "$pid"; exit 1; }
echo "$stand on ${screen_w}x${screen_h}: window $WIDTH x $HEIGHT at $X,$Y"
[ "$WIDTH" = "$want_w" ] && [ "$HEIGHT" = "$want_h" ] ||
    { echo "expected $want_w x $want_h at scale $scale"; kill "$pid"; exit 1; }
[ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + WIDTH)) -le "$screen_w" ] &&
    [ $((Y + HEIGHT)) -le "$screen_h" ] || { echo "the window is not wholly on the screen"; kill "$pid"; exit 1; }

wm_class=$(xprop -id "$wid" WM_CLASS)
echo "$wm_class"
[[ "$wm_class" == *"\"$class\"" ]] || { echo "WM_CLASS does not name $class"; kill "$pid"; exit 1; }

xdotool mousemove --window "$wid" "$(px "${experiment[0]}")" "$(px "${experiment[1]}")" click 1
# The page shows after the next redraw (slower under Wine): poll for at most 30 s.
scene_shown() {
    colour=$("$grab" "$X" "$Y" "$WIDTH" "$HEIGHT" "$out/experiment.png" "$(px "$sx")" "$(px "$sy")")
    [ "$colour" = "#000000" ]
}
wait_until 30 scene_shown || true
echo "experiment page at ($sx,$sy): $colour"
[ "$colour" = "#000000" ] || { echo "the scene is not shown"; kill "$pid"; exit 1; }

xdotool mousemove --window "$wid" "$(px "${close[0]}")" "$(px "${close[1]}")" click 1
set +e
timeout 30 tail --pid="$pid" -f /dev/null
wait "$pid"
code=$?
set -e
echo "exit code $code"
[ "$code" -eq 0 ]
