# Debian's emscripten, laid out as the emsdk folder that Qt's wasm tooling expects: a
# `.emscripten` file naming EMSCRIPTEN_ROOT, and that root holding `emcc` and emscripten's CMake
# files. The folder is symlinks into /usr/share/emscripten, made in the cache. Sourced by
# web/build.sh.

emscripten_version() {
    dpkg-query -W -f='${Version}\n' emscripten
}

# ensure_emsdk: exports EMSDK (the folder) and what emcc needs from Debian's layout.
ensure_emsdk() {
    EMSDK="$LAB_CACHE/emsdk-$(emscripten_version | tr '~+' '__')"
    export EMSDK
    # emcc's JavaScript tools find Debian's node modules here.
    export NODE_PATH=/usr/share/nodejs
    if [ ! -f "$EMSDK/.emscripten" ]; then
        rm -rf "$EMSDK"
        mkdir -p "$EMSDK/emscripten"
        local f
        for f in /usr/share/emscripten/*; do ln -s "$f" "$EMSDK/emscripten/"; done
        local tool
        for tool in emcc em++ emar emranlib emcmake emmake emconfigure; do
            ln -sf "/usr/bin/$tool" "$EMSDK/emscripten/$tool"
        done
        echo "EMSCRIPTEN_ROOT = emsdk_path + '/emscripten'" >"$EMSDK/.emscripten"
    fi
}
