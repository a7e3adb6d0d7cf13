# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that run the real program in a window under Xvfb and
# drive it with real key events. Each test starts a display server of its own
# on a display number that the server picks, so tests can run in parallel.
# Every wait polls for what it waits for, up to a deadline.
set -euo pipefail

PROGRAM=$(readlink -f "$1")
WORK=$(mktemp -d)
XVFB_PID=
APP_PID=

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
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

# CTest's SKIP_RETURN_CODE for these tests.
skip() {
    echo "SKIP: $*"
    exit 77
}

# require TOOL...: skips the test, naming the tool, when one is missing.
require() {
    local tool
    for tool in "$@"; do
        case $tool in
        Xvfb) command -v Xvfb >/dev/null || skip "Xvfb is not on PATH (Debian package xvfb)" ;;
        xdotool) command -v xdotool >/dev/null || skip "xdotool is not on PATH (Debian package xdotool)" ;;
        import)
            command -v import >/dev/null && command -v convert >/dev/null \
                || skip "ImageMagick's import and convert are not on PATH (Debian package imagemagick)"
            ;;
        python3-xlib)
            # Debian's own Python, which has the package.
            /usr/bin/python3 -c 'import Xlib' 2>/dev/null \
                || skip "/usr/bin/python3 has no Xlib module (Debian package python3-xlib)"
            ;;
        fonts)
            command -v fc-list >/dev/null || skip "fc-list is not on PATH (Debian package fontconfig)"
            [ -n "$(fc-list 'Charis SIL')" ] \
                || skip "the font Charis SIL is not installed (Debian package fonts-sil-charis)"
            [ -n "$(fc-list :lang=fa)" ] \
                || skip "no font for Persian script is installed (Debian package fonts-noto-core)"
            ;;
        esac
    done
}

# deadline SECONDS: for `until ... expired` loops.
deadline() {
    DEADLINE=$((SECONDS + $1))
}
expired() {
    [ "$SECONDS" -ge "$DEADLINE" ]
}

start_display() {
    # Xvfb writes the number of the display it took once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$WORK/display" \
        >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    deadline 30
    until grep -qx '[0-9][0-9]*' "$WORK/display"; do
        kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb ended: $(cat "$WORK/xvfb.log")"
        expired && fail "Xvfb gave no display number within 30 s"
        sleep 0.05
    done
    export DISPLAY=":$(cat "$WORK/display")"
}

# start_program DIR: runs the program with DIR as its working directory.
start_program() {
    (cd "$1" && exec env -u QT_QPA_PLATFORM "$PROGRAM" >"$WORK/program.log" 2>&1) &
    APP_PID=$!
}

# wait_window TITLE: prints the id of the mapped window with that title.
wait_window() {
    timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1 \
        || fail "no window titled '$1' appeared"
}

# open_dictionary FILE: starts the program in a display of its own on a copy of
# the dictionary FILE and sets WINDOW to its window, with the focus in it.
open_dictionary() {
    start_display
    cp "$1" "$WORK/orvantis2.db"
    start_program "$WORK"
    WINDOW=$(wait_window "Orvantis")
    xdotool windowfocus --sync "$WINDOW"
}

# wait_exit: waits for the program and sets STATUS to its exit status. Not
# to be run in a subshell, which could not wait for the program.
wait_exit() {
    STATUS=0
    deadline 30
    while kill -0 "$APP_PID" 2>/dev/null; do
        expired && fail "the program did not exit within 30 s"
        sleep 0.05
    done
    wait "$APP_PID" || STATUS=$?
    APP_PID=
}

# close_window ID: asks the window to close, as a window manager's close
# button does, until it is gone.
close_window() {
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/close-window.py" "$1" \
        || fail "the window did not close"
}

# type_text TEXT: types TEXT into the focused window with real key events.
# Each character gets a keycode of its own before the first key is pressed
# and keeps it: a keyboard map that changed between a key's press and the
# program's reading of it would turn the key into another character.
type_text() {
    /usr/bin/python3 - "$1" <<'PY'
import sys
from Xlib import X, display
from Xlib.ext import xtest
d = display.Display()
first = d.display.info.min_keycode
count = d.display.info.max_keycode - first + 1
mapping = d.get_keyboard_mapping(first, count)
unused = [first + i for i, syms in enumerate(mapping) if not any(syms)]
# A keycode that an earlier call gave a character keeps it.
given = {syms[0]: first + i for i, syms in enumerate(mapping) if any(syms) and syms[0] == syms[1]}
text = sys.argv[1]
keycodes = {}
for character in dict.fromkeys(text):
    # Latin-1 keysyms are the code points; all others are Unicode keysyms.
    code = ord(character)
    keysym = code if code < 0x100 else 0x1000000 | code
    if keysym in given:
        keycodes[character] = given[keysym]
        continue
    keycodes[character] = unused.pop(0)
    d.change_keyboard_mapping(keycodes[character], [(keysym, keysym)])
for character in text:
    xtest.fake_input(d, X.KeyPress, keycodes[character])
    xtest.fake_input(d, X.KeyRelease, keycodes[character])
d.sync()
PY
}

# entry_pixels FILE: counts the pixels in the colour of the entry tables'
# label cells, which the welcome page does not use.
entry_pixels() {
    convert "$1" -fill black +opaque 'rgb(235,235,235)' -fill white -opaque 'rgb(235,235,235)' \
        -format '%[fx:int(mean*w*h)]' info:
}

# wait_label_pixels WINDOW FILE TEST LIMIT WHAT: takes screenshots into FILE
# until the count of label pixels passes `[ COUNT TEST LIMIT ]`, and fails
# naming WHAT after 30 s.
wait_label_pixels() {
    local pixels=-1
    deadline 30
    until [ "$pixels" -ge 0 ] && [ "$pixels" "$3" "$4" ]; do
        kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
        expired && fail "$5 after 30 s ($pixels label pixels), see $2"
        sleep 0.1
        import -window "$1" "$2"
        pixels=$(entry_pixels "$2")
    done
    PIXELS=$pixels
}

# wait_entry WINDOW FILE: waits until the window shows an entry table, and
# leaves the screenshot that showed it in FILE.
wait_entry() {
    wait_label_pixels "$1" "$2" -gt 500 "no entry table on screen"
    echo "entry table on screen ($PIXELS label pixels)"
}

# wait_no_entry WINDOW FILE: waits until the window shows no entry table;
# text drawn smooth leaves a few pixels of the label colour.
wait_no_entry() {
    wait_label_pixels "$1" "$2" -lt 100 "an entry table still on screen"
}
