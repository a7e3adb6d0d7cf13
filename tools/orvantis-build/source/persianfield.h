// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERSIANFIELD_H
#define PERSIANFIELD_H

#include "sourceproblem.h"

#include <QString>
#include <QVector>

// The rules of the Persian field: what a Persian keyboard types and a search
// finds, Persian letters, a ZWNJ between two of them, single spaces and
// Persian digits, and the harakat a word is shown with.
class PersianField
{
public:
    // What the field holds besides spaces, the ZWNJ and digits.
    static bool isLetter(QChar c);
    static bool isHaraka(QChar c);
    // Every character of TEXT that is wrong, once; FIRSTLINE adds the hint
    // for a header row with other names.
    static QVector<SourceProblem> check(const QString &text, bool firstLine);
};

#endif // PERSIANFIELD_H
