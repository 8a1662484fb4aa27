#!/usr/bin/env bash
# wine.sh <program.exe> [arguments]: runs a Windows program under Debian's wine64 in the benches'
# own Wine prefix (made by windows/build.sh): no debug chatter, no Mono or Gecko install prompts.
# CMake uses it as the emulator that runs the cross-built tests.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${LAB_WINEPREFIX:-$root/build/windows-wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
# The offscreen platform reads its fonts from one folder: the prefix's, where the Liberation
# fonts lie under the names the benches ask for.
export QT_QPA_FONTDIR='C:\windows\Fonts'
# Wine keeps QT_* variables of the Linux side away from Windows programs and passes WINEQT_*
# ones on as QT_*: hand over the platform, font folder, scale factor and the like that way.
for name in $(compgen -e); do
    case $name in QT_*) export "WINE$name=${!name}" ;; esac
done
# In a terminal the program writes straight into it, as into a command prompt's console.
[ -t 1 ] && exec /usr/lib/wine/wine64 "$@"
# Wine starts its background services (services.exe, winedevice.exe, the desktop) from the first
# program that needs them, and they inherit that program's stdout and stderr: a pipe there
# (CMake's test listing, ctest) would then never see its end. The program writes into files,
# passed on when it ends.
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
run() {
    code=0
    started=$(date +%s%N)
    /usr/lib/wine/wine64 "$@" >"$out" 2>"$err" || code=$?
    took_ms=$((($(date +%s%N) - started) / 1000000))
}
run "$@"
# About once in two thousand runs of a busy test suite, Wine ends a program within a tenth of a
# second with a failure code, before it has written a byte. Such a run (failed within a second,
# silent) is started once more: a test program writes its first line at once, and a program that
# really fails that way fails again. Each second start is noted in the prefix's
# lab-restarts.log, which `./lab windows test` shows.
if [ "$code" -ne 0 ] && [ "$took_ms" -lt 1000 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
    echo "$(date -u +%FT%TZ) exit code $code after $took_ms ms, no output: $*" >>"$WINEPREFIX/lab-restarts.log"
    run "$@"
fi
cat "$out"
cat "$err" >&2
exit "$code"
