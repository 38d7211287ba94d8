#!/bin/sh
# Installs what is missing for one purpose, and nothing when all is there:
#   scripts/deps.sh        building and running the program (scripts/start.sh)
#   scripts/deps.sh package that and the Debian package tools (scripts/package.sh)
#   scripts/deps.sh test   all that and the tests, benchmarks and package checks
#                          (scripts/test.sh, scripts/package-check.sh)
#   scripts/deps.sh fuzz   that and clang with libFuzzer (scripts/fuzz.sh)
set -e
# Building and running: Qt with its German texts and SVG, Qt Linguist's
# lupdate and lrelease with their CMake support (the English translation),
# libjpeg, the fonts of the plots, the tool that renders the icon.
RUN="cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
     libgl-dev libjpeg-dev fonts-liberation fontconfig librsvg2-bin"
# The package's libraries become its dependencies through dpkg-shlibdeps.
PACKAGE="dpkg-dev"
# The tests and benchmarks, the validators of the desktop files and the
# PDF readers of the print tests.
TEST="libbenchmark-dev desktop-file-utils appstream poppler-utils"
# The AT-SPI test: a screen reader's view of the real window on an X server
# and session bus of its own.
TEST="$TEST xvfb xauth dbus at-spi2-core python3-pyatspi"
# The session test types into the real window on an X server of its own.
TEST="$TEST xdotool"
# The fuzz targets build with clang and libFuzzer.
FUZZ="clang libfuzzer-14-dev libclang-rt-14-dev"
case "${1:-run}" in
    run) PACKAGES="$RUN" ;;
    package) PACKAGES="$RUN $PACKAGE" ;;
    test) PACKAGES="$RUN $PACKAGE $TEST" ;;
    fuzz) PACKAGES="$RUN $PACKAGE $TEST $FUZZ" ;;
    *) echo "usage: scripts/deps.sh [package|test|fuzz]" >&2; exit 2 ;;
esac
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing
