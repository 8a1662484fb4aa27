#!/usr/bin/env bash
# The pupil's report comes out the same on another platform's build as on the x86_64 Linux
# build: tools/reportpdf of both writes the report of one fixed record of each stand, and
# poppler reads the same text (pdftotext, in reading order and laid out), the same fonts
# (pdffonts, Liberation Sans only), the same stored scene picture (pdfimages) and the same pages
# pixel for pixel (pdftoppm at 144 dpi).
# Usage: samereport-test.sh <x86_64 reportpdf> run <runner and program...>
#        samereport-test.sh <x86_64 reportpdf> web <folder of reportpdf.html>
set -euo pipefail
x86=$1 mode=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
for tool in pdftotext pdffonts pdfimages pdftoppm; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: apt-get install poppler-utils" >&2; exit 1; }
done
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/linux" "$dir/other"
QT_QPA_PLATFORM=offscreen "$x86" "$dir/linux" >/dev/null 2>&1
case $mode in
run) (cd "$dir" && QT_QPA_PLATFORM=offscreen "$@" other >/dev/null) ;;
web) NODE_PATH=/usr/share/nodejs node "$here/../../tests/system/web/reportpdf.cjs" "$1" "$dir/other" ;;
*) echo "unknown mode $mode" >&2; exit 2 ;;
esac
failed=0
for linux in "$dir"/linux/*.pdf; do
    stand=$(basename "$linux" .pdf)
    other=$dir/other/$stand.pdf
    if [ ! -s "$other" ]; then
        echo "$stand: the other build wrote no report"
        failed=1
        continue
    fi
    for side in linux other; do
        pdf=$dir/$side/$stand.pdf
        pdftotext "$pdf" "$dir/$side/$stand.txt"
        pdftotext -layout "$pdf" "$dir/$side/$stand.layout.txt"
        pdffonts "$pdf" | tail -n +3 | awk '{print $1, $2, $(NF-4), $(NF-2)}' >"$dir/$side/$stand.fonts"
        mkdir "$dir/$side/$stand-images" "$dir/$side/$stand-pages"
        pdfimages -png "$pdf" "$dir/$side/$stand-images/image"
        pdftoppm -r 144 -png "$pdf" "$dir/$side/$stand-pages/page"
    done
    if grep -v '^LiberationSans' "$dir/other/$stand.fonts"; then
        echo "$stand: a font other than the embedded Liberation Sans"
        failed=1
    fi
    for part in txt layout.txt fonts; do
        if ! cmp -s "$dir/linux/$stand.$part" "$dir/other/$stand.$part"; then
            echo "$stand: pdftotext/pdffonts ($part) differ:"
            diff "$dir/linux/$stand.$part" "$dir/other/$stand.$part" | head -n 20
            failed=1
        fi
    done
    # pdfimages and pdftoppm write the same PNG bytes for the same pixels.
    for part in images pages; do
        if ! diff -r "$dir/linux/$stand-$part" "$dir/other/$stand-$part" >/dev/null; then
            echo "$stand: the $part differ:"
            diff -r "$dir/linux/$stand-$part" "$dir/other/$stand-$part" | head -n 5
            failed=1
        fi
    done
    [ "$failed" = 0 ] && echo "$stand: the same text, fonts, picture and $(ls "$dir/linux/$stand-pages" | wc -l) pages"
done
exit "$failed"
