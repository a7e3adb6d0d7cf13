// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DICTIONARYFILE_H
#define DICTIONARYFILE_H

#include <QSqlDatabase>
#include <QStringList>

// The names that the program and orvantis-build read a dictionary file by,
// as schema/schema.sql makes them.
class DictionaryFile
{
public:
    // The tables every reader of a dictionary needs.
    static const QStringList &tables();
    // The key/value table in which orvantis-build records what it wrote.
    static QString buildTable() { return QStringLiteral("build"); }
    // The row of that table that names the rules the search forms were
    // written by.
    static QString searchFormRules() { return QStringLiteral("searchform"); }
    // The indexes that find an earlier headword or English text while the
    // builder adds rows; the others are built once the rows are in.
    static const QStringList &lookupIndexes();

    // Whether the file keeps a search form beside each headword, written by
    // `rules`: forms of other rules would not match what is typed now.
    static bool hasSearchForm(const QSqlDatabase &db, const QString &rules);
};

#endif // DICTIONARYFILE_H
