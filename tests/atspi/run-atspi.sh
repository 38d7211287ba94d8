#!/bin/sh
# The AT-SPI check on its own X server and session bus:
#   tests/atspi/run-atspi.sh <program>
set -e
here=$(dirname "$0")
# Folders of its own, so that no kept session of the user's is offered and
# none is left behind.
home=$(mktemp -d)
server=
stop() {
    [ -z "$server" ] || kill "$server" 2>/dev/null || true
    rm -rf "$home"
}
trap stop EXIT
export XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
# The server picks a free display itself and writes its number once it takes
# connections: no other server can take that display in between.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$home/display" 2>"$home/xvfb.log" &
server=$!
tries=0
until [ "$(wc -l <"$home/display")" -ge 1 ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 300 ]; then
        echo "run-atspi.sh: Xvfb did not start:" >&2
        cat "$home/xvfb.log" >&2
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$home/display")"
unset WAYLAND_DISPLAY
timeout 300 dbus-run-session -- /usr/bin/python3 "$here/atspi_e2e.py" "$@"
