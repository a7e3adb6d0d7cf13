#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install.sh CMAKE BUILD_DIR
# Installs the build into a temporary folder as a package does (DESTDIR,
# prefix /usr), checks the desktop entry, the AppStream metadata, the icons
# and the manual pages with the tools desktops and Debian use, then starts the
# installed program as its menu entry says, its Exec in its Path, under Xvfb
# and looks "house" up in the installed dictionary.
set -euo pipefail
CMAKE=$1
BUILD=$(readlink -f "$2")

# The helpers of the window tests. The program is known once it is installed.
. "$(dirname "$0")/../gui/common.sh" /dev/null
PREFIX=/usr
ROOT=$WORK/root

for tool in desktop-file-validate appstreamcli man; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
require Xvfb xdotool python3-xlib import

DESTDIR=$ROOT "$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 \
    || fail "cmake --install failed: $(cat "$WORK/install.log")"

entries=("$ROOT$PREFIX"/share/applications/*.desktop)
[ ${#entries[@]} = 1 ] && [ -f "${entries[0]}" ] || fail "expected one desktop entry: ${entries[*]}"
entry=${entries[0]}
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate: $report"
echo "desktop entry $(basename "$entry") is valid"

# The metadata itself, and that its launchable is the installed desktop entry.
appstreamcli validate-tree --no-net --strict "$ROOT$PREFIX" >"$WORK/appstream.log" 2>&1 \
    || fail "appstreamcli: $(cat "$WORK/appstream.log")"
echo "AppStream metadata is valid: $(tail -n 1 "$WORK/appstream.log")"

icon=$(sed -n 's/^Icon=//p' "$entry")
icons=$ROOT$PREFIX/share/icons/hicolor
[ -f "$icons/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
for size in 16 22 24 32 48 64 128 256; do
    png=$icons/${size}x$size/apps/$icon.png
    [ -f "$png" ] || fail "no ${size}x$size icon"
    drawn=$(identify -format '%wx%h' "$png")
    [ "$drawn" = "${size}x$size" ] || fail "the ${size}x$size icon is $drawn"
done
echo "icon $icon: scalable and 8 PNG sizes"

for program in "$ROOT$PREFIX"/bin/*; do
    page=$ROOT$PREFIX/share/man/man1/$(basename "$program").1.gz
    [ -f "$page" ] || fail "$(basename "$program") has no manual page"
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || fail "man -l $page failed"
    [ -z "$warnings" ] || fail "man -l $(basename "$page"): $warnings"
    echo "manual page $(basename "$page") renders without warnings"
done

# The makers' guide stands where orvantis-build's messages send the maker.
guide=$ROOT$PREFIX/share/doc/orvantis/writing-a-dictionary.md
[ -f "$guide" ] || fail "the makers' guide is not installed as $guide"
grep -q '^# Writing a dictionary' "$guide" || fail "$guide is not the makers' guide"
"$ROOT$PREFIX/bin/orvantis-build" --help | grep -q "$PREFIX/share/doc/orvantis/writing-a-dictionary.md" \
    || fail "orvantis-build --help does not name the installed guide"
# It is read where the sources are not: its links, and the installed files it
# names, lead to files that stand in the package.
while IFS= read -r link; do
    case $link in
    http://* | https://* | '#'*) continue ;;
    esac
    [ -e "$(dirname "$guide")/${link%%#*}" ] || fail "the makers' guide links to $link, which is not installed"
done < <(grep -o '\]([^)]*)' "$guide" | sed 's/^](\(.*\))$/\1/')
while IFS= read -r named; do
    [ -e "$ROOT$named" ] || fail "the makers' guide names $named, which is not installed"
done < <(grep -o "$PREFIX/share/[^\` )\"]*[^\` )\".,;:]" "$guide" | sort -u)
echo "makers' guide installed as $guide, its links and paths leading to installed files"

exec_line=$(sed -n 's/^Exec=//p' "$entry")
path=$(sed -n 's/^Path=//p' "$entry")
command=${exec_line%% *}
case $command in
/*) PROGRAM=$ROOT$command ;;
*) PROGRAM=$ROOT$PREFIX/bin/$command ;;
esac
[ -x "$PROGRAM" ] || fail "Exec=$exec_line names no installed program"
[ -f "$ROOT$path/orvantis2.db" ] || fail "no orvantis2.db in the entry's Path=$path"
cp "$ROOT$path/orvantis2.db" "$WORK/before.db"

start_display
start_program "$ROOT$path"
window=$(wait_window "Orvantis")
xdotool windowfocus --sync "$window"
xdotool key --window "$window" F1
type_text house
# Into the suggestion list, which makes the first suggestion current.
xdotool key Tab
xdotool key Tab
wait_entry "$window" "$WORK/shot.png"
echo "started as Exec=$exec_line in Path=$path: an entry for 'house'"
close_window "$window"
wait_exit
[ "$STATUS" = 0 ] || fail "exit status $STATUS, expected 0"
cmp -s "$WORK/before.db" "$ROOT$path/orvantis2.db" || fail "the installed dictionary was changed"
echo "PASS"
