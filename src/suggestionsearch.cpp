// SPDX-License-Identifier: GPL-3.0-or-later
#include "suggestionsearch.h"

#include "dariinflection.h"
#include "dictionaryfile.h"
#include "persiansearchform.h"

#include <QChar>
#include <QPair>
#include <QSqlDatabase>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const char dariEntryStatement[] =
    "select distinct glassman,ipa,persian,did from dari where persian=:string;";

// In the order of SearchMode. Dari suggestions are listed from the
// headword list `dic`, their substring matches from the script form kept
// beside each headword.
const SuggestionSearch::Key keys[] = {
    {"english", "english", "english", "english", "english_trigram",
     "select distinct glassman,ipa,persian,dari.did from dari,english,lr where "
     "english.english=? and english.eid=lr.eid and lr.did=dari.did;",
     nullptr},
    {"dari", "ipa", "dari", "ipa", "dari_ipa_trigram",
     "select distinct glassman,ipa,persian,did from dari where ipa=:string;", nullptr},
    {"dari", "glassman", "dari", "glassman", "dari_glassman_trigram",
     "select distinct glassman,ipa,persian,did from dari where glassman=:string;", nullptr},
    {"dic", "persian", "dari", "dari", "dari_dari_trigram", dariEntryStatement, nullptr},
};
static_assert(std::size(keys) == int(SearchMode::Dari) + 1, "one key for each search mode");

// The Dari key of a file that keeps each headword's search form: the typed
// text finds a word however Afghan writing spells it, and the list shows
// each spelling once, in Persian alphabetical order.
const SuggestionSearch::Key dariSearchFormKey = {
    "dari",   "searchform", "dari", "searchform", "dari_searchform_trigram", dariEntryStatement,
    "persian"};

// The cost model behind the choice between the trigram index and a walk
// through the key column's index in order, which stops once the list is
// full. Fetching a candidate row costs twenty to fifty times as much as a
// step of the walk, the more so the fewer of the table's pages are cached.
// When matches are about as many as candidates, fetching them takes as long
// as the walk at a million rows when they number sqrt(limit * rows / cost),
// some 700 for a list of 25. Walking the whole column costs as much as
// fetching 20000 to 60000 candidates, so beyond the cap the walk is the
// safer choice.
const double candidateCost = 50;  // steps of the walk that one candidate costs
const double modelRows = 1000000; // the size of dictionary the costs were measured on
const int candidateCap = 20000;

// A long paste is narrowed enough by its first runs.
const int maximumRuns = 16;

// The number of candidates that take as long to test as a walk takes to
// fill a list of `limit`.
int breakEven(int limit)
{
    return int(std::sqrt(limit * (modelRows / candidateCost)));
}

// The smallest text that sorts after every text beginning with `prefix`, or a
// null string when there is none (a prefix made only of U+10FFFF). SQLite
// compares text as UTF-8 bytes, which orders like code points, so bumping the
// last code point gives the exclusive upper end of the prefix range.
QString prefixUpperBound(const QString &prefix)
{
    int end = prefix.size();
    while (end > 0) {
        int start = end - 1;
        char32_t code = prefix.at(start).unicode();
        if (start > 0 && prefix.at(start).isLowSurrogate()
            && prefix.at(start - 1).isHighSurrogate()) {
            --start;
            code = QChar::surrogateToUcs4(prefix.at(start), prefix.at(end - 1));
        }
        if (code < 0x10FFFF) {
            char32_t next = code + 1;
            if (next >= 0xD800 && next < 0xE000)
                next = 0xE000;
            return prefix.left(start) + QString::fromUcs4(&next, 1);
        }
        end = start;
    }
    return QString();
}

// An index query for rows that hold three-character runs of `text`, those
// starting every `step` characters and the last, or an empty string when the
// index cannot narrow the search: a text of fewer than three characters has
// no run, % and _ are wildcards that the index knows nothing of, and a broken
// surrogate would reach SQLite and the index in different forms. The runs are
// strings of their own, because the index keeps no positions to match a
// phrase with.
QString trigramQuery(const QString &text, int step)
{
    const QVector<uint> codes = text.toUcs4();
    if (codes.size() < 3 || text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_'))
        || QString::fromUcs4(codes.constData(), codes.size()) != text)
        return QString();
    QStringList runs;
    const int last = codes.size() - 3;
    for (int i = 0; runs.size() < maximumRuns; i += step) {
        QString run = QString::fromUcs4(codes.constData() + std::min(i, last), 3);
        run.replace(QLatin1Char('"'), QLatin1String("\"\""));
        run = QLatin1Char('"') + run + QLatin1Char('"');
        if (!runs.contains(run))
            runs << run;
        if (i >= last)
            break;
    }
    return runs.join(QLatin1String(" AND "));
}

// Whether LIKE can match `text` only where a value holds it byte for byte.
// LIKE folds the case of ASCII letters and reads % and _ as wildcards, and it
// reads a broken UTF-8 sequence in a value as U+FFFD, as Qt does; a broken
// surrogate in the text reaches SQLite as U+FFFD too. For a text free of
// these, instr() finds the rows that may match, on Persian script in about
// two thirds of the time LIKE takes; LIKE still decides.
bool matchesAsWritten(const QString &text)
{
    for (const QChar c : text) {
        if ((c.unicode() < 0x80 && c.isLetter()) || c == QLatin1Char('%') || c == QLatin1Char('_')
            || c.isSurrogate() || c.unicode() == 0xFFFD)
            return false;
    }
    return true;
}

} // namespace

const SuggestionSearch::Key &SuggestionSearch::key(SearchMode mode)
{
    return keys[int(mode)];
}

SuggestionSearch::SuggestionSearch(SearchMode mode)
    : searchKey(mode == SearchMode::Dari && hasSearchForm() ? dariSearchFormKey : key(mode))
    , query(QString(), QSqlDatabase())
{
    // Rows are read once, in order: no need to keep them for going back.
    query.setForwardOnly(true);
}

// Files that orvantis-build writes keep a search form beside each headword
// and name the rules that wrote it. An older file, one another tool made,
// or one written under other rules, whose forms need not match what this
// program makes of the typed text, is searched as it always was.
bool SuggestionSearch::hasSearchForm()
{
    return DictionaryFile::hasSearchForm(QSqlDatabase(), QLatin1String(persianSearchFormRules));
}

// The text as the key columns hold it.
QString SuggestionSearch::comparable(const QString &text) const
{
    return searchKey.shownColumn ? persianSearchForm(text) : text;
}

// What a statement selects and orders by: the key column, or the shown
// column beside it, ordered by the key column first.
QString SuggestionSearch::selected(const char *column) const
{
    if (!searchKey.shownColumn)
        return QLatin1String(column);
    return QStringLiteral("%1, %2").arg(QLatin1String(searchKey.shownColumn),
                                        QLatin1String(column));
}

QString SuggestionSearch::ordered(const char *column) const
{
    if (!searchKey.shownColumn)
        return QLatin1String(column);
    return QStringLiteral("%2, %1").arg(QLatin1String(searchKey.shownColumn),
                                        QLatin1String(column));
}

// A range on the key column keeps the test exact and case-sensitive while
// letting SQLite walk the column's index instead of the whole table.
// A key with a shown column lists each of its values once.
SuggestionSearch::Result SuggestionSearch::prefixPart(const QString &typed, int limit)
{
    const QString text = comparable(typed);
    if (text.isEmpty())
        return {};
    const QString upperBound = prefixUpperBound(text);
    const QString statement = upperBound.isNull()
                                  ? QStringLiteral("select %3 from %1 where %2 >= ? "
                                                   "order by %4 limit ?")
                                  : QStringLiteral("select %3 from %1 where %2 >= ? and %2 < ? "
                                                   "order by %4 limit ?");
    const char *column = searchKey.prefixColumn;
    QVariantList values = {text};
    if (!upperBound.isNull())
        values << upperBound;
    values << limit;
    if (!searchKey.shownColumn) {
        if (!run(statement.arg(QLatin1String(searchKey.prefixTable), QLatin1String(column),
                               selected(column), ordered(column)),
                 values))
            return {QStringList(), query.lastError()};
        return {readValues(), QSqlError()};
    }

    // The dictionary forms follow the spellings of the typed text, which
    // come first in the range, since their form is its shortest value. A
    // spelling has one form, so its rows stand together in the order of the
    // index: skipping the repeated ones here is cheaper than having SQLite
    // compare both columns of every row. Homographs may leave the list
    // short, and then more rows are read.
    const QStringList forms = dictionaryForms(typed, text);
    const int wanted = limit + forms.size();
    QStringList spellings;
    for (int rows = wanted;; rows *= 2) {
        values.last() = rows;
        if (!run(statement.arg(QLatin1String(searchKey.prefixTable), QLatin1String(column),
                               QLatin1String(searchKey.shownColumn), ordered(column)),
                 values))
            return {QStringList(), query.lastError()};
        spellings.clear();
        int read = 0;
        while (query.next()) {
            ++read;
            const QString spelling = query.value(0).toString();
            if (spellings.isEmpty() || spellings.last() != spelling)
                spellings << spelling;
        }
        if (read < rows || spellings.size() >= wanted)
            break;
    }
    int typedSpellings = 0;
    while (typedSpellings < spellings.size()
           && persianSearchForm(spellings.at(typedSpellings)) == text)
        ++typedSpellings;
    return {withoutListed(spellings.mid(0, typedSpellings) + forms + spellings.mid(typedSpellings),
                          limit),
            QSqlError()};
}

// The headwords that the typed text may be an inflected form of, likeliest
// first, one indexed look-up for all the forms the analysis proposes.
QStringList SuggestionSearch::dictionaryForms(const QString &typed, const QString &text)
{
    QStringList candidates;
    for (const QString &form : DariInflection::dictionaryForms(typed)) {
        const QString comparable = persianSearchForm(form);
        if (comparable != text && !candidates.contains(comparable))
            candidates << comparable;
    }
    if (candidates.isEmpty())
        return QStringList();
    QStringList marks;
    QVariantList values;
    for (const QString &candidate : candidates) {
        marks << QStringLiteral("?");
        values << candidate;
    }
    if (!run(
            QStringLiteral("select distinct persian, searchform from dari where searchform in (%1) "
                           "order by searchform, persian")
                .arg(marks.join(QLatin1Char(','))),
            values))
        return QStringList();
    QVector<QPair<int, QString>> ranked;
    while (query.next())
        ranked.append(
            {int(candidates.indexOf(query.value(1).toString())), query.value(0).toString()});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const QPair<int, QString> &a, const QPair<int, QString> &b) {
                         return a.first < b.first;
                     });
    QStringList forms;
    for (const auto &form : qAsConst(ranked)) {
        if (forms.size() == dictionaryFormLimit)
            break;
        if (!forms.contains(form.second))
            forms << form.second;
    }
    return forms;
}

// The values not yet listed, each once, at most `limit` of them; they are
// listed from then on.
QStringList SuggestionSearch::withoutListed(const QStringList &values, int limit)
{
    QStringList fresh;
    for (const QString &value : values) {
        if (fresh.size() == limit)
            break;
        if (!listed.contains(value)) {
            listed.insert(value);
            fresh << value;
        }
    }
    return fresh;
}

// The substring part takes texts of two characters or more. SQLite's LIKE
// reads its pattern only up to a NUL character, so a text holding one would
// list values that do not contain it.
SuggestionSearch::Result SuggestionSearch::substringPart(const QString &typed, int limit)
{
    const QString text = comparable(typed);
    if (limit < 1 || text.size() < 2 || text.contains(QChar::Null))
        return {};
    const SubstringTest test = substringTest(text);
    if (!searchKey.shownColumn) {
        if (const std::optional<QStringList> values = throughTrigramIndex(text, test, limit))
            return {*values, QSqlError()};
        return plainStatement(test, limit);
    }
    // Enough values to fill the list after those already listed.
    const int enough = limit + listed.size();
    if (const std::optional<QStringList> values = throughTrigramIndex(text, test, enough))
        return {withoutListed(*values, limit), QSqlError()};
    Result result = plainStatement(test, enough);
    result.values = withoutListed(result.values, limit);
    return result;
}

// LIKE '%_text%': the text found from the value's second character on, % and
// _ being wildcards.
SuggestionSearch::SubstringTest SuggestionSearch::substringTest(const QString &text) const
{
    const QString column = QLatin1String(searchKey.substringColumn);
    const QString pattern = QStringLiteral("%_") + text + QStringLiteral("%");
    if (matchesAsWritten(text))
        return {QStringLiteral("instr(%1, ?) > 0 and %1 like ?").arg(column), {text, pattern}};
    return {column + QStringLiteral(" like ?"), {pattern}};
}

// The substring part's values found through the key's trigram index, or none
// when the file lacks the index, SQLite cannot read it, the text does not
// suit it or a walk through the whole column is cheaper: the plain statement
// then runs and gives the warnings it would give anyway. The LIKE on the
// base table still decides, since the index also folds the case of letters
// beyond ASCII.
std::optional<QStringList>
SuggestionSearch::throughTrigramIndex(const QString &text, const SubstringTest &test, int limit)
{
    // Runs that do not overlap read a third of the index and mostly narrow
    // enough; when they do not, all runs together may.
    const QString cover = trigramQuery(text, 3);
    if (cover.isEmpty())
        return std::nullopt;
    const int enough = breakEven(limit);
    std::optional<QStringList> rows = candidateRows(cover, enough);
    QString every = cover;
    if (rows && rows->size() >= enough) {
        every = trigramQuery(text, 1);
        if (every != cover)
            rows = candidateRows(every, enough);
    }
    if (!rows)
        return std::nullopt;
    if (rows->size() < enough)
        return testCandidates(*rows, test, limit);
    if (enough >= candidateCap)
        return std::nullopt;

    // So many rows hold every run that the text is most likely common, and
    // the column's first rows in order then fill the list. The walk reads as
    // many rows as take as long as the candidates would.
    const std::optional<QStringList> walked = walk(test, int(candidateCost) * enough, limit);
    if (walked && walked->size() == limit)
        return walked;
    // They do not: fetch the candidates unless walking the whole column
    // would be cheaper.
    rows = candidateRows(every, candidateCap);
    if (!rows || rows->size() >= candidateCap)
        return std::nullopt;
    return testCandidates(*rows, test, limit);
}

// Fewer than `cap` rows that the index offers for `match`, or `cap` of them
// when there are more.
std::optional<QStringList> SuggestionSearch::candidateRows(const QString &match, int cap)
{
    if (!run(QStringLiteral("select rowid from %1 where %1 match ? limit ?")
                 .arg(QLatin1String(searchKey.trigramIndex)),
             {match, cap}))
        return std::nullopt;
    return readValues();
}

// The matches among the first `rows` values of the column in order.
std::optional<QStringList> SuggestionSearch::walk(const SubstringTest &test, int rows, int limit)
{
    const QString from =
        QStringLiteral("(select %2 from %1 order by %3 limit ?)")
            .arg(QLatin1String(searchKey.substringTable), selected(searchKey.substringColumn),
                 ordered(searchKey.substringColumn));
    if (!distinctValues(from, test.condition, QVariantList{rows} + test.values, limit))
        return std::nullopt;
    return readValues();
}

// The matches among the candidate rows, which go to SQLite as one JSON array
// so that the index is read once.
std::optional<QStringList> SuggestionSearch::testCandidates(const QStringList &rows,
                                                            const SubstringTest &test, int limit)
{
    const QString array = QLatin1Char('[') + rows.join(QLatin1Char(',')) + QLatin1Char(']');
    if (!distinctValues(QLatin1String(searchKey.substringTable),
                        QStringLiteral("rowid in (select value from json_each(?)) and ")
                            + test.condition,
                        QVariantList{array} + test.values, limit))
        return std::nullopt;
    return readValues();
}

SuggestionSearch::Result SuggestionSearch::plainStatement(const SubstringTest &test, int limit)
{
    if (!distinctValues(QLatin1String(searchKey.substringTable), test.condition, test.values,
                        limit))
        return {QStringList(), query.lastError()};
    return {readValues(), QSqlError()};
}

// Runs "select distinct" of the substring column `from` a table or subquery
// where `condition` holds, in order, up to `limit` values.
bool SuggestionSearch::distinctValues(const QString &from, const QString &condition,
                                      QVariantList values, int limit)
{
    values << limit;
    return run(QStringLiteral("select %2 from %1 where %3 group by %4 order by %4 limit ?")
                   .arg(from, selected(searchKey.substringColumn), condition,
                        ordered(searchKey.substringColumn)),
               values);
}

bool SuggestionSearch::run(const QString &statement, const QVariantList &values)
{
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// The values of the query's rows, read in one run.
QStringList SuggestionSearch::readValues()
{
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}
