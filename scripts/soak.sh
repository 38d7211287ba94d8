#!/bin/sh
# Longer random-use runs of the monkey test in the sanitizer build.
#   scripts/soak.sh [steps] [seed ...]     (defaults: 10000 steps, seeds 1-5)
# Each seed runs in parallel; a failure prints its seed and last steps.
# MONKEY_REAL_BOXES=1 in the environment lets the real boxes open.
set -e
cd "$(dirname "$0")/.."
steps=${1:-10000}
[ $# -gt 0 ] && shift
seeds=${*:-"1 2 3 4 5"}
cmake -S . -B build-sanitize -G Ninja -DWASSERSTOFF_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-sanitize --target tst_monkey
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$(pwd)/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 MONKEY_STEPS="$steps"
pids=""
for s in $seeds; do
    MONKEY_SEED=$s build-sanitize/tests/tst_monkey >"build-sanitize/soak-$s.log" 2>&1 &
    pids="$pids $!"
done
failed=0
for p in $pids; do wait "$p" || failed=1; done
for s in $seeds; do
    grep -E "^monkey:|^FAIL" "build-sanitize/soak-$s.log" || echo "seed $s: see build-sanitize/soak-$s.log"
done
exit $failed
