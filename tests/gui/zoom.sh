#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zoom.sh PROGRAM DATABASE [SCREENSHOTS]
# The zoom with real key and wheel events: Ctrl+plus, Ctrl+= and the
# keypad's plus enlarge the entry and the list, Ctrl+minus shrinks them,
# Ctrl+0 brings back the normal size, and so does Ctrl with the wheel over
# either. The entry's label cells are counted on screen: they grow with the
# square of the zoom, so three steps (150%) more than double them. With
# SCREENSHOTS, the shots at the normal and the zoomed size are kept there.
. "$(dirname "$0")/common.sh"
require Xvfb xdotool python3-xlib import fonts
SAMPLE=$(readlink -f "$2")
SHOTS=${3:-$WORK}
mkdir -p "$SHOTS"
open_dictionary "$SAMPLE"
window=$WINDOW
xdotool key F1
type_text "watermelon"
xdotool key Return
wait_entry "$window" "$SHOTS/zoom-normal.png"
normal=$PIXELS

# ink FILE: the dark pixels of the window's left quarter, where the list is
# the only part that zooms.
ink() {
    convert "$1" -crop 25%x100%+0+0 -colorspace Gray -threshold 50% -negate \
        -format '%[fx:int(mean*w*h)]' info:
}
list_normal=$(ink "$SHOTS/zoom-normal.png")

# zoomed WHAT LOW HIGH FILE: waits until the label pixels lie between LOW
# and HIGH percent of the normal count.
zoomed() {
    wait_label_pixels "$window" "$4" -gt $((normal * $2 / 100)) "$1: no larger than $2%"
    [ "$PIXELS" -lt $((normal * $3 / 100)) ] || fail "$1: $PIXELS label pixels, normal $normal"
    echo "$1: $PIXELS label pixels, normal $normal"
}
# normal_size WHAT: waits for the entry at its normal size again.
normal_size() {
    wait_label_pixels "$window" "$WORK/normal.png" -le $((normal + normal / 50)) "$1: not back"
    [ "$PIXELS" -ge $((normal - normal / 50)) ] || fail "$1: $PIXELS label pixels, normal $normal"
    echo "$1: back to $PIXELS label pixels"
}

xdotool key ctrl+plus ctrl+plus ctrl+plus
zoomed "Ctrl+plus three times" 170 260 "$SHOTS/zoom-150.png"
list_zoomed=$(ink "$SHOTS/zoom-150.png")
[ "$list_zoomed" -gt $((list_normal + list_normal / 5)) ] \
    || fail "the list did not zoom: $list_zoomed dark pixels, $list_normal before"
echo "list: $list_zoomed dark pixels, $list_normal at the normal size"
xdotool key ctrl+0
normal_size "Ctrl+0"
xdotool key ctrl+minus ctrl+minus
wait_label_pixels "$window" "$SHOTS/zoom-80.png" -lt $((normal * 80 / 100)) "Ctrl+minus: no smaller"
echo "Ctrl+minus twice: $PIXELS label pixels"
xdotool key ctrl+0 ctrl+equal ctrl+equal
zoomed "Ctrl+= twice" 130 190 "$WORK/equal.png"
xdotool key ctrl+0 ctrl+KP_Add
zoomed "Ctrl and the keypad's plus" 105 150 "$WORK/keypad.png"
xdotool key ctrl+0
normal_size "Ctrl+0"

# The wheel: a notch is button 4 up or 5 down, over the entry and over the list.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH * 2 / 3)) $((HEIGHT / 2))
xdotool keydown ctrl click --repeat 3 --delay 50 4 keyup ctrl
zoomed "Ctrl and the wheel over the entry" 170 260 "$WORK/wheel-entry.png"
xdotool mousemove --window "$window" $((WIDTH / 8)) $((HEIGHT / 3))
xdotool keydown ctrl click --repeat 3 --delay 50 5 keyup ctrl
normal_size "Ctrl and the wheel back over the list"
# Without Ctrl the wheel scrolls and zooms nothing.
xdotool mousemove --window "$window" $((WIDTH * 2 / 3)) $((HEIGHT / 2))
xdotool click --repeat 2 --delay 50 4
normal_size "the wheel alone"

close_window "$window"
wait_exit
[ "$STATUS" = 0 ] || fail "exit status $STATUS, expected 0"
echo "PASS"
