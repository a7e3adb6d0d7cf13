// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PLAINSUGGESTIONS_H
#define PLAINSUGGESTIONS_H

#include "searchmode.h"

#include <QString>
#include <QStringList>

// A column of the dictionary file, named as schema/schema.sql names it.
struct PlainColumn
{
    const char *table;
    const char *column;
};

// The columns that each search key's suggestions come from: the prefix part
// lists the first column's values, the substring part the second's.
PlainColumn plainPrefixColumn(SearchMode mode);
PlainColumn plainSubstringColumn(SearchMode mode);

// The suggestions that the search rules ask for, from the plainest statements
// that say them: the prefix part as GLOB, the substring part as LIKE
// '%_text%', on the default connection. The tests and the search benchmark
// hold the window's list against it. A statement that fails ends the list
// there and leaves its error in `error`.
QStringList plainSuggestions(SearchMode mode, const QString &text, bool substring, int limit,
                             QString *error);

#endif // PLAINSUGGESTIONS_H
