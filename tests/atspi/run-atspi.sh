#!/bin/sh
# The AT-SPI check on its own X server and session bus:
#   tests/atspi/run-atspi.sh <program>
set -e
here=$(dirname "$0")
# Folders of its own, so that no kept session of the user's is offered and
# none is left behind.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
# Two runs at once would both try the first free display; start the search
# somewhere of this process's own.
timeout 300 xvfb-run -a -n $((100 + $$ % 400)) -s "-screen 0 1280x1024x24" \
    dbus-run-session -- /usr/bin/python3 "$here/atspi_e2e.py" "$@"
