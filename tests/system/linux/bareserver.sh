#!/usr/bin/env bash
# bareserver.sh <program> <starts>: the start of a kiosk or projector PC with no desktop session
# (`xinit <program> --scale fit`). Each of <starts> runs gets an X server of its own with no other
# client, started without -noreset, so it resets as soon as its last client leaves; the program
# starts with --scale fit while two busy loops keep the cores loaded, and must open its window.
# The window is seen in the server's framebuffer file (-fbdir): a checking X client would itself
# keep the server from resetting, and so hide what is tested.
set -euo pipefail
exe=$1 starts=$2
name=$(basename "$exe")
work=$(mktemp -d)
xpid= pid= load=()

stop() {  # stop <pid>...: ends the processes and waits for them
    local p
    for p in "$@"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
    for p in "$@"; do [ -n "$p" ] && wait "$p" 2>/dev/null || true; done
}
cleanup() {
    stop "$pid" "$xpid" "${load[@]}"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Polls `check` every tenth of a second until it succeeds; fails after `seconds`.
poll() {  # poll <seconds> <command...>
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}

for _ in 1 2; do
    (while :; do :; done) &
    load+=($!)
done

fb_sum() { cksum <"$work/fb/Xvfb_screen0" | cut -d' ' -f1; }
fb_changed() { [ "$(fb_sum)" != "$empty" ]; }
has_display() { [ -s "$work/display" ] || ! kill -0 "$xpid" 2>/dev/null; }
settled() { fb_changed || ! kill -0 "$pid" 2>/dev/null; }

for run in $(seq 1 "$starts"); do
    rm -rf "$work/fb" "$work/display"
    mkdir -p "$work/fb"
    # -displayfd: the server picks a free display itself and names it once it takes connections.
    Xvfb -displayfd 3 -fbdir "$work/fb" -screen 0 1920x1080x24 -br -nocursor -nolisten tcp \
        3>"$work/display" 2>"$work/xvfb.log" &
    xpid=$!
    poll 60 has_display || { echo "X server not ready within 60 s"; exit 1; }
    kill -0 "$xpid" 2>/dev/null || { cat "$work/xvfb.log"; echo "X server did not start"; exit 1; }
    display=:$(head -n 1 "$work/display")
    empty=$(fb_sum)

    DISPLAY=$display QT_QPA_PLATFORM=xcb "$exe" --scale fit 2>"$work/err" &
    pid=$!
    if ! poll 120 settled; then
        echo "start $run on $display: neither a window nor an exit within 120 s"
        exit 1
    fi
    if ! fb_changed; then
        code=0
        wait "$pid" || code=$?
        pid=
        echo "start $run on $display: $name ended with exit code $code and no window:"
        cat "$work/err"
        exit 1
    fi
    echo "start $run on $display: window open"
    stop "$pid" "$xpid"
    pid= xpid=
done
echo "$name: $starts of $starts starts opened their window"
