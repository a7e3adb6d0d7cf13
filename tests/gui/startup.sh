#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program's start and end as a user sees them: a dictionary that cannot
# be opened is reported and ends the program with status 1 before the window
# appears; a normal start maps the window and closing it exits with 0.
. "$(dirname "$0")/common.sh"
require Xvfb xdotool python3-xlib
SAMPLE=$(readlink -f "$2")
start_display

# Opening fails: a directory stands where the file should be.
mkdir -p "$WORK/broken/orvantis2.db"
start_program "$WORK/broken"
box=$(wait_window "Error Message")
xdotool search --onlyvisible --name '^Orvantis$' >/dev/null && fail "the main window is mapped behind the box"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_exit
[ "$STATUS" = 1 ] || fail "exit status $STATUS after the open failure, expected 1"
echo "open failure: box shown, Return dismissed it, exit status 1, no main window"

# A normal start on the sample dictionary.
mkdir "$WORK/sample"
cp "$SAMPLE" "$WORK/sample/orvantis2.db"
start_program "$WORK/sample"
window=$(wait_window "Orvantis")
close_window "$window"
wait_exit
[ "$STATUS" = 0 ] || fail "exit status $STATUS after closing the window, expected 0"
echo "normal start: window mapped, closed, exit status 0"

# An empty writable directory: the driver creates an empty dictionary.
mkdir "$WORK/empty"
start_program "$WORK/empty"
window=$(wait_window "Orvantis")
close_window "$window"
wait_exit
[ "$STATUS" = 0 ] || fail "exit status $STATUS in an empty directory, expected 0"
[ -f "$WORK/empty/orvantis2.db" ] || fail "no orvantis2.db left behind"
[ ! -s "$WORK/empty/orvantis2.db" ] || fail "orvantis2.db left behind is not empty"
echo "empty directory: started, left an empty orvantis2.db"
echo "PASS"
