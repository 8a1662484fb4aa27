#!/usr/bin/env bash
# Runs inside an X server: times process start to first painted frame (hyperfine) and peak
# memory (/usr/bin/time) of each stand against the bare window, and prints the ratios.
set -euo pipefail
dir=$1
out=${2:-/tmp/startup.json}
hyperfine -N --warmup 3 --runs "${RUNS:-30}" --export-json "$out" \
    -n bare "$dir/startup_bare" -n spectrolab "$dir/startup_spectrolab" \
    -n focuslab "$dir/startup_focuslab" >/dev/null
peak() { /usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -1; }
python3 - "$out" "$(peak "$dir/startup_bare")" "$(peak "$dir/startup_spectrolab")" \
    "$(peak "$dir/startup_focuslab")" <<'PY'
import json, sys
res = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
kb = dict(zip(["bare", "spectrolab", "focuslab"], map(int, sys.argv[2:5])))
b = res["bare"]["median"]
print(f"bare window: {b*1000:.1f} ms median, peak {kb['bare']/1024:.1f} MiB")
for name in ("spectrolab", "focuslab"):
    m = res[name]["median"]
    print(f"{name}: {m*1000:.1f} ms median = {m/b:.2f} x bare; "
          f"peak {kb[name]/1024:.1f} MiB = +{(kb[name]-kb['bare'])/1024:.1f} MiB")
PY
