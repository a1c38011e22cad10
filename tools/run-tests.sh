#!/bin/sh
# Builds and runs every test: a release build; a build with AddressSanitizer
# and UndefinedBehaviorSanitizer; the threaded tests under ThreadSanitizer;
# each libFuzzer target for a bounded time on its seed corpus; and the 64-bit
# Windows build, cross-built with MinGW-w64 and tested under wine against the
# release build.
#
# The sanitizer and fuzzer builds compile only the targets they run.
# FUZZ_SECONDS sets how long each fuzz target runs (20 by default).
set -e

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-20}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
passed=0
skipped=0

# Runs ctest in a build tree, stops at any failure, and adds its numbers of
# tests to the totals: ctest counts the tests that skipped themselves among
# those that passed, and lists them apart ("(Skipped)").
run_ctest() {
    ctest --test-dir "$1" --output-on-failure -j "$jobs" | tee "$log"
    count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
    if [ -z "$count" ]; then
        echo "tests failed in $1"
        exit 1
    fi
    not_run=$(grep -c ' (Skipped)$' "$log" || true)
    passed=$((passed + count - not_run))
    skipped=$((skipped + not_run))
}

# Every build stops at warnings in our own code (not in the framework's).
werror=-DTESSARON_WARNINGS_AS_ERRORS=ON

"$root/tools/build.sh" build -DCMAKE_BUILD_TYPE=Release "$werror"
run_ctest "$root/build"

"$root/tools/build.sh" build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" \
    -DTESSARON_SANITIZERS=address,undefined -DTESSARON_BUILD_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_ctest "$root/build-asan"

# ThreadSanitizer: the tests that drive the shared state, and the built
# plug-in's entry, from several threads at once (their own program, with the
# engine and the plug-in alone).
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" \
    -DTESSARON_SANITIZERS=thread -DTESSARON_BUILD_BENCHMARKS=OFF
cmake --build "$root/build-tsan" --target tessaron_threaded_tests
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    "$root/tests/with-temp-home.sh" "$root/build-tsan/tests/tessaron_threaded_tests" | tee "$log"
count=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) test.*/\1/p' "$log")
if [ -z "$count" ] || grep -q '^\[  FAILED  \]' "$log"; then
    echo "threaded tests failed under ThreadSanitizer"
    exit 1
fi
passed=$((passed + count))
tsan_skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) test.*/\1/p' "$log")
skipped=$((skipped + ${tsan_skipped:-0}))

# libFuzzer, with AddressSanitizer and UndefinedBehaviorSanitizer. New inputs
# go to a corpus folder in the build tree; the committed seeds stay as they are.
fuzz_targets="state_chunk preset midi_map preferences"
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARON_SANITIZERS=address,undefined "$werror" \
    -DTESSARON_BUILD_FUZZERS=ON -DTESSARON_BUILD_TESTS=OFF -DTESSARON_BUILD_BENCHMARKS=OFF
# shellcheck disable=SC2046
cmake --build "$root/build-fuzz" --target $(for target in $fuzz_targets; do printf 'tessaron_fuzz_%s ' "$target"; done)

for target in $fuzz_targets; do
    corpus="$root/build-fuzz/corpus/$target"
    artifacts="$root/build-fuzz/artifacts"
    mkdir -p "$corpus" "$artifacts"
    echo "fuzzing $target for $fuzz_seconds s"
    UBSAN_OPTIONS=print_stacktrace=1 \
        "$root/tests/with-temp-home.sh" "$root/build-fuzz/tests/fuzz/tessaron_fuzz_$target" \
        -max_total_time="$fuzz_seconds" -timeout=10 -max_len=16384 -print_final_stats=1 \
        -artifact_prefix="$artifacts/$target-" "$corpus" "$root/tests/fuzz/corpus/$target"
    passed=$((passed + 1))
done

"$root/tools/build-windows.sh" build-windows "$werror"
"$root/tools/test-windows.sh" build build-windows | tee "$log"
count=$(sed -n 's/^windows: \([0-9]*\) passed, 0 failed.*/\1/p' "$log")
windows_skipped=$(sed -n 's/^windows: .* \([0-9]*\) skipped$/\1/p' "$log")
if [ -z "$count" ]; then
    echo "tests of the Windows build failed"
    exit 1
fi
passed=$((passed + count))
skipped=$((skipped + ${windows_skipped:-0}))

if [ "$skipped" -gt 0 ]; then
    echo "$passed passed, 0 failed, $skipped skipped"
else
    echo "$passed passed, 0 failed"
fi
