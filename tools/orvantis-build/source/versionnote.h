// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VERSIONNOTE_H
#define VERSIONNOTE_H

#include <QString>

// The rules of a version line's note, which the version box shows as rich
// text.
class VersionNote
{
public:
    // What keeps the markup of NOTE from being read as its maker meant, with
    // its place in AT, or an empty string when it parses.
    static QString markupProblem(const QString &note, int *at);
};

#endif // VERSIONNOTE_H
