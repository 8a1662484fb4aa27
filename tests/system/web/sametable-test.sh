#!/usr/bin/env bash
# The browser build computes every result as the x86_64 build does: both builds' table writers
# (tools/sametable) write the table of every reachable setting, and the tables must be equal
# line for line.
# Usage: sametable-test.sh <x86_64 sametable> <node runner> <wasm sametable.js>
set -euo pipefail
x86=$1 node=$2 wasm=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$x86" >"$dir/x86.txt"
"$node" "$wasm" >"$dir/wasm.txt"
lines=$(wc -l <"$dir/x86.txt")
[ "$lines" -gt 100000 ] || { echo "the x86_64 table has only $lines lines" >&2; exit 1; }
if ! cmp -s "$dir/x86.txt" "$dir/wasm.txt"; then
    echo "The browser build's results differ from the x86_64 build's ($lines lines):"
    diff "$dir/x86.txt" "$dir/wasm.txt" | head -n 40
    echo "$(diff "$dir/x86.txt" "$dir/wasm.txt" | grep -c '^<') lines differ"
    exit 1
fi
echo "equal: $lines lines"
