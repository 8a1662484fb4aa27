#!/usr/bin/env bash
# wine-test.sh: windows/wine.sh on programs that end at once. One that fails silently, or that
# Wine fails to start with only its own error lines, is started a second time, and the restart
# is noted with its exit code and Wine's error lines; one that fails with something to say, or
# succeeds, runs once, with its own output passed on untouched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LAB_WINE_RESTARTS=$work/restarts.log
# What counts here is silence and the exit code: a busy machine may take seconds to start one.
export LAB_WINE_QUICK_MS=300000
cc=x86_64-w64-mingw32-gcc-posix

# Each program notes every start in runs.txt in its folder.
cat >"$work/note.h" <<'C'
#include <stdio.h>
static void note_start(void) {
    FILE* f = fopen("runs.txt", "a");
    if (f) { fputs("start\n", f); fclose(f); }
}
C
printf '#include "note.h"\nint main(void) { note_start(); return 7; }\n' >"$work/silent.c"
printf '#include "note.h"\n#include <stdio.h>\nint main(void) { note_start(); fputs("said why\\n", stderr); return 3; }\n' >"$work/talks.c"
# Its DLL is taken away after linking: Wine cannot start it (0xC0000135) and says why only on
# its error channel.
printf '__declspec(dllexport) int lab_gone(void) { return 0; }\n' >"$work/gone.c"
printf 'int lab_gone(void);\nint main(void) { return lab_gone(); }\n' >"$work/nodll.c"
for p in silent talks; do
    mkdir -p "$work/$p"
    $cc -O2 -o "$work/$p/$p.exe" "$work/$p.c"
done
mkdir -p "$work/nodll"
$cc -shared -o "$work/nodll/lab-gone.dll" "$work/gone.c"
$cc -O2 -o "$work/nodll/nodll.exe" "$work/nodll.c" "$work/nodll/lab-gone.dll"
rm "$work/nodll/lab-gone.dll"

failures=0
# check <program> <expected exit code> <expected starts> <expected stderr> <restart log pattern or "">
check() {
    local p=$1 want_code=$2 want_starts=$3 want_err=$4 pattern=$5 code=0 starts problems=()
    rm -f "$LAB_WINE_RESTARTS"
    (cd "$work/$p" && "$here/../../../windows/wine.sh" "$p.exe" >"$work/$p.out" 2>"$work/$p.err") || code=$?
    starts=0
    [ ! -f "$work/$p/runs.txt" ] || starts=$(wc -l <"$work/$p/runs.txt")
    [ "$code" = "$want_code" ] || problems+=("exit code $code, not $want_code")
    [ "$p" = nodll ] || [ "$starts" = "$want_starts" ] || problems+=("started $starts times, not $want_starts")
    [ "$(tr -d '\r' <"$work/$p.err")" = "$want_err" ] || problems+=("stderr '$(cat "$work/$p.err")', not '$want_err'")
    if [ -n "$pattern" ]; then
        grep -Eq "$pattern" "$LAB_WINE_RESTARTS" 2>/dev/null || problems+=("no restart noted as /$pattern/")
    elif [ -s "$LAB_WINE_RESTARTS" ]; then
        problems+=("a restart noted: $(head -n 1 "$LAB_WINE_RESTARTS")")
    fi
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok   $p: exit code $code${pattern:+, noted: $(tr '\n' ' ' <"$LAB_WINE_RESTARTS")}"
    else
        # What the program's run left on stdout too: a run is silent only when both are empty.
        echo "FAIL $p: $(printf '%s; ' "${problems[@]}")stdout '$(head -c 400 "$work/$p.out" | tr -d '\r')'"
        failures=$((failures + 1))
    fi
}

#     program  code  starts  stderr      restart noted
check silent   7     2       ""          "exit code 7 .* no output: silent.exe"
check talks    3     1       "said why"  ""
check nodll    53    -       ""          "exit code 53 \(0xC0000135.*nodll.exe"
# Wine's own error line names the missing DLL in the note.
grep -q '^    [0-9a-f]*:err:.*lab-gone.dll' "$LAB_WINE_RESTARTS" ||
    { echo "FAIL nodll: Wine's error line is not in the note:"; cat "$LAB_WINE_RESTARTS"; failures=$((failures + 1)); }

# Wine failing before the program's start, with its error line but no thread number on it (as
# seen in CI: the shared user data's address taken), then starting it the second time.
cat >"$work/fake-wine64" <<'SH'
#!/usr/bin/env bash
if [ ! -f runs.txt ]; then
    echo "err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data: c0000018" >&2
    echo first >runs.txt
    exit 1
fi
echo start >>runs.txt
echo "ran"
SH
chmod +x "$work/fake-wine64"
mkdir -p "$work/nostart"
LAB_WINE64=$work/fake-wine64 check nostart 0 2 "" "exit code 1 .* no output: nostart.exe"
grep -q '^    err:virtual:.*shared user data' "$LAB_WINE_RESTARTS" ||
    { echo "FAIL nostart: Wine's error line is not in the note:"; cat "$LAB_WINE_RESTARTS"; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
