// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionaryfile.h"

#include <QFile>
#include <QSqlQuery>

#include <sqlite3.h>

static QByteArray resource(const QString &name)
{
    // The resource lives in a static library, whose registration the linker
    // would otherwise drop.
    Q_INIT_RESOURCE(schema);
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QStringList &DictionaryFile::tables()
{
    static const QStringList names = {QStringLiteral("dari"), QStringLiteral("english"),
                                      QStringLiteral("lr"), QStringLiteral("version")};
    return names;
}

const QStringList &DictionaryFile::lookupIndexes()
{
    static const QStringList names = {QStringLiteral("dari_searchform"),
                                      QStringLiteral("english_english")};
    return names;
}

QStringList DictionaryFile::schemaStatements()
{
    return statementsOf(resource(QStringLiteral(":/schema.sql")));
}

QStringList DictionaryFile::trigramStatements()
{
    return statementsOf(resource(QStringLiteral(":/trigram.sql")));
}

bool DictionaryFile::hasSearchForm(const QSqlDatabase &db)
{
    QSqlQuery columns(db);
    return columns.exec(
               QStringLiteral("select 1 from pragma_table_info('dari') where name = 'searchform'"))
           && columns.next();
}

QStringList DictionaryFile::statementsOf(const QByteArray &script)
{
    QStringList statements;
    int start = 0;
    for (int end = script.indexOf(';'); end >= 0; end = script.indexOf(';', end + 1)) {
        const QByteArray statement = script.mid(start, end + 1 - start);
        if (!sqlite3_complete(statement.constData()))
            continue;
        statements << QString::fromUtf8(statement).trimmed();
        start = end + 1;
    }
    return statements;
}
