# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests of the Windows folder under Wine, after the GUI tests'
# helpers (../gui/common.sh). Each test has a Wine prefix of its own in its
# temporary folder, made with Wine's own fonts and none of the machine's, so
# that what the program shows comes from Windows' fonts and its folder's.
WINE_STARTED=

require_wine() {
    command -v wine >/dev/null || skip "Wine is not installed (Debian packages wine, wine64)"
    command -v wineserver >/dev/null || skip "wineserver is not on PATH (Debian package wine)"
}

wine_cleanup() {
    # The prefix's wineserver and its programs end with the test.
    [ -n "$WINE_STARTED" ] && wineserver -k 2>/dev/null || true
    cleanup
}
trap wine_cleanup EXIT

# make_prefix: a new prefix in $WORK/prefix, with Wine's Tahoma and Marlett
# in its Fonts folder, which Wine does not find by itself.
make_prefix() {
    export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
    export FONTCONFIG_FILE=$WORK/fonts.conf
    cat >"$FONTCONFIG_FILE" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$WORK/fontconfig</cachedir></fontconfig>
CONF
    WINE_STARTED=1
    timeout 120 wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot -i failed: $(cat "$WORK/wineboot.log")"
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}

# start_windows_program DIR: starts $PROGRAM under Wine in DIR, and sets
# STARTED to the time it was started at, in milliseconds.
start_windows_program() {
    STARTED=$(date +%s%3N)
    (cd "$1" && exec env -u QT_QPA_PLATFORM wine "$PROGRAM" >"$WORK/program.log" 2>&1) &
    APP_PID=$!
}

# wait_windows_window TITLE: like wait_window, and says how long it took.
wait_windows_window() {
    local window
    window=$(wait_window "$1")
    echo "window '$1' mapped $(($(date +%s%3N) - STARTED)) ms after the start" >&2
    echo "$window"
}
