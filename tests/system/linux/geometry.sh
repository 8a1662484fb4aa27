# shellcheck shell=bash
# Sourced: page_geometry <geometry.json> <stand> sets, from what the Linux build's
# `pageshot --geometry` measured, in the window's client area:
#   client=(width height)   scene=(x y width height)   the scene raster
#   title, procedure, experiment, calculator, close=(x y)   the centre of each page button
page_geometry() {
    local assignments
    # shellcheck disable=SC2034  # read by the script that sources this
    client=() scene=() title=() procedure=() experiment=() calculator=() close=()
    assignments=$(python3 - "$1" "$2" <<'PY'
import json, sys
stands = json.load(open(sys.argv[1]))
g = stands[sys.argv[2]]
print('client=(%d %d)' % tuple(g['client']))
print('scene=(%d %d %d %d)' % tuple(g['scene']))
for name, (x, y, w, h) in g['buttons'].items():
    print('%s=(%d %d)' % (name, x + w // 2, y + h // 2))
PY
) || { echo "no geometry of $2 in $1" >&2; return 1; }
    eval "$assignments"
}
