#!/usr/bin/env bash
# Lumivar set-up, build, run and test.
#   scripts/lumivar.sh run  [console arguments...]  install what is missing, build, start the console
#   scripts/lumivar.sh test                         install what is missing, build, run every test
#   scripts/lumivar.sh build [targets...]           install what is missing, build the targets (all when none)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${LUMIVAR_JOBS:-$(nproc)}"
# A unity unit takes up to about 3.5 GB to compile (under ASan): no more
# compile jobs than the memory holds, or the build thrashes the page cache
# (the tests run JOBS at once).
MEM_JOBS=$(( $(awk '/^MemTotal:/ {print $2}' /proc/meminfo) / (4096 * 1024) ))
[ "$MEM_JOBS" -ge 1 ] || MEM_JOBS=1
BUILD_JOBS=$(( JOBS < MEM_JOBS ? JOBS : MEM_JOBS ))
# Let ccache share objects between clones in different folders.
export CCACHE_BASEDIR="$ROOT" CCACHE_NOHASHDIR=1
# Precompiled headers: ccache may cache units that use them. Its check of
# headers changed during a compile stays on; a namespace of our own keeps
# entries of other cache settings apart. An outdated precompiled header is
# deleted before it is made again (cmake/RemoveOutdatedPrecompiledHeaders.cmake),
# so a cache shared with other checkouts never gives one that another made.
export CCACHE_SLOPPINESS="pch_defines,time_macros" CCACHE_NAMESPACE="lumivar-pch"
# CI builds from the sources alone: a cache filled by other trees' builds
# (with other headers behind the precompiled header) is never read there, and
# nothing is written to it either: no later build reads it, and its disk is
# the machine's.
[ "${CI:-}" = "true" ] && export CCACHE_DISABLE=1

PACKAGES=(
    build-essential cmake pkg-config ccache
    juce-modules-source libboost-dev libssl-dev libcurl4-gnutls-dev rapidjson-dev
    libfreetype-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libgl-dev libasound2-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth x11-utils tshark liblo-tools ola iproute2 libavahi-client-dev avahi-daemon avahi-utils xdotool imagemagick xclip openbox trayer fonts-dejavu-core chromium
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
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The normal tree: `run` and `test` configure build/ with the same options, so
# alternating them neither reconfigures nor rebuilds. Warnings in our code fail.
MAIN_TREE_OPTIONS=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVAR_BUILD_TESTS=ON -DLUMIVAR_WERROR=ON)
# CI reads no debugger's view of the program: line tables are enough there.
[ "${CI:-}" = "true" ] && MAIN_TREE_OPTIONS+=(-DLUMIVAR_DEBUG_INFO=lines)

# configure DIR [cmake options...]
configure() {
    local dir="$1"; shift
    cmake -S "$ROOT" -B "$ROOT/$dir" "$@" >/dev/null
}

# build DIR [targets...]: every target when none is named.
build() {
    local dir="$1"; shift
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$ROOT/$dir" -j "$BUILD_JOBS" "${targets[@]}"
}

# timed NAME COMMAND...: runs a stage and reports its wall-clock and CPU time.
timed() {
    local name="$1"; shift
    local TIMEFORMAT="== $name: %0R s wall, %0U s user + %0S s sys CPU"
    time "$@"
    disk_report "after $name"
}

# disk_report WHEN: the checkout's size (its trees) and the space left.
disk_report() {
    echo "== disk $1: $(du -sh "$ROOT" 2>/dev/null | cut -f1) in the checkout, $(df -h --output=avail "$ROOT" | tail -n 1 | tr -d ' ') free"
}

# A test run that finds no tests fails (a tree configured without them).
CTEST=(ctest --no-tests=error --output-on-failure --timeout 300)

# run_tests DIR [EXCLUDE [WINDOW_EXCLUDE]]: headless tests without a display
# (less those whose names match EXCLUDE), window tests under Xvfb (less those
# matching WINDOW_EXCLUDE).
run_tests() {
    local dir="$1" exclude="${2:-^$}" windowExclude="${3:-^$}"
    echo "== tests in $dir"
    (cd "$ROOT/$dir" && env -u DISPLAY -u WAYLAND_DISPLAY "${CTEST[@]}" -L headless -j "$JOBS" -E "$exclude")
    if ctest --test-dir "$ROOT/$dir" -N -L window | grep -q "Total Tests: [1-9]"; then
        (cd "$ROOT/$dir" && xvfb-run -a -s "-screen 0 1920x1080x24" "$ROOT/scripts/with-window-manager.sh" "${CTEST[@]}" -L window -j 1 -E "$windowExclude")
    fi
}

case "${1:-}" in
    run)
        shift
        install_missing
        configure build "${MAIN_TREE_OPTIONS[@]}"
        build build Lumivar
        exec "$ROOT/build/Lumivar_artefacts/RelWithDebInfo/Lumivar" "$@"
        ;;
    build)
        shift
        install_missing
        configure build "${MAIN_TREE_OPTIONS[@]}"
        build build "$@"
        ;;
    test)
        install_missing
        disk_report "at the start"
        # A failing stage shows the disk too: a full one fails builds oddly.
        trap 'disk_report "at the end"' EXIT
        configure build "${MAIN_TREE_OPTIONS[@]}"
        timed "normal build" build build
        timed "normal tests" run_tests build

        # Memory and undefined-behaviour faults fail the run; a Debug build, so
        # JUCE's assertions and leak detector run too and fail the test that
        # trips them.
        export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:halt_on_error=1"
        export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/lsan.supp"
        export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
        # The software renderer: the GL driver's leaks at exit are not ours.
        export LUMIVAR_FORCE_NO_GL=1
        configure build-asan -DCMAKE_BUILD_TYPE=Debug -DLUMIVAR_SANITIZE=ON -DLUMIVAR_WERROR=ON
        timed "ASan/UBSan build" build build-asan
        # The program-level keyboard tests (four of the main window's, the
        # file dialogs' typed name and path) lose keys to the sanitised program's
        # slow start; they run in the normal stage. So does the
        # manager editor's real header drag: JUCE asserts when it destroys
        # the drag image's window after the drop (its own X11 teardown).
        # The conductor panel's headless edit test opens a label's editor off
        # screen, where JUCE asserts on the editor taking the focus.
        timed "ASan/UBSan tests" run_tests build-asan 'ConductorInfosTest\.AnEditWritesIntoTheCueShownWhenItBegan' 'OndrelMainComponentCommandsWindow\.(CopyDelete|PreferencesShow|CtrlAndADigit|CommandKeysWork)|FileDialogsWindow\.(TheImportDialogOpensATypedPath|TheSaveDialogTakesTheTypedNameAtOnce)|GenericManagerEditorWindow\.DraggingAnItemHeaderBelowTheLastMovesItThere'


        # Data races and lock-order inversions fail the run: the tree holds
        # only LumivarConcurrencyTests, every test that runs more than one
        # thread (tests/CMakeLists.txt). A longer access history lets the
        # reports of old reads carry their stacks, which the suppressions
        # need to match.
        unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS LUMIVAR_FORCE_NO_GL
        export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:history_size=4:suppressions=$ROOT/tests/sanitizers/tsan.supp"
        configure build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIVAR_TSAN=ON -DLUMIVAR_WERROR=ON
        timed "TSan build" build build-tsan LumivarConcurrencyTests
        echo "== concurrency tests in build-tsan"
        timed "TSan tests" bash -c 'cd "$1" && shift && env -u DISPLAY -u WAYLAND_DISPLAY "$@"' _ \
            "$ROOT/build-tsan" "${CTEST[@]}" -L headless -j "$JOBS"
        echo "All test runs passed."
        ;;
    *)
        echo "usage: $0 run [args...] | build [targets...] | test" >&2
        exit 2
        ;;
esac
