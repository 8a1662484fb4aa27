#!/usr/bin/env bash
# wine.sh <program.exe> [arguments]: runs a Windows program under Debian's wine64 in the stands'
# own Wine prefix (made by windows/build.sh): no debug chatter, no Mono or Gecko install prompts.
# CMake uses it as the emulator that runs the cross-built tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${LAB_WINEPREFIX:-$root/build/windows-wine}
export WINEDLLOVERRIDES="mscoree,mshtml="
# The offscreen platform reads its fonts from one folder: the prefix's, where the Liberation
# fonts lie under the names the stands ask for.
export QT_QPA_FONTDIR='C:\windows\Fonts'
# Wine keeps QT_* variables of the Linux side away from Windows programs and passes WINEQT_*
# ones on as QT_*: hand over the platform, font folder, scale factor and the like that way.
for name in $(compgen -e); do
    case $name in QT_*) export "WINE$name=${!name}" ;; esac
done
# LAB_WINE64 stands in for Wine's loader in the runner's own test.
wine64=${LAB_WINE64:-/usr/lib/wine/wine64}
# In a terminal the program writes straight into it, as into a command prompt's console.
[ -t 1 ] && WINEDEBUG=${WINEDEBUG:--all} exec "$wine64" "$@"
# Wine starts its background services (services.exe, winedevice.exe, the desktop) from the first
# program that needs them, and they inherit that program's stdout and stderr: a pipe there
# (CMake's test listing, ctest) would then never see its end. The program writes into files,
# passed on when it ends.
out=$(mktemp) err=$(mktemp) wine_err=$(mktemp)
trap 'rm -f "$out" "$err" "$wine_err"' EXIT
# Wine's own error lines ("0118:err:<channel>:<function> ...", or without the thread's number
# when Wine fails before its first thread, as "err:virtual:virtual_alloc_first_teb ...") are
# kept, apart from the program's output: they are shown only when Wine ends a program silently
# (below). A WINEDEBUG of the caller's is passed on as it is.
wine_lines='^([0-9a-f]+:)?err:'
if [ -z "${WINEDEBUG+set}" ]; then
    export WINEDEBUG=-all,err+all
    keep_apart=1
fi
# exit_name <code>: what a Linux exit status of wine64 says. Wine passes on the low byte of the
# Windows exit code: 53 is STATUS_DLL_NOT_FOUND (0xC0000135), 66 STATUS_DLL_INIT_FAILED
# (0xC0000142), 5 an access violation (0xC0000005); above 128 a Linux signal ended wine64 itself.
exit_name() {
    case $1 in
        53) echo "0xC0000135: a DLL not found" ;;
        66) echo "0xC0000142: a DLL failed to initialise" ;;
        5) echo "0xC0000005: access violation" ;;
        *) if [ "$1" -gt 128 ]; then echo "signal $(kill -l "$(($1 - 128))")"; else echo "the program's own code"; fi ;;
    esac
}
run() {
    code=0
    started=$(date +%s%N)
    "$wine64" "$@" >"$out" 2>"$err" || code=$?
    took_ms=$((($(date +%s%N) - started) / 1000000))
    : >"$wine_err"
    if [ -n "${keep_apart:-}" ] && grep -Eq "$wine_lines" "$err"; then
        grep -E "$wine_lines" "$err" >"$wine_err" || true
        grep -Ev "$wine_lines" "$err" >"$err.program" || true
        mv "$err.program" "$err"
    fi
}
run "$@"
# About once in two thousand runs of a busy test suite Wine has ended a program within a tenth of
# a second with a failure code, before it wrote a byte; once it said why, before the program
# started: it could not map its shared user data (0xC0000018, an address already taken). Such a run (failed within a second,
# silent; LAB_WINE_QUICK_MS sets the time) is started once more: a test program writes its first line at once, and a program that
# really fails that way fails again. Each second start is noted with the exit code and Wine's
# error lines in the prefix's lab-restarts.log (or LAB_WINE_RESTARTS), which `./lab windows test`
# shows.
if [ "$code" -ne 0 ] && [ "$took_ms" -lt "${LAB_WINE_QUICK_MS:-1000}" ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
    {
        printf '%s exit code %s (%s) after %s ms, no output: %s\n' "$(date -u +%FT%TZ)" "$code" \
            "$(exit_name "$code")" "$took_ms" "$*"
        if [ -s "$wine_err" ]; then sed 's/^/    /' "$wine_err"; else echo "    (no error line of Wine's)"; fi
    } >>"${LAB_WINE_RESTARTS:-$WINEPREFIX/lab-restarts.log}"
    run "$@"
fi
cat "$out"
cat "$err" >&2
exit "$code"
