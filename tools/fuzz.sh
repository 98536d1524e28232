#!/usr/bin/env bash
# Builds the libFuzzer target of the Pascal script compiler with clang in its
# own build folder and runs it on a corpus made from the conformance scripts.
#   tools/fuzz.sh [--short] [seconds]
# --short runs about 40 seconds (CI). Exits non-zero when a crash or hang is found.
# Does not take the shared build lock: callers that share the machine wrap it in flock.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ORVIK_FUZZ_BUILD_DIR:-$root/build/fuzz}
seconds=300
if [ "${1:-}" = "--short" ]; then
    seconds=40
    shift
fi
[ -n "${1:-}" ] && seconds=$1

if ! command -v clang++ >/dev/null; then
    echo "fuzz.sh: clang++ not found, skipping the fuzz run" >&2
    exit 0
fi
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORVIK_FUZZ=ON -DORVIK_BUILD_TESTS=OFF -DORVIK_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target orvik-pascal-fuzz orvik-pascal-fuzz-run -j "${ORVIK_JOBS:-$(nproc)}" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus" "$build/fuzz-artifacts"
cp "$root"/tests/scripts/pascal/cases/*.pas "$root"/tests/scripts/pascal/cases/*.inc "$work/corpus/" 2>/dev/null || true
cp "$root"/bench/scripts/*.pas "$work/corpus/" 2>/dev/null || true

# Half the time on the compiler alone, half on compile-and-run.
half=$(( seconds / 2 > 0 ? seconds / 2 : 1 ))
for target in orvik-pascal-fuzz orvik-pascal-fuzz-run; do
    mkdir -p "$work/$target"
    cp "$work"/corpus/* "$work/$target/"
    "$build/bin/$target" "$work/$target" -max_total_time="$half" -timeout=10 -rss_limit_mb=3072 \
        -max_len=8192 -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$target-" 2>"$work/log" || {
        status=$?
        tail -40 "$work/log" >&2
        echo "fuzz.sh: $target found a problem (artifacts in $build/fuzz-artifacts)" >&2
        exit $status
    }
    echo "$target: $(grep -E "stat::number_of_executed_units" "$work/log" | awk '{print $2}') runs, no problem found"
done
