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

RUN_PACKAGES=(cmake make g++ qtbase5-dev libqt5sql5-sqlite fonts-sil-charis fonts-noto-core
              librsvg2-bin)
BENCHMARK_PACKAGES=("${RUN_PACKAGES[@]}" sqlite3 time python3 wamerican myspell-fa)
TEST_PACKAGES=("${RUN_PACKAGES[@]}" sqlite3 libsqlite3-dev xvfb xauth xdotool python3 python3-xlib
               imagemagick fontconfig wbritish wamerican desktop-file-utils appstream man-db)
PACKAGE_PACKAGES=("${RUN_PACKAGES[@]}" dpkg-dev file lintian)
# scripts/windows and the tests under Wine: the cross compilers, Wine, NSIS,
# the fonts and licences the Windows folder ships, and what building Qt and
# SQLite from Debian's source takes.
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
                  wine wine64 nsis fonts-sil-charis fonts-noto-core libqt5core5a dpkg-dev tcl
                  x11-xkb-utils)
TEST_PACKAGES+=("${WINDOWS_PACKAGES[@]}")
