#!/bin/sh
# The AT-SPI check on its own X server and session bus:
#   tests/atspi/run-atspi.sh <program>
set -e
here=$(dirname "$0")
# Two runs at once would both try the first free display; start the search
# somewhere of this process's own.
exec timeout 300 xvfb-run -a -n $((100 + $$ % 400)) -s "-screen 0 1280x1024x24" \
    dbus-run-session -- /usr/bin/python3 "$here/atspi_e2e.py" "$@"
