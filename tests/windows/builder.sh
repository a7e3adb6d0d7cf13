#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# builder.sh FOLDER SOURCE
# The Windows folder's orvantis-build.exe under Wine reads a source as
# Windows programs save it, with CRLF line ends: Notepad's UTF-8 with a
# byte order mark, its "Unicode" (UTF-16 LE with a mark, as Excel's
# "Unicode Text" too) and its "Unicode big endian". Each dictionary it builds holds
# what the one from the plain UTF-8 source holds, headword by headword.
# Its messages are UTF-8, and --dump -o writes the source back.
# SOURCE is a dictionary source in UTF-8 with LF line ends.
. "$(dirname "$0")/../gui/common.sh" "$1/orvantis-build.exe"
. "$(dirname "$0")/wine.sh"
require_wine
command -v sqlite3 >/dev/null || skip "sqlite3 is not on PATH (Debian package sqlite3)"
command -v iconv >/dev/null || skip "iconv is not on PATH (Debian package libc-bin)"
SOURCE=$(readlink -f "$2")
make_prefix

# The entries of a dictionary, one a line, in a stable order.
entries() {
    sqlite3 "$1" "select persian, dari, glassman, ipa,
                         (select group_concat(english, '; ') from
                          (select english from lr join english using (eid) where lr.did = d.did
                           order by english))
                  from dari d order by persian, glassman, ipa" 2>&1
}

# build NAME: builds $WORK/NAME.txt into $WORK/NAME.db with the Windows
# builder, in a Windows path, and prints its entries to $WORK/NAME.entries.
build() {
    (cd "$WORK" && wine "$PROGRAM" "$1.txt" "$1.db") >"$WORK/$1.log" 2>&1 \
        || fail "orvantis-build.exe refused the $1 source: $(cat "$WORK/$1.log")"
    entries "$WORK/$1.db" >"$WORK/$1.entries"
}

cp "$SOURCE" "$WORK/plain.txt"
build plain
count=$(wc -l <"$WORK/plain.entries")
[ "$count" -gt 100 ] || fail "the plain source gave $count entries: $(head -n 3 "$WORK/plain.entries")"
echo "plain UTF-8: $count entries"

crlf() { sed 's/$/\r/' "$SOURCE"; }
# name: how the bytes are made
while read -r name encoding mark; do
    { printf "$mark"; crlf | iconv -f UTF-8 -t "$encoding"; } >"$WORK/$name.txt"
    build "$name"
    cmp -s "$WORK/plain.entries" "$WORK/$name.entries" \
        || fail "$name: the entries differ from the plain source's: $(diff "$WORK/plain.entries" "$WORK/$name.entries" | head -n 5)"
    echo "$name: the same $count entries"
done <<'CASES'
notepad-utf8-bom UTF-8 \xef\xbb\xbf
notepad-unicode UTF-16LE \xff\xfe
unicode-big-endian UTF-16BE \xfe\xff
CASES
# The messages name Persian text in UTF-8, as on other systems, not in
# Windows' ANSI code page, which has no Persian letters.
printf 'persian\tglassman\tipa\tenglish\r\nکتاب\tketaab\tketɑb\tbook\r\nکتاب\tketaab\tketɑb\tvolume\r\n' \
    >"$WORK/repeated.txt"
(cd "$WORK" && wine "$PROGRAM" repeated.txt repeated.db) >"$WORK/repeated.log" 2>&1 \
    && fail "orvantis-build.exe took a repeated headword: $(cat "$WORK/repeated.log")"
grep -q 'the headword کتاب (ketaab, ketɑb) is already listed on line 2' "$WORK/repeated.log" \
    || fail "the message on a repeated headword is not in UTF-8: $(cat "$WORK/repeated.log")"
echo "a message names the Persian headword in UTF-8"

# A dictionary written back as a source with --dump -o, which then builds the
# same dictionary; an existing file is replaced only with --replace.
(cd "$WORK" && wine "$PROGRAM" --dump plain.db -o dumped.txt) >"$WORK/dump.log" 2>&1 \
    || fail "--dump -o failed: $(cat "$WORK/dump.log")"
build dumped
cmp -s "$WORK/plain.entries" "$WORK/dumped.entries" \
    || fail "the dumped source builds other entries: $(diff "$WORK/plain.entries" "$WORK/dumped.entries" | head -n 5)"
cp "$WORK/dumped.txt" "$WORK/dumped.before"
(cd "$WORK" && wine "$PROGRAM" --dump plain.db -o dumped.txt) >"$WORK/dump.log" 2>&1 \
    && fail "--dump -o wrote over an existing file: $(cat "$WORK/dump.log")"
cmp -s "$WORK/dumped.before" "$WORK/dumped.txt" || fail "a refused --dump -o changed the file"
echo "# a comment of my own" >>"$WORK/dumped.txt"
(cd "$WORK" && wine "$PROGRAM" --replace --dump plain.db -o dumped.txt) >"$WORK/dump.log" 2>&1 \
    || fail "--replace --dump -o failed over an existing file: $(cat "$WORK/dump.log")"
cmp -s "$WORK/dumped.before" "$WORK/dumped.txt" || fail "--replace --dump -o wrote another source"
echo "--dump -o: the same $count entries again; an existing file replaced only with --replace"
echo "PASS"
