// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERSIANFIELD_H
#define PERSIANFIELD_H

#include "sourceproblem.h"

#include <QString>
#include <QVector>

// The rules of the Persian field: what a Persian keyboard types and a search
// finds, the letters of lib/dari/letters.tsv, a ZWNJ between two of them,
// single spaces and Persian digits, and the harakat a word is shown with.
class PersianField
{
public:
    // Every character of TEXT that is wrong, once; FIRSTLINE adds the hint
    // for a header row with other names.
    static QVector<SourceProblem> check(const QString &text, bool firstLine);
};

#endif // PERSIANFIELD_H
