#!/bin/sh
# Builds the program and starts it.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target wasserstoff
exec build/src/wasserstoff "$@"
