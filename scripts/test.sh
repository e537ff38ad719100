#!/usr/bin/env bash
# Installs what Orvane needs, builds everything (plugin, tests, benchmarks) and runs all tests with ctest,
# then repeats the tests in an AddressSanitizer + UndefinedBehaviorSanitizer build, and runs the tests that work
# across threads in a ThreadSanitizer build (the times on 2 cores are in README.md).
# ORVANE_SANITIZE=0 skips both sanitizer passes; ORVANE_TSAN=0 skips only the thread sanitizer's.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"

# ORVANE_JOBS limits parallel compile and test jobs (default: all cores).
jobs="${ORVANE_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$root"
# Reuse objects across clones: debug info may then name another build folder, which is harmless.
export CCACHE_NOHASHDIR=1

# Tests that open real windows share one X display, where keyboard focus is global: they run one at a time.
window_tests='PresetDialogs|OnScreen'
# Tests whose code runs on more than one thread are declared so (tests/ThreadedTest.h) and carry the ctest label
# "threaded": the thread sanitizer's pass runs those its build holds, which are all but the ones that host the built
# plug-in bundles (no sanitizer build makes the bundles).

# A virtual display lets the tests that need a real window run; they skip without one.
display=()
if command -v xvfb-run >/dev/null 2>&1; then
    display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

# Extra ctest arguments (e.g. a label to pick tests) follow the build folder.
run_ctest() {
    local dir="$1"
    shift
    "${display[@]}" ctest --test-dir "$dir" --output-on-failure "$@" -j "$jobs" -E "$window_tests"
    "${display[@]}" ctest --test-dir "$dir" --output-on-failure "$@" -R "$window_tests"
}

# Ninja for a new build folder (it keeps every core busy to the end); a folder configured before keeps its generator.
configure() {
    local dir="$1"
    shift
    local generator=()
    if [[ ! -f "$dir/CMakeCache.txt" ]] && command -v ninja >/dev/null 2>&1; then
        generator=(-G Ninja)
    fi
    cmake -S "$root" -B "$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# The sanitizer passes build only the tests, into their own folder, with the given sanitizer option.
build_tests() {
    local dir="$1" option="$2"
    configure "$dir" "$option" -DORVANE_BUILD_PLUGIN=OFF -DORVANE_BUILD_BENCH=OFF
    cmake --build "$dir" -j "$jobs" --target orvane_tests
}

start=$SECONDS
echo "== Build (plugin, tests, benchmarks)"
configure "$root/build"
cmake --build "$root/build" -j "$jobs"
built=$SECONDS
echo "== Tests"
run_ctest "$root/build"
echo "Build took $((built - start)) s, tests $((SECONDS - built)) s"

if [[ "${ORVANE_SANITIZE:-1}" != "0" ]]; then
    start=$SECONDS
    echo "== AddressSanitizer + UBSan build"
    build_tests "$root/build-asan" -DORVANE_SANITIZE=ON
    built=$SECONDS
    echo "== Tests under sanitizers"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        run_ctest "$root/build-asan"
    echo "Sanitizer build took $((built - start)) s, tests $((SECONDS - built)) s"
fi

if [[ "${ORVANE_SANITIZE:-1}" != "0" && "${ORVANE_TSAN:-1}" != "0" ]]; then
    start=$SECONDS
    echo "== ThreadSanitizer build"
    build_tests "$root/build-tsan" -DORVANE_TSAN=ON
    built=$SECONDS
    # This build holds only the test files that declare threaded tests: it must list every threaded test that the
    # AddressSanitizer build (same options otherwise) lists.
    asan_threaded="$("$root/build-asan/tests/orvane_tests" --orvane_list_threaded | sort)"
    tsan_threaded="$("$root/build-tsan/tests/orvane_tests" --orvane_list_threaded | sort)"
    if [[ -z "$asan_threaded" || "$asan_threaded" != "$tsan_threaded" ]]; then
        echo "The ThreadSanitizer build's threaded tests differ from the AddressSanitizer build's (< ASan, > TSan):" >&2
        diff <(echo "$asan_threaded") <(echo "$tsan_threaded") >&2 || true
        exit 1
    fi
    echo "== Threading tests under ThreadSanitizer"
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" run_ctest "$root/build-tsan" -L threaded
    echo "ThreadSanitizer build took $((built - start)) s, tests $((SECONDS - built)) s"
fi
