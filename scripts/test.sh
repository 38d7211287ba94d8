#!/bin/sh
# Builds everything and runs every test headless. With the argument
# "sanitize" it does so in a separate AddressSanitizer/UBSan build (leak
# checks on, every UBSan finding fatal); "fuzz" runs the fuzz targets.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh test
dir=build
flags=""
if [ "$1" = "sanitize" ]; then
    dir=build-sanitize
    flags="-DWASSERSTOFF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
    export LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
if [ "$1" = "fuzz" ]; then
    # Each target for a bounded number of executions: about a minute in all.
    exec scripts/fuzz.sh "${FUZZ_RUNS:-2000000}"
fi
cmake -S . -B "$dir" -G Ninja $flags >/dev/null
cmake --build "$dir"
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
