// SPDX-License-Identifier: GPL-3.0-or-later
#include "plainsuggestions.h"

#include "dariinflection.h"
#include "persiansearchform.h"
#include "suggestionsearch.h"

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

// Whether the file keeps the search form of each headword, written by this
// program's rules, which its Dari suggestions are then compared and ordered
// by.
bool hasSearchForm()
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("select value from build where name = 'searchform'"))
        || !query.next() || query.value(0).toString() != QLatin1String(persianSearchFormRules))
        return false;
    return query.exec(QStringLiteral("select searchform from dari limit 1"));
}

// The spellings whose search form is `form`.
QStringList spellings(const QString &form, QString *error)
{
    QSqlQuery query;
    query.prepare(QStringLiteral("select distinct persian from dari where searchform = ? "
                                 "order by persian"));
    query.addBindValue(form);
    QStringList values;
    if (!query.exec())
        *error = query.lastQuery() + QStringLiteral(": ") + query.lastError().text();
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// Appends the values not yet in `list` while it is shorter than `limit`.
void appendNew(const QStringList &values, int limit, QStringList *list)
{
    for (const QString &value : values) {
        if (list->size() < limit && !list->contains(value))
            *list << value;
    }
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

QStringList plainSuggestions(SearchMode mode, const QString &text, bool substring, int limit,
                             QString *error)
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

    // The Dari list of a file with search forms: the spellings of the typed
    // text, the dictionary forms it comes from, then the rest, each once.
    QStringList list;
    QStringList forms;
    if (form) {
        appendNew(spellings(compared, error), limit, &list);
        for (const QString &dictionaryForm : DariInflection::dictionaryForms(text)) {
            const QString other = persianSearchForm(dictionaryForm);
            if (other == compared)
                continue;
            for (const QString &spelling : spellings(other, error)) {
                if (forms.size() < SuggestionSearch::dictionaryFormLimit
                    && !forms.contains(spelling))
                    forms << spelling;
            }
        }
        appendNew(forms, limit, &list);
    }
    QStringList found;
    if (!appendValues(QStringLiteral("select %3 from %1 where %2 glob ? order by %4 limit ?")
                          .arg(QStringLiteral("%1"), QStringLiteral("%2"), shown, order),
                      prefixColumn, glob + QLatin1Char('*'), limit + forms.size(), &found, error))
        return list;
    if (form)
        appendNew(found, limit, &list);
    else
        list = found;
    if (substring && compared.size() > 1 && list.size() < limit) {
        // Without the search form a value may stand in both parts.
        const int rest = form ? limit : limit - list.size();
        found.clear();
        appendValues(
            QStringLiteral("select distinct %3 from %1 where %2 like ? order by %4 limit ?")
                .arg(QStringLiteral("%1"), QStringLiteral("%2"),
                     form ? QStringLiteral("persian, %2") : QStringLiteral("%2"), order),
            substringColumn, QStringLiteral("%_") + compared + QLatin1Char('%'), rest, &found,
            error);
        if (form)
            appendNew(found, limit, &list);
        else
            list += found;
    }
    return list;
}
