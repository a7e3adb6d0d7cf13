// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DICTIONARYFILE_H
#define DICTIONARYFILE_H

#include <QByteArray>
#include <QSqlDatabase>
#include <QStringList>

// The layout of orvantis2.db as schema/schema.sql and schema/trigram.sql state
// it, and the names that the program and orvantis-build read it by.
class DictionaryFile
{
public:
    // The tables every reader of a dictionary needs.
    static const QStringList &tables();
    // The key/value table in which orvantis-build records what it wrote.
    static QString buildTable() { return QStringLiteral("build"); }
    // The indexes that find an earlier headword or English text while the
    // builder adds rows; the others are built once the rows are in.
    static const QStringList &lookupIndexes();

    // The scripts, each a list of its statements as SQLite's parser splits
    // them (comments and literals may hold a ;).
    static QStringList schemaStatements();
    static QStringList trigramStatements();

    // Whether the file keeps a search form beside each headword, as the files
    // that orvantis-build writes do.
    static bool hasSearchForm(const QSqlDatabase &db);

    // The statements of SCRIPT, split where SQLite finds a statement complete.
    static QStringList statementsOf(const QByteArray &script);
};

#endif // DICTIONARYFILE_H
