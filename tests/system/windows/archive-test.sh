#!/usr/bin/env bash
# archive-test.sh: how `./lab windows` gets its static Qt when a folder of prebuilt archives is
# named (LAB_QT_ARCHIVES), on a tiny fake Qt folder in a private cache. The source build is
# replaced by a stand-in that marks the folder it makes, so each case shows which way was taken.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
LAB_ROOT=$(cd "$here/../../.." && pwd)
# shellcheck source=windows/qt.sh
. "$LAB_ROOT/windows/qt.sh"
# shellcheck source=scripts/lib/qt.sh
. "$LAB_ROOT/scripts/lib/qt.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
name=qt-6.0.0-mingw64-static-0123456789ab
qt_prefix() { echo "$LAB_CACHE/$name"; }
build_qt() {
    rm -rf "$1"
    mkdir -p "$1"
    echo built >"$1/built-from-source"
    touch "$1/.complete"
}

# The folder as a finished build leaves it, and its archive made the documented way.
origin=$work/origin
mkdir -p "$origin/$name/lib/cmake/Qt6" "$origin/$name/include/QtCore"
echo 'set(Qt6_FOUND TRUE)' >"$origin/$name/lib/cmake/Qt6/Qt6Config.cmake"
head -c 200000 /dev/urandom >"$origin/$name/lib/libQt6Core.a"
touch "$origin/$name/.complete"
good=$work/good
mkdir -p "$good"
tar -C "$origin" -cf - "$name" | zstd -q >"$good/$name.tar.zst"
(cd "$good" && sha256sum "$name.tar.zst" >"$name.tar.zst.sha256")

# The same archive with a .sha256 that names another sum.
wrongsum=$work/wrongsum
mkdir -p "$wrongsum"
cp "$good/$name.tar.zst" "$wrongsum/"
printf '%064d  %s\n' 0 "$name.tar.zst" >"$wrongsum/$name.tar.zst.sha256"

# An archive cut short, as a copy stopped halfway, whose .sha256 was written from the cut file:
# the sum matches, the unpack fails midway.
cut=$work/cut
mkdir -p "$cut"
head -c "$(($(stat -c %s "$good/$name.tar.zst") / 2))" "$good/$name.tar.zst" >"$cut/$name.tar.zst"
(cd "$cut" && sha256sum "$name.tar.zst" >"$name.tar.zst.sha256")

# The sum file may name the archive by any path: only the sum counts.
otherpath=$work/otherpath
mkdir -p "$otherpath"
cp "$good/$name.tar.zst" "$otherpath/"
sha256sum "$otherpath/$name.tar.zst" >"$otherpath/$name.tar.zst.sha256"

failures=0
# check <case> <archives folder or ""> <expected: archive|source> <message pattern> [cache]
# The cache starts empty; with "stale" it already holds a folder of that name without .complete,
# as an unpack or build stopped halfway leaves it; with "as-is" it stays as the case left it.
check() {
    local what=$1 folder=$2 want=$3 pattern=$4 cache=${5:-} got log
    LAB_CACHE=$work/cache-$what
    if [ "$cache" != as-is ]; then
        rm -rf "$LAB_CACHE"
    fi
    if [ "$cache" = stale ]; then
        mkdir -p "$LAB_CACHE/$name"
        echo partial >"$LAB_CACHE/$name/left-over"
    fi
    log=$work/$what.log
    LAB_QT_ARCHIVES=$folder ensure_qt windows >"$log" 2>&1 || { echo "FAIL $what: ensure_qt failed"; cat "$log"; failures=$((failures + 1)); return; }
    local prefix=$LAB_CACHE/$name problems=()
    if [ -f "$prefix/built-from-source" ]; then got=source; else got=archive; fi
    [ "$got" = "$want" ] || problems+=("took the $got, not the $want")
    [ -f "$prefix/.complete" ] || problems+=("no .complete")
    if [ "$got" = archive ]; then
        diff -r "$origin/$name" "$prefix" >/dev/null || problems+=("the unpacked folder differs from the archived one")
    fi
    [ ! -e "$prefix/left-over" ] || problems+=("a file of the stopped unpack is left")
    compgen -G "$LAB_CACHE/.unpack-*" >/dev/null && problems+=("an unpack folder is left in the cache")
    grep -Eq "$pattern" "$log" || problems+=("no line matching /$pattern/")
    [ "$(wc -l <"$log")" -le 2 ] || problems+=("more than two lines said")
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok   $what: $(head -n 1 "$log")"
    else
        echo "FAIL $what: $(printf '%s; ' "${problems[@]}")"
        sed 's/^/     /' "$log"
        failures=$((failures + 1))
    fi
}

#     case        folder        taken    what it says
check good        "$good"       archive  "unpacked from .*$name.tar.zst"
check otherpath   "$otherpath"  archive  "unpacked from"
check stale       "$good"       archive  "unpacked from" stale
check wrongsum    "$wrongsum"   source   "SHA-256 sum [0-9a-f]{64}, not 0{64}.*building .* from source"
check cut         "$cut"        source   "does not unpack.*building .* from source"
check cutstale    "$cut"        source   "does not unpack" stale
check missing     "$work/none"  source   "No prebuilt archive .*$name.tar.zst.*building .* from source"
check unset       ""            source   "No prebuilt archive folder.*building .* from source"

# A cache folder that is complete is kept as it is: no archive is looked at.
LAB_CACHE=$work/cache-good
echo kept >"$LAB_CACHE/$name/kept"
LAB_QT_ARCHIVES=$wrongsum ensure_qt windows >"$work/kept.log"
if [ -f "$LAB_CACHE/$name/kept" ] && grep -q cached "$work/kept.log"; then
    echo "ok   kept: $(cat "$work/kept.log")"
else
    echo "FAIL kept: the complete cache folder was not kept"
    failures=$((failures + 1))
fi
rm "$LAB_CACHE/$name/kept"

# The archive `./lab windows qt --archive` writes is taken back as it was.
made=$work/made
archive_make "$LAB_CACHE/$name" "$made" >/dev/null
check made "$made" archive "unpacked from"
if [ ! -f "$made/$name.tar.zst" ] || ! (cd "$made" && sha256sum --quiet -c "$name.tar.zst.sha256"); then
    echo "FAIL made: the written archive's .sha256 does not check"
    failures=$((failures + 1))
fi

# An unpack killed halfway (the machine stopped, the job cancelled) is not taken for a complete
# Qt by the next run. The archive lists .complete first, as archives sorted by name do; the
# stand-in zstd passes on part of it and then hangs until it is killed with the whole run.
sorted=$work/sorted
mkdir -p "$sorted" "$work/bin"
tar -C "$origin" --sort=name -cf - "$name" | zstd -q >"$sorted/$name.tar.zst"
(cd "$sorted" && sha256sum "$name.tar.zst" >"$name.tar.zst.sha256")
cat >"$work/bin/zstd" <<EOF
#!/usr/bin/env bash
$(command -v zstd) "\$@" | head -c 100000
touch "$work/stalled"
exec sleep 300
EOF
chmod +x "$work/bin/zstd"
LAB_CACHE=$work/cache-killed
# In a session of its own, whose number it leaves in a file: the whole of it is killed at once.
(
    PATH=$work/bin:$PATH LAB_QT_ARCHIVES=$sorted LAB_ROOT=$LAB_ROOT setsid bash -c \
        'echo $$ >"$1"; . "$LAB_ROOT/scripts/lib/archive.sh"; archive_take "$0" "$LAB_QT_ARCHIVES"' \
        "$LAB_CACHE/$name" "$work/unpacker" >/dev/null 2>&1 &
)
for _ in $(seq 1 600); do
    [ -f "$work/stalled" ] && break
    sleep 0.1
done
kill -KILL -- "-$(cat "$work/unpacker")" 2>/dev/null || true
if [ ! -f "$work/stalled" ]; then
    echo "FAIL killed: the stand-in zstd never ran"
    failures=$((failures + 1))
else
    check killed "" source "building .* from source" as-is
fi

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
