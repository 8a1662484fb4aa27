#!/usr/bin/env bash
# The browser build draws every scene as the x86_64 build does: the x86_64 samescenes on the
# offscreen platform and the browser's samescenes page in headless Chromium write the same
# lines (a digest of each scene's pixels, the click targets, the read-outs).
# Usage: samescenes-test.sh <x86_64 samescenes> <folder of samescenes.html>
set -euo pipefail
x86=$1 pages=$2
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
QT_QPA_PLATFORM=offscreen "$x86" >"$dir/x86.txt" 2>/dev/null
NODE_PATH=/usr/share/nodejs node "$here/scenes.cjs" "$pages" "$dir/web.txt"
lines=$(wc -l <"$dir/x86.txt")
[ "$(tail -n 1 "$dir/x86.txt")" = end ] && [ "$lines" -gt 20000 ] ||
    { echo "the x86_64 scenes are incomplete ($lines lines)" >&2; exit 1; }
if ! cmp -s "$dir/x86.txt" "$dir/web.txt"; then
    echo "The browser build's scenes differ from the x86_64 build's ($lines lines):"
    diff "$dir/x86.txt" "$dir/web.txt" | head -n 20 | cut -c1-300
    echo "$(diff "$dir/x86.txt" "$dir/web.txt" | grep -c '^<') lines differ"
    exit 1
fi
echo "equal: $lines lines"
