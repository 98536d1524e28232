#!/usr/bin/env bash
# Configures and builds the project in one build folder (default: build/).
# Used by ./run and ./test; extra arguments go to cmake --build.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${ORVIK_BUILD_DIR:-$root/build}

# ccache and precompiled headers get along only with these settings.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
jobs=${ORVIK_JOBS:-$(nproc)}
cmake --build "$build" -j "$jobs" "$@"
