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
code=0
/usr/lib/wine/wine64 "$@" >"$out" 2>"$err" || code=$?
cat "$out"
cat "$err" >&2
exit "$code"
