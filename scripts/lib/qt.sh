# shellcheck shell=bash
# The static Qt of a cross build, built once from Debian's own source of the installed Qt (or
# unpacked from a prebuilt archive of it) and kept in the cache, keyed by the Qt version, the
# compiler and the target's options. Sourced by windows/build.sh and web/build.sh after the
# target's own file (windows/qt.sh, web/qt.sh), which defines for its <target> (windows, wasm):
#   QT_<TARGET>_OPTIONS     Qt's configure options
#   QT_<TARGET>_KEYED       files whose text is part of the key, after the options
#   QT_<TARGET>_FOLDER      the middle of the cache folder's name (qt-<version>-<folder>-static-<key>)
#   QT_<TARGET>_NAME        what the messages call this Qt
#   QT_<TARGET>_DURATION    how long a build from source takes, for its message
#   QT_<TARGET>_RESUMES     "yes": a build stopped halfway goes on where it stopped
#   qt_<target>_compiler    prints the compiler's version, for the key
#   qt_<target>_toolchain   prints the CMake toolchain file Qt is configured with
# The key's text and the folder's name must stay as they are: CI's cache and the prebuilt
# archives are found by them, and a new name costs a Qt build from source.

# shellcheck source=scripts/lib/archive.sh
. "$(dirname "${BASH_SOURCE[0]}")/archive.sh"
# shellcheck source=scripts/lib/sources.sh
. "$(dirname "${BASH_SOURCE[0]}")/sources.sh"

qt_host_version() {
    dpkg-query -W -f='${Version}' qt6-base-dev
}

# qt_setting <target> <SETTING>: the target's QT_<TARGET>_<SETTING>.
qt_setting() {
    local name="QT_${1^^}_$2"
    echo "${!name}"
}

# qt_prefix <target>: where the static Qt of this configuration lives (or will live).
qt_prefix() {
    local target=$1 version key
    local -n options="QT_${target^^}_OPTIONS" keyed="QT_${target^^}_KEYED"
    version=$(qt_host_version)
    key=$( {
        echo "$version"
        "qt_${target}_compiler"
        printf '%s\n' "${options[@]}"
        if [ ${#keyed[@]} -gt 0 ]; then cat "${keyed[@]}"; fi
    } | sha256sum | cut -c1-12)
    echo "$LAB_CACHE/qt-${version%%+*}-$(qt_setting "$target" FOLDER)-static-$key"
}

# ensure_qt <target>: the static Qt in the cache: kept from an earlier run, else unpacked from a
# prebuilt archive in the folder LAB_QT_ARCHIVES names, else built from source.
ensure_qt() {
    local target=$1 prefix label
    prefix=$(qt_prefix "$target")
    label=$(qt_setting "$target" NAME)
    if [ -f "$prefix/.complete" ]; then
        echo "$label: $prefix (cached)"
        return 0
    fi
    local start=$EPOCHREALTIME
    if archive_take "$prefix" "${LAB_QT_ARCHIVES:-}"; then
        echo "$label: $prefix (unpacked from ${LAB_QT_ARCHIVES%/}/$(basename "$prefix").tar.zst in $(elapsed "$start") s)"
        return 0
    fi
    build_qt "$prefix" "$target"
}

# build_qt <prefix> <target>: builds the static Qt from Debian's source into <prefix>.
build_qt() {
    local prefix=$1 target=$2 version src build what
    local -n options="QT_${target^^}_OPTIONS"
    what=$(qt_setting "$target" NAME)
    what="the static ${what#Static }"
    version=$(qt_host_version)
    src="$LAB_CACHE/src/qt6-base-$version"
    build="$LAB_CACHE/build/$(basename "$prefix")"
    if [ ! -f "$src/CMakeLists.txt" ]; then
        echo "Fetching Debian's source of qt6-base $version"
        fetch_source qt6-base "$version" "$src"
    fi
    echo "Building $what into $prefix ($(qt_setting "$target" DURATION))"
    local start=$SECONDS
    rm -rf "$prefix"
    local log="$build.log"
    # A build stopped halfway (CI gives it only the time it has) may go on where it stopped:
    # its folder is named by the same key, and a configuration that finished left build.ninja.
    if [ "$(qt_setting "$target" RESUMES)" = yes ] && [ -f "$build/build.ninja" ]; then
        echo "Going on with the build in $build" | tee -a "$log"
    else
        rm -rf "$build"
        mkdir -p "$build"
        cmake -G Ninja -S "$src" -B "$build" \
            -DCMAKE_TOOLCHAIN_FILE="$("qt_${target}_toolchain")" \
            -DQT_HOST_PATH=/usr \
            -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
            -DCMAKE_INSTALL_PREFIX="$prefix" \
            "${options[@]}" >"$log" 2>&1 ||
            { tail -n 40 "$log"; rm -rf "$build"; echo "Configuring $what failed; the whole log: $log" >&2; return 1; }
    fi
    cmake --build "$build" --parallel "$LAB_JOBS" >>"$log" 2>&1 ||
        { tail -n 40 "$log"; echo "Building $what failed; the whole log: $log" >&2; return 1; }
    cmake --install "$build" >/dev/null
    touch "$prefix/.complete"
    rm -rf "$build"
    echo "$(qt_setting "$target" NAME) built in $((SECONDS - start)) s"
}

# qt_at_hand <target>: whether the static Qt is in the cache or its prebuilt archive (with its
# sum) in the folder LAB_QT_ARCHIVES names, so that no build from source is needed.
qt_at_hand() {
    local prefix archive
    prefix=$(qt_prefix "$1")
    archive=${LAB_QT_ARCHIVES:-}/$(basename "$prefix").tar.zst
    [ -f "$prefix/.complete" ] && return 0
    [ -n "${LAB_QT_ARCHIVES:-}" ] && [ -f "$archive" ] && [ -f "$archive.sha256" ]
}

# qt_archive <target> <folder>: a prebuilt archive of the cached static Qt, for LAB_QT_ARCHIVES.
qt_archive() {
    archive_make "$(qt_prefix "$1")" "$2"
}
