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
exec /usr/lib/wine/wine64 "$@"
