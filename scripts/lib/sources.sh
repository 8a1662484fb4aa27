# shellcheck shell=bash
# Fetches Debian source packages through a private apt configuration in the cache: deb-src
# entries for the system's own Debian archives. The system's apt configuration stays untouched
# (no root needed for this part). Sourced by windows/build.sh and web/build.sh.

# fetch_source <package> <version or ""> <dest dir>: the unpacked source tree ends up in <dest dir>.
fetch_source() {
    # Two builds may fetch at once (CI builds the browser's Qt beside the other steps): they take
    # turns over the one apt folder of the cache.
    mkdir -p "$LAB_CACHE"
    # A tree is moved into place whole, so one that is there came from a fetch that finished
    # while this one waited.
    {
        flock 9
        [ -d "$3" ] || fetch_source_unlocked "$@"
    } 9>"$LAB_CACHE/apt.lock"
}

fetch_source_unlocked() {
    local pkg=$1 version=$2 dest=$3
    local apt_dir="$LAB_CACHE/apt"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"
    if [ -z "${LAB_APT_UPDATED:-}" ]; then
        rm -f "$apt_dir"/sources.list.d/*
        local f
        for f in /etc/apt/sources.list.d/*.sources; do
            grep -q '^URIs:.*debian' "$f" 2>/dev/null || continue
            sed 's/^Types:.*$/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
        done
        if [ -f /etc/apt/sources.list ]; then
            sed -n 's/^deb \(\(\[[^]]*\] \)\{0,1\}[^ ]*debian.*\)$/deb-src \1/p' /etc/apt/sources.list \
                >"$apt_dir/sources.list.d/system.list"
        fi
        lab_apt update -qq || lab_apt update -qq
        LAB_APT_UPDATED=1
    fi
    local tmp
    tmp=$(mktemp -d "$LAB_CACHE/src.XXXXXX")
    # A mirror's passing hiccup is not a failed build: three tries.
    local try
    for try in 1 2 3; do
        (cd "$tmp" && lab_apt source -qq "$pkg${version:+=$version}" >/dev/null) && break
        [ "$try" = 3 ] && { echo "apt-get source $pkg failed" >&2; return 1; }
        rm -rf "${tmp:?}"/*
        sleep 10
    done
    local tree
    tree=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)
    [ -n "$tree" ] || { echo "apt-get source $pkg gave no source tree" >&2; return 1; }
    rm -rf "$dest"
    mkdir -p "$(dirname "$dest")"
    mv "$tree" "$dest"
    rm -rf "$tmp"
}

lab_apt() {
    local apt_dir="$LAB_CACHE/apt"
    apt-get -o Dir::Etc::SourceList=/dev/null \
        -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
        -o Dir::State::Lists="$apt_dir/lists" \
        -o Dir::Cache="$apt_dir" \
        -o Dir::Cache::pkgcache="" -o Dir::Cache::srcpkgcache="" \
        -o APT::Sandbox::User=root \
        "$@"
}
