#!/bin/sh
# Installs what building, running and testing need, only if it is missing.
set -e
PACKAGES="cmake ninja-build g++ pkg-config qt6-base-dev qt6-translations-l10n libgl-dev libjpeg-dev fonts-liberation fontconfig libbenchmark-dev librsvg2-bin desktop-file-utils appstream dpkg-dev qt6-svg-dev poppler-utils"
# The AT-SPI test: a screen reader's view of the real window on its own X
# server and session bus.
PACKAGES="$PACKAGES xvfb xauth dbus at-spi2-core python3-pyatspi"
# The fuzz targets (scripts/fuzz.sh) build with clang and libFuzzer.
PACKAGES="$PACKAGES clang libfuzzer-14-dev libclang-rt-14-dev"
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
