# giflib and GoogleTest for Windows, built as static libraries from Debian's own sources into
# one prefix in the cache. Sourced by windows/build.sh.

libs_prefix() {
    local key
    key=$( {
        dpkg-query -W -f='${Version}\n' libgif-dev libgtest-dev
        x86_64-w64-mingw32-g++-posix --version | head -n 1
        cat "$LAB_ROOT/windows/libs.sh" "$LAB_ROOT/windows/mingw-w64.cmake"
    } | sha256sum | cut -c1-12)
    echo "$LAB_CACHE/libs-mingw64-$key"
}

# giflib has a plain Makefile for Unix only: its library is a handful of C files.
build_giflib() {
    local prefix=$1 version src build
    version=$(dpkg-query -W -f='${Version}' libgif-dev)
    src="$LAB_CACHE/src/giflib-$version"
    [ -f "$src/gif_lib.h" ] || fetch_source giflib "$version" "$src"
    build=$(mktemp -d "$LAB_CACHE/build/giflib.XXXXXX")
    local f
    for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
        x86_64-w64-mingw32-gcc-posix -O2 -std=gnu99 -c "$src/$f.c" -o "$build/$f.o"
    done
    mkdir -p "$prefix/lib" "$prefix/include"
    x86_64-w64-mingw32-gcc-ar-posix rcs "$prefix/lib/libgif.a" "$build"/*.o
    cp "$src/gif_lib.h" "$prefix/include/"
    rm -rf "$build"
}

build_googletest() {
    local prefix=$1 version src build
    version=$(dpkg-query -W -f='${Version}' libgtest-dev)
    src="$LAB_CACHE/src/googletest-$version"
    [ -f "$src/CMakeLists.txt" ] || fetch_source googletest "$version" "$src"
    build=$(mktemp -d "$LAB_CACHE/build/googletest.XXXXXX")
    cmake -G Ninja -S "$src" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$LAB_ROOT/windows/mingw-w64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF >"$build.log" 2>&1 &&
        cmake --build "$build" --parallel "$LAB_JOBS" >>"$build.log" 2>&1 &&
        cmake --install "$build" >>"$build.log" 2>&1 ||
        { tail -n 40 "$build.log"; echo "Building GoogleTest failed: $build.log" >&2; return 1; }
    rm -rf "$build" "$build.log"
}

ensure_libs() {
    local prefix
    prefix=$(libs_prefix)
    if [ -f "$prefix/.complete" ]; then
        echo "giflib and GoogleTest for Windows: $prefix (cached)"
        return 0
    fi
    echo "Building giflib and GoogleTest for Windows into $prefix"
    rm -rf "$prefix"
    mkdir -p "$LAB_CACHE/build"
    build_giflib "$prefix"
    build_googletest "$prefix"
    touch "$prefix/.complete"
}
