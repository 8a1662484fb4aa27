# giflib, GoogleTest and Google Benchmark for WebAssembly, built as static libraries from
# Debian's own sources with Debian's emscripten into one prefix in the cache. Sourced by
# web/build.sh.

web_libs_prefix() {
    local key
    key=$( {
        dpkg-query -W -f='${Version}\n' libgif-dev libgtest-dev libbenchmark-dev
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

# build_web_cmake_library <prefix> <-dev package> <source package> <name> [cmake option...]:
# the library of Debian's source of the installed <-dev package>, built with CMake for
# WebAssembly and installed into <prefix>. Feature probes that run their programs do so under
# node.
build_web_cmake_library() {
    local prefix=$1 dev=$2 package=$3 name=$4 version src build
    shift 4
    version=$(dpkg-query -W -f='${Version}' "$dev")
    src="$LAB_CACHE/src/$package-$version"
    [ -f "$src/CMakeLists.txt" ] || fetch_source "$package" "$version" "$src"
    build=$(mktemp -d "$LAB_CACHE/build/$package-wasm.XXXXXX")
    cmake -G Ninja -S "$src" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$EMSDK/emscripten/cmake/Modules/Platform/Emscripten.cmake" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$LAB_ROOT/web/node.sh" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
        "$@" >"$build.log" 2>&1 &&
        cmake --build "$build" --parallel "$LAB_JOBS" >>"$build.log" 2>&1 &&
        cmake --install "$build" >>"$build.log" 2>&1 ||
        { tail -n 40 "$build.log"; echo "Building $name for WebAssembly failed: $build.log" >&2; return 1; }
    rm -rf "$build" "$build.log"
}

build_web_googletest() {
    build_web_cmake_library "$1" libgtest-dev googletest GoogleTest -Dgtest_disable_pthreads=ON
}

# Google Benchmark, single-threaded, with the version Debian's build gives it.
build_web_benchmark() {
    local version
    version=$(dpkg-query -W -f='${Version}' libbenchmark-dev)
    build_web_cmake_library "$1" libbenchmark-dev benchmark "Google Benchmark" \
        -DGIT_VERSION="${version%%-*}" -DBENCHMARK_ENABLE_TESTING=OFF \
        -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
        -DBENCHMARK_ENABLE_LIBPFM=OFF
}

ensure_web_libs() {
    local prefix
    prefix=$(web_libs_prefix)
    if [ -f "$prefix/.complete" ]; then
        echo "giflib, GoogleTest and Google Benchmark for WebAssembly: $prefix (cached)"
        return 0
    fi
    echo "Building giflib, GoogleTest and Google Benchmark for WebAssembly into $prefix"
    rm -rf "$prefix"
    build_web_giflib "$prefix"
    build_web_googletest "$prefix"
    build_web_benchmark "$prefix"
    touch "$prefix/.complete"
}
