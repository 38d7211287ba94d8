#!/bin/sh
# Builds everything and runs every test headless. With the argument
# "sanitize" it does so in a separate AddressSanitizer/UBSan build (leak
# checks on, every UBSan finding fatal); "tsan" builds the tests of the
# code that starts threads with ThreadSanitizer and runs them; "fuzz" runs
# the fuzz targets.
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
if [ "$1" = "tsan" ]; then
    # The run analysis, the CSV writer and the convergence study start
    # threads; these tests drive them (the model's commands, the analysis,
    # the exports, the study job and the pages that start one, turning the
    # energy). tst_tsan_canary races on purpose and passes only when the
    # race is reported: a check that the check works.
    tests="tst_tsan_canary tst_model tst_evaluation tst_live tst_trial_log tst_run_analysis tst_solver tst_worksheet tst_commands tst_convergence tst_evaluation_page tst_trial_log_page tst_turning"
    cmake -S . -B build-tsan -G Ninja -DWASSERSTOFF_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build-tsan --target $tests
    cd build-tsan
    # A test starts poppler's tools through QProcess, whose child only execs.
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0:suppressions=$(pwd)/../tests/tsan.supp"
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 -R "^($(echo $tests | tr ' ' '|'))\$"
    exit
fi
if [ "$1" = "fuzz" ]; then
    # Each target for a bounded number of executions: about a minute in all.
    exec scripts/fuzz.sh "${FUZZ_RUNS:-2000000}"
fi
cmake -S . -B "$dir" -G Ninja $flags >/dev/null
cmake --build "$dir"
cd "$dir"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
