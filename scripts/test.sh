#!/usr/bin/env bash
# Installs what is missing, builds and runs every test layer:
#   1. the normal build: unit, widget and system tests, then its Debian package, checked;
#   2. unit, widget and system tests under AddressSanitizer + UndefinedBehaviorSanitizer (the
#      system tests drive the sanitized program itself and fail on any report in its output);
#   3. engine tests under ThreadSanitizer;
#   4. the fuzz targets, built with clang and run briefly over their seed inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${KRONLET_JOBS:-$(nproc)}

scripts/install-deps.sh

configure_build() {  # dir, cmake options...
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

echo "== build and test"
configure_build build/test -DKRONLET_BENCH=ON
ctest --test-dir build/test --output-on-failure -j "$jobs"

echo "== Debian package"
scripts/check-package.sh build/test

echo "== unit, widget and system tests under AddressSanitizer and UndefinedBehaviorSanitizer"
configure_build build/asan -DKRONLET_SANITIZE=address,undefined
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs" -L "unit|widget|system"

echo "== engine tests under ThreadSanitizer"
configure_build build/tsan -DKRONLET_WIDGETS=OFF -DKRONLET_SANITIZE=thread
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L engine

echo "== fuzz targets (short runs)"
CXX=clang++ configure_build build/fuzz -DKRONLET_WIDGETS=OFF -DKRONLET_TESTS=OFF -DKRONLET_FUZZ=ON
tests/fuzz/run.sh build/fuzz "${KRONLET_FUZZ_SECONDS:-10}"

echo "== all test layers passed"
