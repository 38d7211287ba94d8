#!/bin/sh
# Builds the Debian package of the checked-out commit in a folder of its own:
#   scripts/package.sh [folder]            (default build-package)
# and prints the package's path. Two runs on the same commit give the same
# bytes, wherever they build: every time in the package is the last
# commit's (SOURCE_DATE_EPOCH, which rcc and CPack honour), and no build
# folder's path gets into the program. scripts/package-check.sh checks that.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh package
src=$(pwd)
dir=${1:-build-package}
if [ -z "$SOURCE_DATE_EPOCH" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || true)
fi
[ -n "$SOURCE_DATE_EPOCH" ] && export SOURCE_DATE_EPOCH
# Always from scratch: a build folder kept from an earlier commit would keep
# that commit's times in the resources rcc does not make again. Only a
# folder this script made is emptied.
if [ -e "$dir" ] && [ ! -e "$dir/.package-build" ] && [ -n "$(ls -A "$dir")" ]; then
    echo "scripts/package.sh: $dir holds something else; give a new folder." >&2
    exit 1
fi
rm -rf "$dir"
mkdir -p "$dir"
touch "$dir/.package-build"
dir=$(cd "$dir" && pwd)
# The package needs the program and its icons only, not the tests. The
# code is that of RelWithDebInfo: the package strips the debug information
# anyway, and with it the program's build id would hash the folders' paths.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG" \
    "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=$src/= -ffile-prefix-map=$dir/=" >/dev/null
cmake --build "$dir" --target wasserstoff icons >/dev/null
rm -f "$dir"/wasserstoff_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/wasserstoff_*.deb
