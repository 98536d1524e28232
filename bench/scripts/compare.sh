#!/usr/bin/env bash
# Times the same two algorithms whole-process with orvik-pascal, Lua 5.4 and
# Free Pascal (-O2): the 30-million-step integer loop and the 300,000-step
# string loop over a 1 MB page. Usage: bench/scripts/compare.sh [build-dir]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-${ORVIK_BUILD_DIR:-$root/build}}
runner="$build/bin/orvik-pascal"
[ -x "$runner" ] || { echo "missing $runner (build the orvik-pascal target)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() { # best of three runs, whole process
    local best=""
    for _ in 1 2 3; do
        local s e
        s=$(date +%s.%N)
        "$@" >/dev/null
        e=$(date +%s.%N)
        local t
        t=$(echo "$e - $s" | bc)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
    done
    printf '%.3f' "$best"
}

have_fpc=0
if command -v fpc >/dev/null; then
    have_fpc=1
    for p in intloop strloop; do
        cp "$here/${p}_fpc.pas" "$work/"
        (cd "$work" && fpc -O2 -v0 "${p}_fpc.pas" >/dev/null)
    done
fi

printf '%-22s %12s %12s %12s\n' "test" "orvik-pascal" "lua5.4" "fpc -O2"
for p in intloop strloop; do
    o=$(seconds "$runner" run "$here/$p.pas")
    l=$(seconds lua5.4 "$here/$p.lua")
    f="-"
    [ $have_fpc = 1 ] && f=$(seconds "$work/${p}_fpc")
    printf '%-22s %11ss %11ss %11ss\n' "$p" "$o" "$l" "$f"
done
