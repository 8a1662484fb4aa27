# giflib and GoogleTest for WebAssembly, built as static libraries from Debian's own sources
# with Debian's emscripten into one prefix in the cache. Sourced by web/build.sh.

web_libs_prefix() {
    local key
    key=$( {
        dpkg-query -W -f='${Version}\n' libgif-dev libgtest-dev
        emscripten_version
        cat "$LAB_ROOT/web/libs.sh"
    } | sha256sum | cut -c1-12)
    echo "$LAB_CACHE/libs-wasm-$key"
}

# giflib's library is a handful of C files.
build_web_giflib() {
    local prefix=$1 version src build
    version=$(dpkg-query -W -f='${Version}' libgif-dev)
    src="$LAB_CACHE/src/giflib-$version"
    [ -f "$src/gif_lib.h" ] || fetch_source giflib "$version" "$src"
    build=$(mktemp -d "$LAB_CACHE/build/giflib-wasm.XXXXXX")
    local f
    for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
        emcc -O2 -std=gnu99 -c "$src/$f.c" -o "$build/$f.o"
    done
    mkdir -p "$prefix/lib" "$prefix/include"
    emar rcs "$prefix/lib/libgif.a" "$build"/*.o
    cp "$src/gif_lib.h" "$prefix/include/"
    rm -rf "$build"
}

build_web_googletest() {
    local prefix=$1 version src build
    version=$(dpkg-query -W -f='${Version}' libgtest-dev)
    src="$LAB_CACHE/src/googletest-$version"
    [ -f "$src/CMakeLists.txt" ] || fetch_source googletest "$version" "$src"
    build=$(mktemp -d "$LAB_CACHE/build/googletest-wasm.XXXXXX")
    cmake -G Ninja -S "$src" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$EMSDK/emscripten/cmake/Modules/Platform/Emscripten.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=ON >"$build.log" 2>&1 &&
        cmake --build "$build" --parallel "$LAB_JOBS" >>"$build.log" 2>&1 &&
        cmake --install "$build" >>"$build.log" 2>&1 ||
        { tail -n 40 "$build.log"; echo "Building GoogleTest for WebAssembly failed: $build.log" >&2; return 1; }
    rm -rf "$build" "$build.log"
}

ensure_web_libs() {
    local prefix
    prefix=$(web_libs_prefix)
    if [ -f "$prefix/.complete" ]; then
        echo "giflib and GoogleTest for WebAssembly: $prefix (cached)"
        return 0
    fi
    echo "Building giflib and GoogleTest for WebAssembly into $prefix"
    rm -rf "$prefix"
    build_web_giflib "$prefix"
    build_web_googletest "$prefix"
    touch "$prefix/.complete"
}
