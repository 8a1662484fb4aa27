#!/usr/bin/env bash
# run_test.sh <run.sh> <fuzz_tripwire> <a sound fuzzer>: the runner must fail on a crashing
# fuzzer and show the input that crashed it, and pass a sound one.
set -uo pipefail
runner=$1 tripwire=$2 sound=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
printf 'crash here' >"$work/corpus/seed"

code=0
bash "$runner" "$tripwire" 1000 "$work/tripwire" "$work/corpus" >"$work/out" 2>&1 || code=$?
fail() { echo "runner test: $*"; sed 's/^/    /' "$work/out"; exit 1; }
[ "$code" -ne 0 ] || fail "a crashing fuzzer was reported as passing"
grep -q "FAILED with exit code" "$work/out" || fail "no exit code shown"
grep -q "deadly signal" "$work/out" || fail "the fuzzer's own report of the crash is not shown"
grep -q "Input that failed: $work/tripwire/crash-" "$work/out" || fail "the crash input is not named"
grep -q ">crash here<" "$work/out" || fail "the crash input's bytes are not shown"
echo "runner test: a crashing fuzzer fails, with its input shown"

code=0
bash "$runner" "$sound" 1000 "$work/sound" >"$work/out" 2>&1 || code=$?
[ "$code" -eq 0 ] || fail "a sound fuzzer was reported as failing"
grep -q "^Done 1000 runs" "$work/out" || fail "no closing line of the sound fuzzer"
echo "runner test: a sound fuzzer passes"
