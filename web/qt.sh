# shellcheck shell=bash disable=SC2034  # the settings are read by scripts/lib/qt.sh
# The static, single-threaded Qt for WebAssembly: what scripts/lib/qt.sh needs of this target
# (wasm) to build it once into the cache, or to unpack its prebuilt archive. Sourced by
# web/build.sh after web/emsdk.sh.

# The Windows build's module and feature list, for the browser: no threads (a page served
# without cross-origin isolation has none), OpenGL ES 2 on (Qt's wasm compositor draws through
# WebGL), no tablet events.
QT_WASM_OPTIONS=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    -DFEATURE_thread=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_testlib=ON
    -DFEATURE_freetype=ON
    -DFEATURE_system_freetype=OFF
    -DFEATURE_harfbuzz=ON
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_fontconfig=OFF
    -DFEATURE_icu=OFF
    -DFEATURE_zstd=OFF
)
QT_WASM_KEYED=()
QT_WASM_FOLDER=wasm
QT_WASM_NAME="Qt for WebAssembly"
QT_WASM_DURATION="30 to 45 minutes on 2 cores"
QT_WASM_RESUMES=yes

qt_wasm_compiler() {
    emscripten_version
}

qt_wasm_toolchain() {
    echo "$EMSDK/emscripten/cmake/Modules/Platform/Emscripten.cmake"
}
