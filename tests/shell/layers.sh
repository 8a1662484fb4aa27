#!/usr/bin/env bash
# layers.sh [shell dir]: the shell's include graph, one line per pair of layers with the number of
# includes from the first to the second, then every include that runs back up (a layer naming a
# header of a layer above it, or of no layer). Exits 1 when there is one.
# The layers, from the bottom: the order in which shell/CMakeLists.txt adds them.
set -euo pipefail
shell=${1:-$(dirname "$0")/../../shell}
mapfile -t layers < <(sed -n 's/^add_subdirectory(\([a-z]*\))$/\1/p' "$shell/CMakeLists.txt")
[ "${#layers[@]}" -ge 2 ] || { echo "layers.sh: no layers in $shell/CMakeLists.txt" >&2; exit 2; }
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

declare -A count
wrong=()
for from in "${layers[@]}"; do
    while IFS=: read -r file _ include; do
        to=$(sed -n 's|^#include "shell/\([a-z]*\)/.*|\1|p' <<<"$include")
        if [ -z "$to" ] || [ -z "${rank[$to]:-}" ]; then
            wrong+=("$file: $include (no layer)")
            continue
        fi
        count[$from $to]=$(( ${count[$from $to]:-0} + 1 ))
        if [ "${rank[$to]}" -gt "${rank[$from]}" ]; then
            wrong+=("$file: $include ($from below $to)")
        fi
    done < <(grep -rn '^#include "shell/' "$shell/$from" --include='*.cpp' --include='*.h' || true)
done

echo "layers from the top: $(printf '%s\n' "${layers[@]}" | tac | tr '\n' ' ')"
for ((i = ${#layers[@]} - 1; i >= 0; i--)); do
    for ((j = ${#layers[@]} - 1; j >= 0; j--)); do
        n=${count[${layers[$i]} ${layers[$j]}]:-0}
        [ "$n" -gt 0 ] && [ "$i" -ne "$j" ] && echo "  ${layers[$i]} -> ${layers[$j]}: $n"
    done
done
if [ "${#wrong[@]}" -gt 0 ]; then
    echo "includes that run back up:"
    printf '  %s\n' "${wrong[@]}"
    exit 1
fi
echo "no include runs back up"
