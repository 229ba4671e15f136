#!/usr/bin/env bash
# Lumivar set-up, build, run and test.
#   scripts/lumivar.sh run  [console arguments...]  install what is missing, build, start the console
#   scripts/lumivar.sh test                         install what is missing, build, run every test
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"
# Let ccache share objects between clones in different folders.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
# Precompiled headers: ccache may cache units that use them. Its check of
# headers changed during a compile stays on; a namespace of our own keeps
# entries of other cache settings apart.
export CCACHE_SLOPPINESS="pch_defines,time_macros" CCACHE_NAMESPACE="lumivar-pch"

PACKAGES=(
    build-essential cmake pkg-config ccache
    juce-modules-source libasio-dev libssl-dev libcurl4-gnutls-dev
    libfreetype-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libgl-dev libasound2-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth tshark
)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    # tshark asks whether non-root users may capture; answer no without a prompt.
    echo "wireshark-common wireshark-common/install-setuid boolean false" | $sudo debconf-set-selections
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

# build DIR [cmake options...]
build() {
    local dir="$1"; shift
    cmake -S "$ROOT" -B "$ROOT/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$ROOT/$dir" -j "$JOBS"
}

# run_tests DIR: headless tests without a display, window tests under Xvfb.
run_tests() {
    local dir="$1"
    echo "== tests in $dir"
    (cd "$ROOT/$dir" && env -u DISPLAY -u WAYLAND_DISPLAY ctest -L headless -j "$JOBS" --output-on-failure --timeout 300)
    if ctest --test-dir "$ROOT/$dir" -N -L window | grep -q "Total Tests: [1-9]"; then
        (cd "$ROOT/$dir" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest -L window -j 4 --output-on-failure --timeout 300)
    fi
}

# run_concurrency_tests DIR: the engine's threading tests (the Brain, its
# registries and pending lists, the stress test), for the ThreadSanitizer build.
run_concurrency_tests() {
    local dir="$1"
    echo "== concurrency tests in $dir"
    (cd "$ROOT/$dir" && env -u DISPLAY -u WAYLAND_DISPLAY ctest -L headless -j "$JOBS" --output-on-failure --timeout 300 \
        -R '^(Brain|StoppedBrain|BrainStress|BrainPhaseRunner|PendingList|ObjectRegistry|InputPanel)\.' \
        -E 'CyclesAtFiftyHertz')
}

case "${1:-}" in
    run)
        shift
        install_missing
        build build -DLUMIVAR_BUILD_TESTS=OFF
        exec "$ROOT/build/Lumivar_artefacts/RelWithDebInfo/Lumivar" "$@"
        ;;
    test)
        install_missing
        build build
        run_tests build
        # Memory and undefined-behaviour faults fail the run.
        export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1:suppressions=$ROOT/tests/sanitizers/lsan.supp"
        export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/lsan.supp"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
        build build-asan -DLUMIVAR_SANITIZE=ON
        run_tests build-asan
        # Data races and lock-order inversions in the engine fail the run.
        unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
        export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
        build build-tsan -DLUMIVAR_TSAN=ON
        run_concurrency_tests build-tsan
        echo "All test runs passed."
        ;;
    *)
        echo "usage: $0 run [args...] | test" >&2
        exit 2
        ;;
esac
