#!/usr/bin/env bash
# Builds both benches for the browser (WebAssembly) on Debian 12 from Debian's packages alone.
# Run through `./lab web [step]`:
#   qt        the static single-threaded Qt for WebAssembly (built once into the cache, or
#             unpacked from a prebuilt archive in the folder LAB_QT_ARCHIVES names); `qt
#             --archive` then writes such an archive of it into build/
#   libs      giflib, GoogleTest and Google Benchmark for WebAssembly (built once into the cache)
#   build     both benches and the tests for WebAssembly (build/web/cmake/), the pages and
#             their zip (build/web/site/, build/web/labbenches-<version>-web.zip)
#   scorm     a SCORM 1.2 package of each bench for course systems
#             (build/web/labbenches-<bench>-<version>-scorm12.zip), its lesson code LAB1 or the
#             one given (`./lab web scorm CODE`); the course run-time and schemas its tests use
#             (build/web/scorm/, from the npm registry into the cache)
#   test      the tests under node, the table of results compared with the x86_64 build's
#   bench     the figures: page sizes, first frame against a bare Qt window, scene redraw
#             against a plain fill, all in headless Chromium (JSON on stdout, a table on stderr)
#   at-hand   exit code 0 when the wasm Qt is cached or its prebuilt archive is there
#   all       qt, libs, build, scorm, test (the default)
# The cache is ${XDG_CACHE_HOME:-~/.cache}/labbenches/, keyed by versions and options.
set -euo pipefail
LAB_ROOT=$(cd "$(dirname "$0")/.." && pwd)
LAB_CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/labbenches
LAB_JOBS=${LAB_JOBS:-$(nproc)}
LAB_BUILD=$LAB_ROOT/build/web
mkdir -p "$LAB_CACHE/build"

# shellcheck source=windows/sources.sh
. "$LAB_ROOT/windows/sources.sh"
# shellcheck source=windows/archive.sh
. "$LAB_ROOT/windows/archive.sh"
# shellcheck source=web/emsdk.sh
. "$LAB_ROOT/web/emsdk.sh"
# shellcheck source=web/qt.sh
. "$LAB_ROOT/web/qt.sh"
# shellcheck source=web/libs.sh
. "$LAB_ROOT/web/libs.sh"
# shellcheck source=web/pages.sh
. "$LAB_ROOT/web/pages.sh"

qt_host_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}

# Both benches and the tests, compiled with emscripten against the wasm Qt, in build/web/cmake;
# the x86_64 build's table writer beside them for the comparison.
build_web_programs() {
    local qt libs
    qt=$(web_qt_prefix)
    libs=$(web_libs_prefix)
    # The x86_64 build's tables, pages, scene comparer, report and benches (the teacher's key),
    # for the tests.
    local stands
    stands=$(sed -n 's/^\([a-z][a-z0-9_]*\) .*/\1/p' "$LAB_ROOT/stands.txt")
    cmake --preset default -S "$LAB_ROOT" >/dev/null
    # shellcheck disable=SC2086
    cmake --build --preset default --target sametable samescenes pageshot scenecompare reportpdf \
        $stands >/dev/null
    rm -rf "$LAB_BUILD/linux-pages"
    QT_QPA_PLATFORM=offscreen "$LAB_ROOT/build/default/tools/pageshot/pageshot" --dragged --lesson --geometry \
        "$LAB_BUILD/linux-pages" >/dev/null
    local dir=$LAB_BUILD/cmake
    # A build folder made against another wasm Qt is made afresh.
    if [ "$(cat "$dir/.qt-prefix" 2>/dev/null)" != "$qt" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        echo "$qt" >"$dir/.qt-prefix"
    fi
    cmake -G Ninja -S "$LAB_ROOT" -B "$dir" \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE="$EMSDK/emscripten/cmake/Modules/Platform/Emscripten.cmake" \
        -DCMAKE_FIND_ROOT_PATH="$qt;$libs" \
        -DCMAKE_PREFIX_PATH="$qt;$libs" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$LAB_ROOT/web/node.sh" \
        -DLAB_X86_BUILD="$LAB_ROOT/build/default" \
        -DLAB_WEB_SITE="$LAB_BUILD/site" -DLAB_LINUX_PAGES="$LAB_BUILD/linux-pages" \
        -DCMAKE_BUILD_TYPE=Release \
        -DLAB_BENCH=ON -DLAB_ASSETGEN=OFF >/dev/null
    cmake --build "$dir" --parallel "$LAB_JOBS"
}

make_scorm_packages() {
    bash "$LAB_ROOT/web/scorm.sh" npm "$LAB_CACHE" "$LAB_BUILD/scorm"
    bash "$LAB_ROOT/web/scorm.sh" package "$LAB_BUILD/site" "$LAB_BUILD/scorm" "$LAB_BUILD" "$@"
}

test_web_programs() {
    ctest --test-dir "$LAB_BUILD/cmake" --output-on-failure -j "$LAB_JOBS" --timeout 900
}

ensure_emsdk
step=${1:-all}
start=$SECONDS
case "$step" in
qt)
    ensure_web_qt
    case "${2:-}" in
    --archive) web_qt_archive "$LAB_ROOT/build" ;;
    "") ;;
    *) echo "usage: ./lab web qt [--archive]" >&2; exit 2 ;;
    esac
    ;;
libs) ensure_web_libs ;;
build) ensure_web_qt; ensure_web_libs; build_web_programs; make_pages ;;
scorm) make_scorm_packages "${@:2}" ;;
test) test_web_programs ;;
bench) NODE_PATH=/usr/share/nodejs node "$LAB_ROOT/web/bench.cjs" "$LAB_BUILD/site" "$LAB_BUILD/cmake/bench" ;;
at-hand)
    # Exit code 0 when the wasm Qt needs no build from source (for CI).
    if web_qt_at_hand; then
        echo "Qt for WebAssembly at hand: $(basename "$(web_qt_prefix)")"
    else
        echo "Qt for WebAssembly not at hand: no $(basename "$(web_qt_prefix)") in the cache nor in LAB_QT_ARCHIVES (${LAB_QT_ARCHIVES:-unset})"
        exit 1
    fi
    ;;
all) ensure_web_qt; ensure_web_libs; build_web_programs; make_pages; make_scorm_packages; test_web_programs ;;
*) sed -n '2,/^[^#]/{/^#/p}' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
esac
echo "web $step: done in $((SECONDS - start)) s"
