// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SEARCHMODE_H
#define SEARCHMODE_H

// The key the suggestions are searched by, in the order of the window's
// "Search by..." entries and function keys.
enum class SearchMode {
    English,
    IPA,
    Glassman,
    Dari
};

#endif // SEARCHMODE_H
