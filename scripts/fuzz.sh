#!/bin/sh
# Builds the libFuzzer targets with clang and runs each on its seed corpus.
#   scripts/fuzz.sh [runs per target] [target ...]
# Runs default to 1000000; new inputs go to build-fuzz/corpus/<target>, the
# repository's corpus stays as it is. A finding stops with its input saved
# in build-fuzz/ and a non-zero exit.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh fuzz
runs=${1:-1000000}
[ $# -gt 0 ] && shift
targets=${*:-"number_entry str_to_int float_format session_reader"}
CXX=clang++ CC=clang cmake -S . -B build-fuzz -G Ninja -DWASSERSTOFF_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target fuzz_all
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1"
for t in $targets; do
    mkdir -p "build-fuzz/corpus/$t"
    echo "fuzz_$t: $runs runs"
    # Number texts are short; a session or a Protokoll takes a few lines.
    max_len=256
    [ "$t" = session_reader ] && max_len=4096
    build-fuzz/fuzz/fuzz_$t -runs="$runs" -max_len=$max_len -print_final_stats=1 -artifact_prefix="build-fuzz/$t-" \
        "build-fuzz/corpus/$t" "fuzz/corpus/$t" 2>&1 | grep -E "^(#[0-9]+ +DONE|stat::number_of_executed_units|==|SUMMARY|.*ERROR|.*runtime error)" || true
    [ -z "$(ls build-fuzz/$t-* 2>/dev/null)" ] || { echo "fuzz_$t: finding in build-fuzz/"; exit 1; }
done
