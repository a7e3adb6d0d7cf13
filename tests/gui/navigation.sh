#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# navigation.sh PROGRAM DATABASE [SCREENSHOTS]
# Moving about with real key and mouse events. Typing with the focus in the
# list starts a new search; Escape in the list clears the search; Persian
# script typed in the English key chooses the Dari key; Alt+Left and
# Alt+Right, and the mouse's back and forward buttons over the list and the
# entry, go back and forth between an English entry of three tables and a
# Dari entry of one, told apart by the label cells on screen. With
# SCREENSHOTS, the shots of both entries are kept there.
. "$(dirname "$0")/common.sh"
require Xvfb xdotool python3-xlib import fonts
SAMPLE=$(readlink -f "$2")
SHOTS=${3:-$WORK}
mkdir -p "$SHOTS"
open_dictionary "$SAMPLE"
window=$WINDOW
xdotool key F1

# The list's keyboard search would find no "w" among the "house" items, and
# the entry would stay.
type_text "house"
xdotool key Return
wait_entry "$window" "$SHOTS/navigation-house.png"
house=$PIXELS
type_text "water"
wait_no_entry "$window" "$WORK/typed.png"
xdotool key Return
wait_entry "$window" "$WORK/water.png"
echo "typing in the list started a new search"

xdotool key Escape
wait_no_entry "$window" "$WORK/escape.png"
echo "Escape in the list cleared the search"

# In the English key, Persian script would find nothing and Return would
# show no entry.
type_text "house"
xdotool key Return
wait_entry "$window" "$WORK/house.png"
type_text "خانه"
wait_no_entry "$window" "$WORK/typed-dari.png"
xdotool key Return
wait_entry "$window" "$SHOTS/navigation-dari.png"
dari=$PIXELS
echo "Persian script chose the Dari key"
[ "$dari" -lt $((house / 2)) ] || fail "the Dari entry has $dari label pixels, house $house"
middle=$(((house + dari) / 2))

# shows_house WHAT, shows_dari WHAT: waits for either entry.
shows_house() {
    wait_label_pixels "$window" "$WORK/back.png" -gt "$middle" "$1: the house entry is not back"
    echo "$1: the house entry ($PIXELS label pixels)"
}
shows_dari() {
    wait_label_pixels "$window" "$WORK/forward.png" -lt "$middle" "$1: the Dari entry is not back"
    wait_entry "$window" "$WORK/forward.png"
    echo "$1: the Dari entry"
}

xdotool key alt+Left
shows_house "Alt+Left"
xdotool key alt+Right
shows_dari "Alt+Right"
# Buttons 8 and 9 are the mouse's back and forward buttons.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH * 2 / 3)) $((HEIGHT / 2)) click 8
shows_house "the back button over the entry"
xdotool mousemove --window "$window" $((WIDTH / 8)) $((HEIGHT / 3)) click 9
shows_dari "the forward button over the list"
xdotool click 8
shows_house "the back button over the list"

# The Dari list zoomed, for the screenshot.
xdotool key alt+Right ctrl+plus ctrl+plus ctrl+plus
wait_label_pixels "$window" "$SHOTS/navigation-dari-150.png" -gt $((dari * 17 / 10)) \
    "the Dari entry did not zoom"

close_window "$window"
wait_exit
[ "$STATUS" = 0 ] || fail "exit status $STATUS, expected 0"
echo "PASS"
