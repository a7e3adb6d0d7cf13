// SPDX-License-Identifier: GPL-3.0-or-later
#include "plainsuggestions.h"

#include "persiansearchform.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Appends the statement's values to `list`; false, with the error, when it
// fails.
bool appendValues(const QString &statement, PlainColumn key, const QString &pattern, int limit,
                  QStringList *list, QString *error)
{
    QSqlQuery query;
    query.prepare(statement.arg(QLatin1String(key.table), QLatin1String(key.column)));
    query.addBindValue(pattern);
    query.addBindValue(limit);
    if (!query.exec()) {
        *error = query.lastQuery() + QStringLiteral(": ") + query.lastError().text();
        return false;
    }
    while (query.next())
        *list << query.value(0).toString();
    return true;
}

// Whether the file keeps the search form of each headword, which its Dari
// suggestions are then compared and ordered by.
bool hasSearchForm()
{
    QSqlQuery query;
    return query.exec(
               QStringLiteral("select 1 from pragma_table_info('dari') where name = 'searchform'"))
           && query.next();
}

} // namespace

// English words are listed from the table of equivalents, transcriptions
// from the headwords; Persian headwords from the view `dic`, and their
// substring matches from the script form `dari` that each headword keeps.
PlainColumn plainPrefixColumn(SearchMode mode)
{
    const PlainColumn columns[] = {
        {"english", "english"}, {"dari", "ipa"}, {"dari", "glassman"}, {"dic", "persian"}};
    return columns[int(mode)];
}

PlainColumn plainSubstringColumn(SearchMode mode)
{
    return mode == SearchMode::Dari ? PlainColumn{"dari", "dari"} : plainPrefixColumn(mode);
}

QStringList plainSuggestions(SearchMode mode, const QString &text, bool substring,
                             int limit, QString *error)
{
    error->clear();
    // The search form: each spelling once, in the order of its form.
    const bool form = mode == SearchMode::Dari && hasSearchForm();
    const QString compared = form ? persianSearchForm(text) : text;
    if (compared.isEmpty())
        return QStringList();
    const PlainColumn prefixColumn =
        form ? PlainColumn{"dari", "searchform"} : plainPrefixColumn(mode);
    const PlainColumn substringColumn =
        form ? PlainColumn{"dari", "searchform"} : plainSubstringColumn(mode);
    const QString shown = form ? QStringLiteral("distinct persian, %2") : QStringLiteral("%2");
    const QString order = form ? QStringLiteral("%2, persian") : QStringLiteral("%2");
    QString glob = compared;
    glob.replace(QLatin1Char('['), QLatin1String("[[]"))
        .replace(QLatin1Char('*'), QLatin1String("[*]"))
        .replace(QLatin1Char('?'), QLatin1String("[?]"));
    QStringList list;
    if (!appendValues(QStringLiteral("select %3 from %1 where %2 glob ? order by %4 limit ?")
                          .arg(QStringLiteral("%1"), QStringLiteral("%2"), shown, order),
                      prefixColumn, glob + QLatin1Char('*'), limit, &list, error))
        return list;
    if (substring && compared.size() > 1 && list.size() < limit)
        appendValues(
            QStringLiteral("select distinct %3 from %1 where %2 like ? order by %4 limit ?")
                .arg(QStringLiteral("%1"), QStringLiteral("%2"),
                     form ? QStringLiteral("persian, %2") : QStringLiteral("%2"), order),
            substringColumn, QStringLiteral("%_") + compared + QLatin1Char('%'),
            limit - list.size(), &list, error);
    return list;
}
