#!/usr/bin/env bash
# Two checkouts A and B share one compiler cache (a fresh one, made here),
# with the cache settings of scripts/lumivar.sh. Both build one header state;
# then A moves to a second state and builds, and B pulls a third and builds.
# B must build its own headers: before the check of old precompiled headers,
# the cache handed B the precompiled header that A had made, and B's unit
# that includes the header itself failed with "redefinition of struct". B's
# first build, of the same headers as A's, must come from the cache whole.
#   precompiled-header-cache.sh [--unchecked]   (unchecked: shows the old fault)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
checked=ON
[ "${1:-}" = "--unchecked" ] && checked=OFF
work="$(mktemp -d "${TMPDIR:-/tmp}/lumivar-pch-cache.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# CI turns the cache off for its builds; this test needs its own.
unset CCACHE_DISABLE CCACHE_RECACHE CCACHE_READONLY
export CCACHE_DIR="$work/cache" CCACHE_NOHASHDIR=1 CCACHE_SLOPPINESS=pch_defines,time_macros CCACHE_NAMESPACE=lumivar-pch

header() { printf '#pragma once\nstruct Shared { int a = 1; %s };\n' "$2" > "$work/$1/inc/shared.h"; }

mkdir -p "$work/A/inc" "$work/A/src"
cp "$here/PrecompiledHeaderCache/CMakeLists.txt" "$work/A/"
printf '#pragma once\n#include <string>\n#include <vector>\n#include "shared.h"\n' > "$work/A/inc/all.h"
printf '#include "all.h"\nint shared() { return Shared().a; }\n' > "$work/A/src/shared.cpp"
printf '#include "shared.h"\nint own() { return Shared().a; }\n' > "$work/A/src/own.cpp"
header A ""
cp -r "$work/A" "$work/B"

build() {
    CCACHE_BASEDIR="$work/$1" cmake --no-warn-unused-cli -S "$work/$1" -B "$work/$1/build" -DCHECKED=$checked -DLUMIVAR_CMAKE_DIR="$here/../../cmake" > /dev/null
    CCACHE_BASEDIR="$work/$1" cmake --build "$work/$1/build" > "$work/$1/build.log" 2>&1 || { cat "$work/$1/build.log"; return 1; }
}

build A
ccache -z > /dev/null
build B
misses=$(ccache --print-stats | awk -F'\t' '$1 == "cache_miss" { print $2 }')
if [ "$misses" != 0 ]; then
    echo "FAIL: B's build of A's headers missed the cache $misses times"
    exit 1
fi

sleep 1   # new modification times for the edits below
header A "int madeInA = 2;"
build A
header B "int madeInB = 3;"
printf '#include "shared.h"\nint own() { return Shared().madeInB; }\n' > "$work/B/src/own.cpp"
if ! build B; then
    echo "FAIL: B did not build its own headers"
    exit 1
fi
gch="$work/B/build/CMakeFiles/units.dir/cmake_pch.hxx.gch"
if grep -q madeInA "$gch" || ! grep -q madeInB "$gch"; then
    echo "FAIL: B's precompiled header was made from A's headers"
    exit 1
fi
echo "OK: each checkout built its own headers; the second checkout's first build came from the cache"
