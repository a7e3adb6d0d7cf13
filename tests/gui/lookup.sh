#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lookup.sh PROGRAM DATABASE KEY TEXT [SCREENSHOT]
# Looks a word up as a user does: selects the search key with its function
# key, types the word, tabs into the suggestion list, which makes the first
# suggestion current, and checks that an entry is shown and the program is
# still running.
. "$(dirname "$0")/common.sh"
require Xvfb xdotool python3-xlib import fonts
SAMPLE=$(readlink -f "$2")
KEY=$3
TEXT=$4
SHOT=${5:-$WORK/shot.png}
start_display

cp "$SAMPLE" "$WORK/orvantis2.db"
start_program "$WORK"
window=$(wait_window "Orvantis")
# The keys reach the program in the order they are sent, after the focus.
xdotool windowfocus --sync "$window"
xdotool key "$KEY"
type_text "$TEXT"
xdotool key Tab Tab
wait_entry "$window" "$SHOT"
echo "entry shown for '$TEXT' after $KEY; screenshot $SHOT"
close_window "$window"
wait_exit
[ "$STATUS" = 0 ] || fail "exit status $STATUS, expected 0"
echo "PASS"
