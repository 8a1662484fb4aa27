#!/usr/bin/env bash
# The built program without a window: --version and --help print and exit 0 with no display;
# a plain start with no display says so in one Russian line and exits 1; a bad --scale exits 2.
#   cli.sh <stand> [emulator...] <program>
# A Windows program runs under Wine (the emulator windows/wine.sh), whose windows are X windows:
# there "no display" is the same missing or unreachable X display, met when the first window is
# made rather than when the platform starts.
set -euo pipefail
stand=$1
shift
exe=("$@")
fail() { echo "FAIL: $*"; exit 1; }
# A Windows program ends its lines with CR LF, as Windows text does: the checks read them as LF.
lines() { if [[ ${exe[-1]} == *.exe ]]; then sed 's/\r$//'; else cat; fi; }

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${exe[@]}" --version | lines)
echo "$out"
[[ "$out" =~ ^$stand\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed '$out'"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${exe[@]}" --help | lines)
echo "$out"
[[ "$out" == "Использование: $stand"* ]] || fail "--help does not start with the usage"
[[ "$out" == *"--scale fit"* ]] || fail "--help does not name --scale fit"

set +e
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${exe[@]}" 2>&1 >/dev/null | lines)
code=$?
set -e
echo "no display: exit $code: $err"
[ "$code" -eq 1 ] || fail "expected exit code 1 without a display, got $code"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "expected one line, got: $err"
[[ "$err" == "$stand: нет дисплея"* ]] || fail "unexpected message: $err"

set +e
err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97 "${exe[@]}" --scale fit 2>&1 >/dev/null | lines)
code=$?
set -e
echo "unreachable display with --scale fit: exit $code: $err"
[ "$code" -eq 1 ] || fail "expected exit code 1 for a display that does not answer, got $code"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "expected one line, got: $err"
[[ "$err" == *"«:97»"* ]] || fail "unexpected message: $err"

set +e
err=$(env -u DISPLAY "${exe[@]}" --scale huge 2>&1 >/dev/null | lines)
code=$?
set -e
echo "bad scale: exit $code: $err"
[ "$code" -eq 2 ] || fail "expected exit code 2 for a bad --scale, got $code"

# A Windows program started in a console (a command prompt's window, here Wine's console on a
# terminal) writes its Russian lines legibly whatever the console's code page. The console
# draws a space as a step of the cursor.
if [[ ${exe[-1]} == *.exe ]]; then
    set +e
    shown=$(env -u DISPLAY timeout 60 script -qec "$(printf '%q ' "${exe[@]}") --scale huge" \
                /dev/null | sed 's/\x1b\[1C/ /g; s/\x1b\[[0-9;?]*[A-Za-z]//g; s/\r//g')
    code=$?
    set -e
    echo "bad scale in a console: exit $code: $shown"
    [ "$code" -eq 2 ] || fail "expected exit code 2 in a console, got $code"
    [[ "$shown" == *"$stand: неверный масштаб «huge»: нужно fit или число от 0,5 до 4"* ]] ||
        fail "the console shows: $shown"
fi
echo ok
