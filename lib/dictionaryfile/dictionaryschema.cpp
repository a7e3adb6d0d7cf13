// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionaryschema.h"

#include <QFile>

#include <sqlite3.h>

// A resource that cannot be opened gives an empty array, and so an empty list of statements.
static QByteArray resource(const QString &name)
{
    // The resource lives in a static library, whose registration the linker
    // would otherwise drop.
    Q_INIT_RESOURCE(schema);
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList DictionarySchema::statements()
{
    return statementsOf(resource(QStringLiteral(":/schema.sql")));
}

QStringList DictionarySchema::trigramStatements()
{
    return statementsOf(resource(QStringLiteral(":/trigram.sql")));
}

QStringList DictionarySchema::statementsOf(const QByteArray &script)
{
    QStringList statements;
    int start = 0;
    // A semicolon inside a comment or literal leaves the piece incomplete, so start stays put and
    // the next semicolon lengthens it: in insert into t values('a;b'); the first ; is passed over
    // and the second ends the statement. Text after the last complete statement is dropped.
    for (int end = script.indexOf(';'); end >= 0; end = script.indexOf(';', end + 1)) {
        const QByteArray statement = script.mid(start, end + 1 - start);
        if (!sqlite3_complete(statement.constData()))
            continue;
        statements << QString::fromUtf8(statement).trimmed();
        start = end + 1;
    }
    return statements;
}
