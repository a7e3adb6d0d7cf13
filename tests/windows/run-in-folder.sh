#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run-in-folder.sh BUILD SCRIPT ARGUMENT...: runs SCRIPT with {FOLDER} and
# {SETUP} in its arguments replaced by the Windows build's portable folder
# and installer, whose names have the version.
set -euo pipefail
BUILD=$1
SCRIPT=$2
shift 2
folders=("$BUILD"/orvantis-*-windows-x64)
[ -d "${folders[0]}" ] || { echo "FAIL: no portable folder in $BUILD" >&2; exit 1; }
arguments=()
for argument in "$@"; do
    argument=${argument//\{FOLDER\}/${folders[0]}}
    arguments+=("${argument//\{SETUP\}/${folders[0]}-setup.exe}")
done
exec bash "$SCRIPT" "${arguments[@]}"
