# shellcheck shell=bash
# Prebuilt archives of a cached cross-built library folder (the static Qt for Windows, or any
# later one), so that a fresh machine unpacks in seconds what takes half an hour to build.
# An archive of the cache folder <name> is <name>.tar.zst, made by
#   tar -C <cache> -cf - <name> | zstd
# with <name>.tar.zst.sha256 beside it (sha256sum's output). Sourced by scripts/lib/qt.sh.

# archive_take <prefix> <folder>: unpacks <folder>/<name>.tar.zst into the cache folder <prefix>
# (<name> its last part) when its SHA-256 sum matches the .sha256 beside it. Returns 1, saying
# why in one line, when there is no such archive, its sum does not match or it does not unpack;
# the caller then builds from source. The archive is unpacked beside <prefix> and moved into
# place, and <prefix>/.complete is written last: a run stopped halfway leaves no folder that
# looks complete.
archive_take() {
    local - prefix=$1 folder=$2 name cache archive
    set -o pipefail
    name=$(basename "$prefix")
    cache=$(dirname "$prefix")
    archive=$folder/$name.tar.zst
    # Leftovers of an earlier unpack that was stopped halfway.
    rm -rf "$cache/.unpack-$name".*
    if [ -z "$folder" ]; then
        echo "No prebuilt archive folder (LAB_QT_ARCHIVES): building $name from source"
        return 1
    fi
    if [ ! -f "$archive" ] || [ ! -f "$archive.sha256" ]; then
        echo "No prebuilt archive $archive with its .sha256: building $name from source"
        return 1
    fi
    local want got
    want=$(awk '{ print $1; exit }' "$archive.sha256")
    got=$(sha256sum "$archive" | cut -d' ' -f1)
    if ! [[ "$want" =~ ^[0-9a-f]{64}$ ]] || [ "$got" != "$want" ]; then
        echo "The prebuilt archive $archive has the SHA-256 sum $got, not ${want:-(none)} as its .sha256 says: building $name from source"
        return 1
    fi
    mkdir -p "$cache"
    local tmp
    tmp=$(mktemp -d "$cache/.unpack-$name.XXXXXX")
    if ! zstd -q -dc "$archive" 2>"$tmp.err" | tar -C "$tmp" -xf - 2>>"$tmp.err" || [ ! -d "$tmp/$name" ]; then
        echo "The prebuilt archive $archive does not unpack into $name ($(head -n 1 "$tmp.err")): building $name from source"
        rm -rf "$tmp" "$tmp.err"
        return 1
    fi
    rm -f "$tmp.err"
    rm -f "$tmp/$name/.complete"
    rm -rf "$prefix"
    mv "$tmp/$name" "$prefix"
    rmdir "$tmp"
    touch "$prefix/.complete"
}

# elapsed <start>: seconds since <start> (an $EPOCHREALTIME), to a tenth.
elapsed() {
    awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }'
}

# archive_make <prefix> <folder>: writes <folder>/<name>.tar.zst of the complete cache folder
# <prefix> and its .sha256 (files in name order, no owner names: the same folder gives the same
# archive).
archive_make() {
    local prefix=$1 folder=$2 name archive
    name=$(basename "$prefix")
    archive=$folder/$name.tar.zst
    if [ ! -f "$prefix/.complete" ]; then
        echo "$prefix is not complete: nothing to archive" >&2
        return 1
    fi
    mkdir -p "$folder"
    rm -f "$archive" "$archive.sha256"
    tar -C "$(dirname "$prefix")" --sort=name --owner=0 --group=0 --numeric-owner -cf - "$name" |
        zstd -q -T0 -19 -o "$archive.part"
    mv "$archive.part" "$archive"
    (cd "$folder" && sha256sum "$name.tar.zst" >"$name.tar.zst.sha256")
    echo "Archive: $archive ($(du -h "$archive" | cut -f1)), sum in $archive.sha256"
}
