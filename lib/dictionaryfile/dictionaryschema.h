// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DICTIONARYSCHEMA_H
#define DICTIONARYSCHEMA_H

#include <QByteArray>
#include <QStringList>

// The scripts that make a dictionary file, schema.sql and trigram.sql, each a
// list of its statements as SQLite's parser splits them (comments and
// literals may hold a ;).
class DictionarySchema
{
public:
    static QStringList statements();
    static QStringList trigramStatements();

    // The statements of SCRIPT, split where SQLite finds a statement complete.
    static QStringList statementsOf(const QByteArray &script);
};

#endif // DICTIONARYSCHEMA_H
