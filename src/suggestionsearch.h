// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SUGGESTIONSEARCH_H
#define SUGGESTIONSEARCH_H

#include "searchmode.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The suggestions for a text in one search key, read on the default
// connection: the values that begin with the text, then the distinct values
// that hold it further in. The Dari key of a file with search forms lists
// each spelling once: those spelt as typed, then the dictionary forms that
// the typed text comes from, then the other beginnings and the substrings.
class SuggestionSearch
{
public:
    // What a search key reads. The prefix part lists the prefix column's
    // values in order, the substring part the substring column's distinct
    // values, through the trigram index over that column when the file has
    // it. A key with a shown column compares and orders by its key columns
    // but lists the shown column's distinct values. The entry statement finds
    // the headwords of a suggestion.
    struct Key
    {
        const char *prefixTable;
        const char *prefixColumn;
        const char *substringTable;
        const char *substringColumn;
        const char *trigramIndex;
        const char *entryStatement;
        const char *shownColumn;
    };
    static const Key &key(SearchMode mode);

    // A part's values, or the error of the statement that failed.
    struct Result
    {
        QStringList values;
        QSqlError error;
    };

    explicit SuggestionSearch(SearchMode mode);

    // Whether the file keeps search forms written by the rules of this
    // program; a file without them, or with those of other rules, is
    // searched by its plain Dari columns.
    static bool hasSearchForm();
    // The most dictionary forms of the typed text that the Dari list offers.
    static const int dictionaryFormLimit = 3;

    Result prefixPart(const QString &text, int limit);
    Result substringPart(const QString &text, int limit);

private:
    // The substring part's test on the substring column, and the values
    // bound to it in this order.
    struct SubstringTest
    {
        QString condition;
        QVariantList values;
    };

    QStringList dictionaryForms(const QString &typed, const QString &text);
    QStringList withoutListed(const QStringList &values, int limit);
    QString comparable(const QString &text) const;
    QString selected(const char *column) const;
    QString ordered(const char *column) const;
    SubstringTest substringTest(const QString &text) const;
    std::optional<QStringList> throughTrigramIndex(const QString &text, const SubstringTest &test,
                                                   int limit);
    std::optional<QStringList> candidateRows(const QString &match, int cap);
    std::optional<QStringList> walk(const SubstringTest &test, int rows, int limit);
    std::optional<QStringList> testCandidates(const QStringList &rows, const SubstringTest &test,
                                              int limit);
    Result plainStatement(const SubstringTest &test, int limit);

    bool distinctValues(const QString &from, const QString &condition, QVariantList values,
                        int limit);
    bool run(const QString &statement, const QVariantList &values);
    QStringList readValues();

    const Key &searchKey;
    QSqlQuery query;
    // What the prefix part listed, which the substring part does not repeat.
    QSet<QString> listed;
};

#endif // SUGGESTIONSEARCH_H
