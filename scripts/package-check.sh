#!/bin/sh
# Builds the Debian package twice, in two folders, and checks that both are
# the same bytes; installs it with apt-get, starts the installed program
# headless once and removes the package again, checking that it leaves no
# file behind. Needs root or sudo (CI runs as root). Refuses to run when the
# package is installed already, so it never removes a copy someone uses.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh test
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' wasserstoff 2>/dev/null | grep -q "install ok installed"; }
if installed; then
    echo "package-check: wasserstoff is installed already; remove it first." >&2
    exit 1
fi

# Reproducible: the same commit built again elsewhere (another depth, too)
# gives the same package.
deb=$(scripts/package.sh build-package)
again=$(scripts/package.sh build-package/again)
if ! cmp "$deb" "$again"; then
    echo "package-check: two builds of one commit differ: $deb $again" >&2
    exit 1
fi
dpkg-deb -I "$deb" | tee "$deb.info"
# Every file root's, at the last commit's time, in a fixed order.
dpkg-deb --fsys-tarfile "$deb" | TZ=UTC0 tar -tv --full-time >"$deb.files"
when=$(TZ=UTC0 date -d "@$(git log -1 --format=%ct)" '+%Y-%m-%d %H:%M:%S')
if grep -v " root/root " "$deb.files" >&2 || [ "$(awk '{print $4 " " $5}' "$deb.files" | sort -u)" != "$when" ] ||
   ! awk '{print $6}' "$deb.files" | LC_ALL=C sort -c; then
    echo "package-check: owners, times or order of the files in $deb vary (want root/root, $when, sorted)" >&2
    exit 1
fi
# The application id as CMake set it, from the desktop entry's name.
app_id=$(dpkg-deb -c "$deb" | sed -n 's#.*/usr/share/applications/\(.*\)\.desktop$#\1#p')
[ -n "$app_id" ] || { echo "package-check: no desktop entry in $deb" >&2; exit 1; }

files=$(mktemp)
trap 'rm -f "$files"; installed && $SUDO apt-get remove --purge -y -qq wasserstoff >/dev/null' EXIT
$SUDO apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
dpkg -L wasserstoff | while read -r f; do if [ -f "$f" ]; then echo "$f"; fi; done >"$files"
for f in /usr/bin/wasserstoff \
         /usr/share/applications/$app_id.desktop \
         /usr/share/metainfo/$app_id.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/$app_id.svg \
         /usr/share/icons/hicolor/48x48/apps/$app_id.png; do
    grep -qx "$f" "$files" || { echo "package-check: $f is not installed" >&2; exit 1; }
done
[ "$(command -v wasserstoff)" = /usr/bin/wasserstoff ]
hints=$(desktop-file-validate /usr/share/applications/$app_id.desktop)
[ -z "$hints" ] || { echo "$hints" >&2; exit 1; }
appstreamcli validate --no-net /usr/share/metainfo/$app_id.metainfo.xml
# Answers without any display.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM wasserstoff --version)" = \
  "wasserstoff $(sed -n 's/^ Version: //p' "$deb.info")" ]
# The window needs one: headless.
export QT_QPA_PLATFORM=offscreen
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
echo "package-check: built twice alike, installed, started and removed $deb ($(wc -l <"$files") files)"
