#!/usr/bin/env bash
# Builds every stand for the browser (WebAssembly) on Debian 12 from Debian's packages alone.
# Run through `./lab web [step]` (the steps: usage below).
set -euo pipefail
# shellcheck source=scripts/lib/env.sh
. "$(dirname "$0")/../scripts/lib/env.sh"
LAB_BUILD=$LAB_ROOT/build/web
mkdir -p "$LAB_CACHE/build"

# shellcheck source=scripts/lib/stands.sh
. "$LAB_ROOT/scripts/lib/stands.sh"
# shellcheck source=web/emsdk.sh
. "$LAB_ROOT/web/emsdk.sh"
# shellcheck source=web/qt.sh
. "$LAB_ROOT/web/qt.sh"
# shellcheck source=scripts/lib/qt.sh
. "$LAB_ROOT/scripts/lib/qt.sh"
# shellcheck source=web/libs.sh
. "$LAB_ROOT/web/libs.sh"
# shellcheck source=web/pages.sh
. "$LAB_ROOT/web/pages.sh"

usage() {
    cat <<'EOF'
usage: ./lab web [step]
  qt        the static single-threaded Qt for WebAssembly (built once into the cache, or
            unpacked from a prebuilt archive in the folder LAB_QT_ARCHIVES names); `qt
            --archive` then writes such an archive of it into build/
  libs      giflib, GoogleTest and Google Benchmark for WebAssembly (built once into the cache)
  build     every stand and the tests for WebAssembly (build/web/cmake/), the pages and
            their zip (build/web/site/, build/web/labbenches-<version>-web.zip)
  scorm     a SCORM 1.2 package of each stand for course systems
            (build/web/labbenches-<stand>-<version>-scorm12.zip), its lesson code LAB1 or the
            one given (`./lab web scorm CODE`); the course run-time and schemas its tests use
            (build/web/scorm/, from the npm registry into the cache)
  test      the tests under node, the table of results compared with the x86_64 build's
  benchmark the benchmark figures: page sizes, first frame against a bare Qt window, scene
            redraw against a plain fill, all in headless Chromium (JSON on stdout, a table on
            stderr)
  at-hand   exit code 0 when the wasm Qt is cached or its prebuilt archive is there
  all       qt, libs, build, scorm, test (the default)
  help      this list
The cache is ${XDG_CACHE_HOME:-~/.cache}/labbenches/, keyed by versions and options.
EOF
}

# Both stands and the tests, compiled with emscripten against the wasm Qt, in build/web/cmake;
# the x86_64 build's table writer beside them for the comparison.
build_web_programs() {
    local qt libs
    qt=$(qt_prefix wasm)
    libs=$(web_libs_prefix)
    # The x86_64 build's tables, pages, scene comparer, report and stands (the teacher's key),
    # for the tests.
    local stands
    stands=$(lab_stands)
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
    # The preset (CMakePresets.json) reads the cache folders from here: their keys are known
    # only now. EMSDK is exported by ensure_emsdk.
    LAB_WEB_QT=$qt LAB_WEB_PREFIX="$qt;$libs" cmake --preset web -S "$LAB_ROOT" >/dev/null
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
    ensure_qt wasm
    case "${2:-}" in
    --archive) qt_archive wasm "$LAB_ROOT/build" ;;
    "") ;;
    *) echo "usage: ./lab web qt [--archive]" >&2; exit 2 ;;
    esac
    ;;
libs) ensure_web_libs ;;
build) ensure_qt wasm; ensure_web_libs; build_web_programs; make_pages ;;
scorm) make_scorm_packages "${@:2}" ;;
test) test_web_programs ;;
benchmark) NODE_PATH=/usr/share/nodejs node "$LAB_ROOT/benchmarks/web.cjs" "$LAB_BUILD/site" "$LAB_BUILD/cmake/benchmarks" ;;
at-hand)
    # Exit code 0 when the wasm Qt needs no build from source (for CI).
    if qt_at_hand wasm; then
        echo "Qt for WebAssembly at hand: $(basename "$(qt_prefix wasm)")"
    else
        echo "Qt for WebAssembly not at hand: no $(basename "$(qt_prefix wasm)") in the cache nor in LAB_QT_ARCHIVES (${LAB_QT_ARCHIVES:-unset})"
        exit 1
    fi
    ;;
all) ensure_qt wasm; ensure_web_libs; build_web_programs; make_pages; make_scorm_packages; test_web_programs ;;
help) usage; exit 0 ;;
*) usage >&2; exit 2 ;;
esac
echo "web $step: done in $((SECONDS - start)) s"
