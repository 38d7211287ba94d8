#!/bin/sh
# Builds the Debian package, installs it with apt-get, starts the installed
# program headless once and removes the package again, checking that it
# leaves no file behind. Needs root or sudo (CI runs as root). Refuses to
# run when the package is installed already, so it never removes a copy
# someone uses.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' wasserstoff 2>/dev/null | grep -q "install ok installed"; }
if installed; then
    echo "package-check: wasserstoff is installed already; remove it first." >&2
    exit 1
fi

cmake -S . -B build -G Ninja >/dev/null
cmake --build build
rm -f build/wasserstoff_*.deb build/wasserstoff_*.deb.info
(cd build && cpack -G DEB >/dev/null)
deb=$(ls build/wasserstoff_*.deb)
dpkg-deb -I "$deb" | tee "$deb.info"
# The application id as CMake set it, from the desktop entry's name.
app_id=$(dpkg-deb -c "$deb" | sed -n 's#.*/usr/share/applications/\(.*\)\.desktop$#\1#p')
[ -n "$app_id" ] || { echo "package-check: no desktop entry in $deb" >&2; exit 1; }

files=$(mktemp)
trap 'rm -f "$files"; installed && $SUDO apt-get remove --purge -y -qq wasserstoff >/dev/null' EXIT
$SUDO apt-get install -y -qq --no-install-recommends "./$deb" >/dev/null
dpkg -L wasserstoff | while read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done >"$files"
for f in /usr/bin/wasserstoff \
         /usr/share/applications/$app_id.desktop \
         /usr/share/metainfo/$app_id.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$app_id.svg \
         /usr/share/icons/hicolor/48x48/apps/$app_id.png; do
    grep -qx "$f" "$files" || { echo "package-check: $f is not installed" >&2; exit 1; }
done
[ "$(command -v wasserstoff)" = /usr/bin/wasserstoff ]
desktop-file-validate /usr/share/applications/$app_id.desktop
appstreamcli validate --no-net /usr/share/metainfo/$app_id.metainfo.xml
# Headless: the program, --version included, needs a display or this.
export QT_QPA_PLATFORM=offscreen
[ "$(wasserstoff --version)" = "wasserstoff $(sed -n 's/^ Version: //p' "$deb.info")" ]
# Comes up, paints and ends by itself; a closing question would hang here.
timeout 60 wasserstoff --quit-after-start
echo "package-check: $(du -b "$deb" | cut -f1) bytes of package," \
     "$(stat -c %s /usr/bin/wasserstoff) bytes of program"

$SUDO apt-get remove --purge -y -qq wasserstoff >/dev/null
if installed; then
    echo "package-check: wasserstoff is still installed" >&2
    exit 1
fi
left=$(while read -r f; do if [ -e "$f" ]; then echo "$f"; fi; done <"$files")
if [ -n "$left" ]; then
    echo "package-check: left behind:" "$left" >&2
    exit 1
fi
echo "package-check: built, installed, started and removed $deb ($(wc -l <"$files") files)"
