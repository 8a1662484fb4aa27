#!/usr/bin/env bash
# run.sh <fuzzer> <runs> <artifact dir> [corpus dir...]: runs one libFuzzer target for <runs>
# inputs. On success prints libFuzzer's closing line; when the target crashes, leaks, hangs or
# ends with any other failure, prints its exit code, the last lines of its output and every input
# it left behind (path and bytes), and fails.
set -uo pipefail
fuzzer=$1 runs=$2 artifacts=$3
shift 3
name=$(basename "$fuzzer")
mkdir -p "$artifacts"
log=$artifacts/$name.log
code=0
"$fuzzer" -runs="$runs" -artifact_prefix="$artifacts/" "$@" >"$log" 2>&1 || code=$?
if [ "$code" -eq 0 ]; then
    grep -E "^Done" "$log" || echo "$name: done"
    exit 0
fi
echo "$name FAILED with exit code $code. The last lines of its output ($log):"
tail -n 40 "$log" | sed 's/^/    /'
found=0
for input in "$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-* \
             "$artifacts"/oom-* "$artifacts"/slow-unit-*; do
    [ -f "$input" ] || continue
    found=1
    echo "Input that failed: $input ($(wc -c <"$input") bytes):"
    od -A d -t x1z -v "$input" | head -n 16 | sed 's/^/    /'
done
[ "$found" -eq 1 ] || echo "It left no failing input behind."
exit 1
