# shellcheck shell=bash
# find_window <seconds> <xdotool search options...>: prints the first visible window that
# matches, polling until it shows; fails after <seconds>. Sourced by the smoke scripts.
# A window that goes away while xdotool reads it (Wine makes and drops helper windows as a
# program starts) ends that search with an X error (BadWindow): the next poll tries again,
# where `xdotool search --sync` would have given up.
find_window() {
    local seconds=$1 wid end
    shift
    end=$((SECONDS + seconds))
    while [ "$SECONDS" -lt "$end" ]; do
        wid=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1) || true
        if [ -n "$wid" ] && xdotool getwindowgeometry "$wid" >/dev/null 2>&1; then
            echo "$wid"
            return 0
        fi
        sleep 0.5
    done
    return 1
}

# wait_until <seconds> <command...>: runs the command until it succeeds, a few times a second;
# fails when it has not succeeded within <seconds>. A fast machine waits no longer than it must,
# a busy one gets the whole time.
wait_until() {
    local seconds=$1 end
    shift
    end=$((${EPOCHREALTIME//[!0-9]/} + seconds * 1000000))  # in microseconds
    until "$@"; do
        [ "${EPOCHREALTIME//[!0-9]/}" -lt "$end" ] || return 1
        sleep 0.2
    done
}
