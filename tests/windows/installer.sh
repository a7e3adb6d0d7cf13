#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# installer.sh SETUP FOLDER
# The installer under Wine, once per user (its default) and once for all
# users (/AllUsers): it installs silently every file of the portable FOLDER,
# an entry in the list of installed apps and a Start-menu entry, which starts
# the program in the dictionary's folder: there "house" shows its entry. The
# silent uninstaller then leaves nothing behind, in the files or in the
# registry.
. "$(dirname "$0")/../gui/common.sh" /dev/null
. "$(dirname "$0")/wine.sh"
require Xvfb xdotool python3-xlib import
require_wine
SETUP=$(readlink -f "$1")
FOLDER=$(readlink -f "$2")
KEY='Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvantis'
start_display
make_prefix

# The files and folders under drive_c, less Wine's own, the temporary
# folders, which the system may fill as it likes, and the per-user programs'
# folder of Windows, which a new prefix does not have yet.
listing() {
    (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print) \
        | grep -v -x '\./users/[^/]*/AppData/Local/Programs' | sort
}

# registry_value ROOT NAME: the value NAME of the uninstall key under ROOT.
registry_value() {
    wine reg query "$1\\$KEY" /v "$2" 2>/dev/null | tr -d '\r' \
        | sed -n "s/^ *$2 *REG_[A-Z]* *//p"
}

# wait_gone PATH: the uninstaller copies itself away and returns at once.
wait_gone() {
    deadline 60
    while [ -e "$1" ]; do
        expired && fail "$1 is still there 60 s after the uninstaller started"
        sleep 0.2
    done
}

before=$(listing)
# mode ROOT START-MENU: the command-line option of the mode, the registry root
# of its entry and the folder of its Start menu under drive_c.
while read -r mode root menu; do
    # NSIS's amd64 stub, or an x86 one that Debian's 64-bit Wine cannot run:
    # either way the exit status says nothing, the files do.
    if [ "$mode" = default ]; then
        timeout 120 wine "$SETUP" /S >"$WORK/setup.log" 2>&1 || true
    else
        timeout 120 wine "$SETUP" /S "$mode" >"$WORK/setup.log" 2>&1 || true
    fi
    location=$(registry_value "$root" InstallLocation)
    [ -n "$location" ] || fail "$mode: no InstallLocation in $root\\$KEY"
    [ "$(registry_value "$root" DisplayName)" = "Orvantis Dari-English Dictionary" ] \
        || fail "$mode: the installed apps' entry is named '$(registry_value "$root" DisplayName)'"
    installed=$(winepath -u "$location" 2>/dev/null)
    (cd "$FOLDER" && find . -type f | sort) >"$WORK/folder.list"
    (cd "$installed" && find . -type f ! -name uninstall.exe | sort) >"$WORK/installed.list"
    cmp -s "$WORK/folder.list" "$WORK/installed.list" \
        || fail "$mode: $location differs from the folder: $(diff "$WORK/folder.list" "$WORK/installed.list" | head)"
    while read -r file; do
        cmp -s "$FOLDER/$file" "$installed/$file" || fail "$mode: $file differs from the folder's"
    done <"$WORK/folder.list"
    [ -f "$installed/uninstall.exe" ] || fail "$mode: no uninstall.exe"
    echo "$mode: installed into $location, $(wc -l <"$WORK/folder.list") files, entry in $root"

    entries=("$WINEPREFIX"/drive_c/$menu/"Dari-English Dictionary.lnk")
    [ -f "${entries[0]}" ] || fail "$mode: no Start-menu entry in $menu"
    shortcut=$(winepath -w "${entries[0]}" 2>/dev/null)
    STARTED=$(date +%s%3N)
    wine start "$shortcut" >"$WORK/program.log" 2>&1
    window=$(wait_windows_window "Orvantis")
    # Wine names the process behind each window; the shell started none.
    APP_PID=$(xdotool getwindowpid "$window")
    xdotool windowfocus --sync "$window"
    xdotool key F1
    xdotool type --delay 30 house
    xdotool key Tab Tab
    wait_entry "$window" "$WORK/$mode.png"
    echo "$mode: the Start-menu entry opened the installed dictionary: an entry for 'house'"
    xdotool key --window "$window" alt+F4
    deadline 30
    while kill -0 "$APP_PID" 2>/dev/null; do
        expired && fail "$mode: the program did not end within 30 s of Alt+F4"
        sleep 0.1
    done
    APP_PID=

    uninstaller=$(registry_value "$root" QuietUninstallString)
    [ -n "$uninstaller" ] || fail "$mode: no QuietUninstallString"
    timeout 120 wine "$installed/uninstall.exe" /S "${uninstaller##*.exe\" }" >"$WORK/uninstall.log" 2>&1 || true
    wait_gone "$installed"
    wait_gone "${entries[0]}"
    [ -z "$(registry_value "$root" InstallLocation)" ] || fail "$mode: $root\\$KEY is still there"
    after=$(listing)
    [ "$before" = "$after" ] \
        || fail "$mode: the uninstaller left behind: $(diff <(echo "$before") <(echo "$after") | head)"
    echo "$mode: uninstalled, nothing left behind"
done <<CASES
default HKCU users/*/AppData/Roaming/Microsoft/Windows/Start?Menu/Programs
/AllUsers HKLM ProgramData/Microsoft/Windows/Start?Menu/Programs
CASES
echo "PASS"
