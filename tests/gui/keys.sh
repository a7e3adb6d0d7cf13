#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# keys.sh PROGRAM DATABASE
# The keyboard path from the search field to an entry and back, with real
# key events: Return, the keypad's Enter and Down go from the field to the
# first suggestion and show its entry; Ctrl+L and Ctrl+F come back to the
# field with its text selected, so typing replaces it; Escape clears it.
. "$(dirname "$0")/common.sh"
require Xvfb xdotool python3-xlib import fonts
SAMPLE=$(readlink -f "$2")
open_dictionary "$SAMPLE"
window=$WINDOW
xdotool key F1

# Each round leaves the focus in the list, the way back is its shortcut: a
# focus left in the list would let the typing reach the list instead, and a
# text left unselected would be typed onto, so neither would show the word.
for round in "Return ctrl+l" "KP_Enter ctrl+f" "Down ctrl+l"; do
    set -- $round
    xdotool key "$2"
    type_text "house"
    wait_no_entry "$window" "$WORK/typed.png"
    xdotool key "$1"
    wait_entry "$window" "$WORK/$1.png"
    echo "$2, typing and $1 showed the entry"
done

xdotool key ctrl+l Escape
wait_no_entry "$window" "$WORK/escape.png"
# The field is empty: what is typed now is the whole search text.
type_text "water"
xdotool key Return
wait_entry "$window" "$WORK/water.png"
echo "Escape cleared the field"

close_window "$window"
wait_exit
[ "$STATUS" = 0 ] || fail "exit status $STATUS, expected 0"
echo "PASS"
