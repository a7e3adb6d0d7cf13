// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionaryfile.h"

#include <QSqlQuery>
#include <QVariant>

// The list is built on the first call only, and every caller gets a reference to that one object.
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

// True only when the build table has a searchform row whose value equals rules and the dari table
// has a searchform column; a file without the build table makes exec fail, which also gives false.
bool DictionaryFile::hasSearchForm(const QSqlDatabase &db, const QString &rules)
{
    QSqlQuery query(db);
    // A table name cannot be bound as a parameter, so it is written into the text while both
    // values are bound.
    query.prepare(QStringLiteral("select 1 from %1 where name = ? and value = ? and exists "
                                 "(select 1 from pragma_table_info('dari') where name = "
                                 "'searchform')")
                      .arg(buildTable()));
    query.addBindValue(QVariant(searchFormRules()));
    query.addBindValue(QVariant(rules));
    return query.exec() && query.next();
}
