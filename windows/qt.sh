# Builds the static Qt for Windows once from Debian's own source of the installed Qt (or unpacks a
# prebuilt archive of it) and keeps it in the cache, keyed by the Qt version, the compiler and the
# options below. Sourced by windows/build.sh.

# The modules and features the benches use; everything else is off to keep the build short.
QT_WINDOWS_OPTIONS=(
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_opengl=OFF
    -DFEATURE_dynamicgl=OFF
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
    # The programs draw their text with FreeType, as on Linux: the scenes' unsmoothed labels
    # then come out in the same pixels from the same font file. QT_QPA_PLATFORM still overrides.
    -DQT_QPA_DEFAULT_PLATFORM=windows:fontengine=freetype
)

qt_host_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}

# qt_prefix: where the static Qt of this configuration lives (or will live).
qt_prefix() {
    local version key
    version=$(qt_host_version)
    key=$( {
        echo "$version"
        x86_64-w64-mingw32-g++-posix --version | head -n 1
        printf '%s\n' "${QT_WINDOWS_OPTIONS[@]}"
        cat "$LAB_ROOT/windows/mingw-w64.cmake"
    } | sha256sum | cut -c1-12)
    echo "$LAB_CACHE/qt-${version%%+*}-mingw64-static-$key"
}

# ensure_qt: the static Qt in the cache: kept from an earlier run, else unpacked from a prebuilt
# archive in the folder LAB_QT_ARCHIVES names (windows/archive.sh), else built from source.
ensure_qt() {
    local prefix
    prefix=$(qt_prefix)
    if [ -f "$prefix/.complete" ]; then
        echo "Static Qt for Windows: $prefix (cached)"
        return 0
    fi
    local start=$EPOCHREALTIME
    if archive_take "$prefix" "${LAB_QT_ARCHIVES:-}"; then
        echo "Static Qt for Windows: $prefix (unpacked from ${LAB_QT_ARCHIVES%/}/$(basename "$prefix").tar.zst in $(elapsed "$start") s)"
        return 0
    fi
    build_qt "$prefix"
}

# build_qt <prefix>: builds the static Qt from Debian's source into <prefix>.
build_qt() {
    local prefix=$1 version src build
    version=$(qt_host_version)
    src="$LAB_CACHE/src/qt6-base-$version"
    build="$LAB_CACHE/build/$(basename "$prefix")"
    if [ ! -f "$src/CMakeLists.txt" ]; then
        echo "Fetching Debian's source of qt6-base $version"
        fetch_source qt6-base "$version" "$src"
    fi
    echo "Building the static Qt for Windows into $prefix (about half an hour on 2 cores)"
    local start=$SECONDS
    rm -rf "$build" "$prefix"
    mkdir -p "$build"
    local log="$build.log"
    cmake -G Ninja -S "$src" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$LAB_ROOT/windows/mingw-w64.cmake" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "${QT_WINDOWS_OPTIONS[@]}" >"$log" 2>&1 &&
        cmake --build "$build" --parallel "$LAB_JOBS" >>"$log" 2>&1 ||
        { tail -n 40 "$log"; echo "Building Qt failed; the whole log: $log" >&2; return 1; }
    cmake --install "$build" >/dev/null
    touch "$prefix/.complete"
    rm -rf "$build"
    echo "Static Qt built in $((SECONDS - start)) s"
}

# qt_archive <folder>: a prebuilt archive of the cached static Qt, for LAB_QT_ARCHIVES.
qt_archive() {
    archive_make "$(qt_prefix)" "$1"
}
