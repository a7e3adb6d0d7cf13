#!/usr/bin/env bash
# lookup.sh PROGRAM DATABASE KEY TEXT [SCREENSHOT]
# Looks a word up as a user does: selects the search key with its function
# key, types the word, tabs into the suggestion list, which makes the first
# suggestion current, and checks that an entry is shown and the program is
# still running.
. "$(dirname "$0")/common.sh"
SAMPLE=$(readlink -f "$2")
KEY=$3
TEXT=$4
SHOT=${5:-$WORK/shot.png}
start_display

cp "$SAMPLE" "$WORK/orvantis2.db"
start_program "$WORK"
window=$(wait_window "Orvantis")
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --window "$window" "$KEY"
sleep 0.3
xdotool type --delay 120 "$TEXT"
sleep 0.5
xdotool key Tab
sleep 0.2
xdotool key Tab
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended: $(cat "$WORK/program.log")"
import -window "$window" "$SHOT"
pixels=$(entry_pixels "$SHOT")
[ "$pixels" -gt 500 ] || fail "no entry table on screen ($pixels label pixels), see $SHOT"
echo "entry shown for '$TEXT' after $KEY ($pixels label pixels); screenshot $SHOT"
close_window "$window"
wait_exit
[ "$STATUS" = 0 ] || fail "exit status $STATUS, expected 0"
echo "PASS"
