# Sourced by the tests that run the real program in a window under Xvfb and
# drive it with real key events.
set -euo pipefail

PROGRAM=$(readlink -f "$1")
WORK=$(mktemp -d)
XVFB_PID=
APP_PID=

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    if [ -s "$WORK/program.log" ]; then
        echo "The program wrote:" >&2
        cat "$WORK/program.log" >&2
    fi
    exit 1
}

start_display() {
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        export DISPLAY=":$n"
        for _ in $(seq 50); do
            xdpyinfo >/dev/null 2>&1 && return 0
            sleep 0.1
        done
        kill "$XVFB_PID" 2>/dev/null || true
    done
    fail "could not start Xvfb"
}

# start_program DIR: runs the program with DIR as its working directory.
start_program() {
    (cd "$1" && exec env -u QT_QPA_PLATFORM "$PROGRAM" >"$WORK/program.log" 2>&1) &
    APP_PID=$!
}

# wait_window TITLE: prints the id of the mapped window with that title.
wait_window() {
    timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 \
        || fail "no window titled '$1' appeared"
}

# wait_exit: waits for the program and sets STATUS to its exit status. Not
# to be run in a subshell, which could not wait for the program.
wait_exit() {
    STATUS=0
    for _ in $(seq 100); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$APP_PID" 2>/dev/null && fail "the program did not exit"
    wait "$APP_PID" || STATUS=$?
    APP_PID=
}

# close_window ID: asks the window to close, as a window manager's close
# button does.
close_window() {
    # Debian's own Python, which has python3-xlib.
    /usr/bin/python3 - "$1" <<'PY'
import sys
from Xlib import X, display, protocol
d = display.Display()
window = d.create_resource_object('window', int(sys.argv[1]))
protocols = d.intern_atom('WM_PROTOCOLS')
delete = d.intern_atom('WM_DELETE_WINDOW')
event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                     data=(32, [delete, X.CurrentTime, 0, 0, 0]))
window.send_event(event, event_mask=X.NoEventMask)
d.flush()
PY
}

# entry_pixels FILE: counts the pixels in the colour of the entry tables'
# label cells, which the welcome page does not use.
entry_pixels() {
    convert "$1" -fill black +opaque 'rgb(235,235,235)' -fill white -opaque 'rgb(235,235,235)' \
        -format '%[fx:int(mean*w*h)]' info:
}
