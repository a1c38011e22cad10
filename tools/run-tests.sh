#!/bin/sh
# Builds and runs every test: a release build, then a build with
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -e

root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

"$root/tools/build.sh" build -DCMAKE_BUILD_TYPE=Release
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

"$root/tools/build.sh" build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTESSARON_SANITIZERS=address,undefined -DTESSARON_BUILD_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"
