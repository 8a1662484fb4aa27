# Builds the static, single-threaded Qt for WebAssembly once from Debian's own source of the
# installed Qt (or unpacks a prebuilt archive of it) and keeps it in the cache, keyed by the Qt
# version, the emscripten version and the options below. Sourced by web/build.sh.

# The Windows build's module and feature list, for the browser: no threads (a page served
# without cross-origin isolation has none), OpenGL ES 2 on (Qt's wasm compositor draws through
# WebGL), no tablet events.
QT_WEB_OPTIONS=(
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

web_qt_prefix() {
    local version key
    version=$(qt_host_version)
    key=$( {
        echo "$version"
        emscripten_version
        printf '%s\n' "${QT_WEB_OPTIONS[@]}"
    } | sha256sum | cut -c1-12)
    echo "$LAB_CACHE/qt-${version%%+*}-wasm-static-$key"
}

# ensure_web_qt: the wasm Qt in the cache: kept from an earlier run, else unpacked from a
# prebuilt archive in the folder LAB_QT_ARCHIVES names, else built from source.
ensure_web_qt() {
    local prefix
    prefix=$(web_qt_prefix)
    if [ -f "$prefix/.complete" ]; then
        echo "Qt for WebAssembly: $prefix (cached)"
        return 0
    fi
    local start=$EPOCHREALTIME
    if archive_take "$prefix" "${LAB_QT_ARCHIVES:-}"; then
        echo "Qt for WebAssembly: $prefix (unpacked from ${LAB_QT_ARCHIVES%/}/$(basename "$prefix").tar.zst in $(elapsed "$start") s)"
        return 0
    fi
    build_web_qt "$prefix"
}

build_web_qt() {
    local prefix=$1 version src build
    version=$(qt_host_version)
    src="$LAB_CACHE/src/qt6-base-$version"
    build="$LAB_CACHE/build/$(basename "$prefix")"
    if [ ! -f "$src/CMakeLists.txt" ]; then
        echo "Fetching Debian's source of qt6-base $version"
        fetch_source qt6-base "$version" "$src"
    fi
    echo "Building the static Qt for WebAssembly into $prefix (30 to 45 minutes on 2 cores)"
    local start=$SECONDS
    rm -rf "$prefix"
    local log="$build.log"
    # A build stopped halfway (CI gives it only the time it has) goes on where it stopped: its
    # folder is named by the same key, and a configuration that finished left build.ninja.
    if [ -f "$build/build.ninja" ]; then
        echo "Going on with the build in $build" | tee -a "$log"
    else
        rm -rf "$build"
        mkdir -p "$build"
        cmake -G Ninja -S "$src" -B "$build" \
            -DCMAKE_TOOLCHAIN_FILE="$EMSDK/emscripten/cmake/Modules/Platform/Emscripten.cmake" \
            -DQT_HOST_PATH=/usr \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            -DCMAKE_INSTALL_PREFIX="$prefix" \
            "${QT_WEB_OPTIONS[@]}" >"$log" 2>&1 ||
            { tail -n 40 "$log"; rm -rf "$build"; echo "Configuring Qt for WebAssembly failed; the whole log: $log" >&2; return 1; }
    fi
    cmake --build "$build" --parallel "$LAB_JOBS" >>"$log" 2>&1 ||
        { tail -n 40 "$log"; echo "Building Qt for WebAssembly failed; the whole log: $log" >&2; return 1; }
    cmake --install "$build" >/dev/null
    touch "$prefix/.complete"
    rm -rf "$build"
    echo "Qt for WebAssembly built in $((SECONDS - start)) s"
}

# web_qt_at_hand: whether the wasm Qt is in the cache or its prebuilt archive (with its sum) in
# the folder LAB_QT_ARCHIVES names, so that no build from source is needed.
web_qt_at_hand() {
    local prefix name
    prefix=$(web_qt_prefix)
    name=$(basename "$prefix")
    [ -f "$prefix/.complete" ] && return 0
    [ -n "${LAB_QT_ARCHIVES:-}" ] && [ -f "$LAB_QT_ARCHIVES/$name.tar.zst" ] &&
        [ -f "$LAB_QT_ARCHIVES/$name.tar.zst.sha256" ]
}

web_qt_archive() {
    archive_make "$(web_qt_prefix)" "$1"
}
