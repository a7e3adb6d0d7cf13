#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The benchmarks' generator fails loudly: it refuses a target that is not a
# dictionary, and a write that SQLite cannot make (here past the largest file
# the process may write) gives SQLite's text, a non-zero exit and no file.
# Usage: makedictionary-fails.sh MAKEDICTIONARY
set -u
maker=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() {
    echo "FAIL: $1" >&2
    echo "$output" >&2
    exit 1
}

echo "my notes" >"$dir/orvantis2.db"
output=$("$maker" "$dir/orvantis2.db" 100 2>&1)
status=$?
[ $status -eq 1 ] || fail "a text file as the target: exit status $status, not 1"
grep -q "^makedictionary: .*was left as it is" <<<"$output" || fail "no message for the text file"
[ "$(cat "$dir/orvantis2.db")" = "my notes" ] || fail "the text file was changed"

rm "$dir/orvantis2.db"
output=$(bash -c "trap '' XFSZ; ulimit -f 64; exec \"\$0\" \"\$@\"" "$maker" "$dir/orvantis2.db" \
    20000 2>&1)
status=$?
[ $status -eq 1 ] || fail "a failed write: exit status $status, not 1"
grep -Eq "^makedictionary: .*(disk I/O error|database or disk is full).*was not written$" \
    <<<"$output" || fail "no SQLite error for the failed write"
[ -z "$(ls -A "$dir")" ] || fail "files were left: $(ls -A "$dir")"
echo "makedictionary refused a text file and reported a failed write"
