# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts/run and scripts/test: installs the Debian packages that
# are missing, or says which ones to install when not root.

require_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if [ "$(id -u)" -ne 0 ]; then
        echo "These Debian packages are missing: ${missing[*]}" >&2
        echo "Install them first, then run this command again:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
}

# Each list is what its command uses on a Debian 12 that has only the minimal
# base system (scripts/fresh-check proves the first two there).
# Building the program, the builder and the bundled dictionary, which the
# builder writes through Qt's SQLite driver.
BUILD_PACKAGES=(cmake make g++ qtbase5-dev libqt5sql5-sqlite libsqlite3-dev librsvg2-bin)
# Opening the window: the fonts of the entries' IPA and Persian script.
RUN_PACKAGES=("${BUILD_PACKAGES[@]}" fonts-sil-charis fonts-noto-core)
# The suite: the sqlite3 shell, Xvfb with real key events, screenshots, the
# dictionary's checker with its word lists, and the installed files' checks.
TEST_PACKAGES=("${RUN_PACKAGES[@]}" sqlite3 xvfb xauth xdotool python3 python3-xlib imagemagick
               fontconfig wbritish wamerican desktop-file-utils appstream man-db)
# The search and build benchmarks: the shell to compare with, GNU time for
# the peak memory, and the word lists that the real-word dictionary is made of.
BENCHMARK_PACKAGES=("${BUILD_PACKAGES[@]}" sqlite3 time python3 wamerican myspell-fa)
# The Debian package: dpkg's build tools for CPack and lintian to check it.
PACKAGE_PACKAGES=("${BUILD_PACKAGES[@]}" dpkg-dev file lintian)
# scripts/windows and the tests under Wine: the cross compilers, Wine, NSIS,
# the fonts and licences the Windows folder ships, and what building Qt and
# SQLite from Debian's source takes.
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
                  wine wine64 nsis fonts-sil-charis fonts-noto-core libqt5core5a dpkg-dev tcl
                  x11-xkb-utils)
