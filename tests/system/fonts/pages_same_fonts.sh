#!/usr/bin/env bash
# Renders every page of both stands twice: once where only the Liberation fonts are installed
# (a fresh machine) and once with every font of this machine (DejaVu and whatever else), and
# expects the same pixels, file by file.
set -euo pipefail
pageshot=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

liberation=$(fc-list -f '%{file}\n' 'Liberation Sans' | head -1)
[ -n "$liberation" ] || { echo "the Liberation fonts are not installed"; exit 1; }
cat > "$work/fresh.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>$(dirname "$liberation")</dir><cachedir>$work/cache</cachedir></fontconfig>
CONF

FONTCONFIG_FILE="$work/fresh.conf" "$pageshot" "$work/fresh" >/dev/null
"$pageshot" "$work/machine" >/dev/null
echo "font families on this machine besides Liberation: $(fc-list : family | grep -vc Liberation || true)"

status=0
for f in "$work"/fresh/*.png; do
    name=$(basename "$f")
    if cmp -s "$f" "$work/machine/$name"; then
        echo "same: $name"
    else
        echo "DIFFERENT: $name"
        status=1
    fi
done
[ "$(ls "$work"/fresh/*.png | wc -l)" -eq 6 ] || { echo "expected 6 pages"; status=1; }
exit $status
