#!/usr/bin/env bash
# Cross-builds every stand for 64-bit Windows on Debian 12, tests them under Wine and packs the
# portable zip and the installer. Run through `./lab windows [step]` (the steps: usage below).
set -euo pipefail
# shellcheck source=scripts/lib/env.sh
. "$(dirname "$0")/../scripts/lib/env.sh"
LAB_BUILD=$LAB_ROOT/build/windows
export LAB_WINEPREFIX=${LAB_WINEPREFIX:-$LAB_ROOT/build/windows-wine}
mkdir -p "$LAB_CACHE/build"
# shellcheck source=scripts/lib/stands.sh
. "$LAB_ROOT/scripts/lib/stands.sh"
mapfile -t LAB_STANDS < <(lab_stands)

# shellcheck source=windows/qt.sh
. "$LAB_ROOT/windows/qt.sh"
# shellcheck source=scripts/lib/qt.sh
. "$LAB_ROOT/scripts/lib/qt.sh"
# shellcheck source=windows/libs.sh
. "$LAB_ROOT/windows/libs.sh"
# shellcheck source=windows/wineprefix.sh
. "$LAB_ROOT/windows/wineprefix.sh"
# shellcheck source=windows/package.sh
. "$LAB_ROOT/windows/package.sh"

usage() {
    cat <<'EOF'
usage: ./lab windows [step]
  qt        the static Qt for Windows (built once into the cache, or unpacked from a prebuilt
            archive in the folder LAB_QT_ARCHIVES names); `qt --archive` then writes such an
            archive of it into build/
  libs      giflib and GoogleTest for Windows (built once into the cache)
  build     every stand's .exe (stands.txt) and the test programs in build/windows/
  test      every test under Wine (offscreen), then each program in a real window under Wine,
            plain and with --scale fit
  package   build/windows/labbenches-<version>-win64.zip and -setup.exe, installer tested
  all       everything above (the default)
  help      this list
The cache is ${XDG_CACHE_HOME:-~/.cache}/labbenches/, keyed by versions and options.
EOF
}

project_version() {
    sed -n 's/^project(labbenches VERSION \([0-9.]*\).*/\1/p' "$LAB_ROOT/CMakeLists.txt"
}

build_programs() {
    local qt libs
    qt=$(qt_prefix windows)
    libs=$(libs_prefix)
    # The toolchain file and the preset (CMakePresets.json) find both cache folders here: their
    # keys are known only now.
    export LAB_WINDOWS_PREFIX="$qt;$libs"
    # CMake keeps the Qt it found first in its cache: a build folder made against another
    # static Qt (other options, other version) is made afresh rather than linked against it.
    if [ "$(cat "$LAB_BUILD/.qt-prefix" 2>/dev/null)" != "$qt" ]; then
        rm -rf "$LAB_BUILD"
        mkdir -p "$LAB_BUILD"
        echo "$qt" >"$LAB_BUILD/.qt-prefix"
    fi
    prepare_wine  # the test programs are listed under Wine while they are built
    (cd "$LAB_ROOT" && cmake --preset windows >/dev/null)
    cmake --build "$LAB_BUILD" --parallel "$LAB_JOBS"
}

test_programs() {
    prepare_wine
    smoke_prepare
    local restarts=$LAB_WINEPREFIX/lab-restarts.log
    rm -f "$restarts"
    ctest --test-dir "$LAB_BUILD" --output-on-failure -j "$LAB_JOBS" --timeout 300
    if [ -s "$restarts" ]; then
        echo "Started once more after Wine ended them silently at start (windows/wine.sh):"
        cat "$restarts"
    fi
    # At once after the offscreen tests, whose Wine server is still up: the real-window steps
    # must not meet their desktop.
    smoke_programs
}

# The Linux build's tools and pages the smoke and the report's test compare with, made before
# the Wine tests so that the smoke follows them at once.
smoke_prepare() {
    cmake --preset default -S "$LAB_ROOT" >/dev/null
    cmake --build --preset default --target pageshot scenecompare screengrab reportpdf >/dev/null
    rm -rf "$LAB_BUILD/smoke"
    mkdir -p "$LAB_BUILD/smoke"
    QT_QPA_PLATFORM=offscreen "$LAB_ROOT/build/default/tools/pageshot/pageshot" --geometry "$LAB_BUILD/smoke/linux" >/dev/null
}

# Each program under Wine with the real windows platform in a virtual X server, each X server
# with a Wine of its own (wine_display); its scene is compared with the Linux build's scene of
# the same page.
smoke_programs() {
    local linux=$LAB_ROOT/build/default out=$LAB_BUILD/smoke stand
    for stand in "${LAB_STANDS[@]}"; do
        wine_display 1280x1024 bash "$LAB_ROOT/tests/system/windows/smoke.sh" "$stand" \
            "$LAB_BUILD/$stand/$stand.exe" "$out" "$linux"
    done
    # Started from a shortcut there is no console: the answers show in a message box.
    for stand in "${LAB_STANDS[@]}"; do
        wine_display 1280x1024 bash "$LAB_ROOT/tests/system/windows/shortcut.sh" "$stand" \
            "$LAB_BUILD/$stand/$stand.exe" "$linux/tests/system/linux/screengrab" "$out"
    done
    # --scale fit with the real windows platform on a projector-sized screen.
    local fit w h scale
    for fit in "spectrolab 1280 800 1.125" "focuslab 1920 1080 1.5"; do
        read -r stand w h scale <<<"$fit"
        wine_display "${w}x$h" bash "$LAB_ROOT/tests/system/linux/fit.sh" "$stand" \
            "$LAB_BUILD/$stand/$stand.exe" "$linux/tests/system/linux/screengrab" \
            "$out/linux/geometry.json" "$scale" "$w" "$h" \
            "$LAB_ROOT/windows/wine.sh"
    done
}

step=${1:-all}
start=$SECONDS
case "$step" in
qt)
    ensure_qt windows
    case "${2:-}" in
    --archive) qt_archive windows "$LAB_ROOT/build" ;;
    "") ;;
    *) echo "usage: ./lab windows qt [--archive]" >&2; exit 2 ;;
    esac
    ;;
libs) ensure_libs ;;
build) ensure_qt windows; ensure_libs; build_programs ;;
test) test_programs ;;
package) package_programs ;;
all)
    ensure_qt windows
    ensure_libs
    build_programs
    test_programs
    package_programs
    ;;
help) usage; exit 0 ;;
*) usage >&2; exit 2 ;;
esac
echo "windows $step: done in $((SECONDS - start)) s"
