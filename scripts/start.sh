#!/bin/sh
# Builds the program and starts it; installs first only what building and
# running need (scripts/test.sh installs the rest). The window needs a
# desktop session.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target wasserstoff
if [ $# -eq 0 ] && [ -z "$DISPLAY$WAYLAND_DISPLAY$QT_QPA_PLATFORM" ]; then
    echo "scripts/start.sh: Das Programm ist gebaut (build/src/wasserstoff), braucht zum Starten aber" >&2
    echo "eine Desktop-Sitzung: keine Anzeige gefunden (DISPLAY, WAYLAND_DISPLAY)." >&2
    exit 1
fi
exec build/src/wasserstoff "$@"
