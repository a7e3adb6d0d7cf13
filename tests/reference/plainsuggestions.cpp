// SPDX-License-Identifier: GPL-3.0-or-later
#include "plainsuggestions.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Appends the statement's values to `list`; false, with the error, when it
// fails.
bool appendValues(const char *statement, PlainColumn key, const QString &pattern, int limit,
                  QStringList *list, QString *error)
{
    QSqlQuery query;
    query.prepare(
        QString::fromLatin1(statement).arg(QLatin1String(key.table), QLatin1String(key.column)));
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

} // namespace

// English words are listed from the table of equivalents, transcriptions
// from the headwords; Persian headwords from the view `dic`, and their
// substring matches from the script form `dari` that each headword keeps.
PlainColumn plainPrefixColumn(Window::SearchMode mode)
{
    const PlainColumn columns[] = {
        {"english", "english"}, {"dari", "ipa"}, {"dari", "glassman"}, {"dic", "persian"}};
    return columns[mode];
}

PlainColumn plainSubstringColumn(Window::SearchMode mode)
{
    return mode == Window::Dari ? PlainColumn{"dari", "dari"} : plainPrefixColumn(mode);
}

QStringList plainSuggestions(Window::SearchMode mode, const QString &text, bool substring,
                             int limit, QString *error)
{
    error->clear();
    QString glob = text;
    glob.replace(QLatin1Char('['), QLatin1String("[[]"))
        .replace(QLatin1Char('*'), QLatin1String("[*]"))
        .replace(QLatin1Char('?'), QLatin1String("[?]"));
    QStringList list;
    if (!appendValues("select %2 from %1 where %2 glob ? order by %2 limit ?",
                      plainPrefixColumn(mode), glob + QLatin1Char('*'), limit, &list, error))
        return list;
    if (substring && text.size() > 1 && list.size() < limit)
        appendValues("select distinct %2 from %1 where %2 like ? order by %2 limit ?",
                     plainSubstringColumn(mode), QStringLiteral("%_") + text + QLatin1Char('%'),
                     limit - list.size(), &list, error);
    return list;
}
