// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DICTIONARYSCHEMA_H
#define DICTIONARYSCHEMA_H

#include <QStringList>

// The statements of schema.sql and trigram.sql, built into the programs that
// write dictionaries, one statement a string.
class DictionarySchema
{
public:
    static QStringList statements();
    static QStringList trigramStatements();
    // The names of the tables that make a database a dictionary.
    static QStringList tables();
};

#endif // DICTIONARYSCHEMA_H
