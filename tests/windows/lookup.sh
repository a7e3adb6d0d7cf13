#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lookup.sh FOLDER SHOTS
# The Windows folder's orvantis.exe under Wine in Xvfb, started in the
# folder as File Explorer starts it: an English word and a Dari word are
# looked up with real key events, each shows its entry, and closing the
# window ends the program with 0. Only Wine's fonts and the folder's are
# there, so the IPA row has Charis SIL only if the program added the
# folder's fonts. The screenshots are left in SHOTS.
. "$(dirname "$0")/../gui/common.sh" "$1/orvantis.exe"
. "$(dirname "$0")/wine.sh"
require Xvfb xdotool python3-xlib import
require_wine
command -v setxkbmap >/dev/null || skip "setxkbmap is not on PATH (Debian package x11-xkb-utils)"
FOLDER=$(readlink -f "$1")
SHOTS=$2
mkdir -p "$SHOTS"
[ -f "$FOLDER/orvantis2.db" ] || fail "no orvantis2.db in $FOLDER"
cp "$FOLDER/orvantis2.db" "$WORK/before.db"

start_display
make_prefix

# lookup NAME KEY TEXT [FOLDER]: one start of the program, one word looked up.
lookup() {
    start_windows_program "${4:-$FOLDER}"
    local window
    window=$(wait_windows_window "Orvantis")
    xdotool windowfocus --sync "$window"
    xdotool key "$2"
    # Wine reads the keyboard map when the program starts, and types what
    # it holds.
    xdotool type --delay 30 "$3"
    xdotool key Tab Tab
    wait_entry "$window" "$SHOTS/$1.png"
    echo "entry shown for '$3' after $2; screenshot $SHOTS/$1.png"
    xdotool key --window "$window" alt+F4
    wait_exit
    [ "$STATUS" = 0 ] || fail "exit status $STATUS after Alt+F4, expected 0"
}

lookup english F1 house
# The same without the folder's fonts: the entries look otherwise.
mkdir "$WORK/nofonts"
cp -r "$FOLDER"/. "$WORK/nofonts"
rm -r "$WORK/nofonts/fonts"
PROGRAM=$WORK/nofonts/orvantis.exe lookup english-without-fonts F1 house "$WORK/nofonts"
differing=$(compare -metric AE "$SHOTS/english.png" "$SHOTS/english-without-fonts.png" null: 2>&1 || true)
[ "$differing" -gt 2000 ] 2>/dev/null \
    || fail "the entries look the same with the folder's fonts and without them ($differing pixels differ)"
echo "$differing pixels differ without the folder's fonts"
setxkbmap -display "$DISPLAY" ir
lookup dari F4 خانه
cmp -s "$WORK/before.db" "$FOLDER/orvantis2.db" || fail "the folder's dictionary was changed"
echo "PASS"
