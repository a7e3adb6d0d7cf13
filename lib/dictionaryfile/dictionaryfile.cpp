// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionaryfile.h"

#include <QSqlQuery>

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

bool DictionaryFile::hasSearchForm(const QSqlDatabase &db)
{
    QSqlQuery columns(db);
    return columns.exec(
               QStringLiteral("select 1 from pragma_table_info('dari') where name = 'searchform'"))
           && columns.next();
}
