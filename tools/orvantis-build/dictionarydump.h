// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DICTIONARYDUMP_H
#define DICTIONARYDUMP_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QIODevice;
class QSqlQuery;

// Writes a dictionary back as a TAB-separated source from which the builder
// makes the same dictionary again: the same headwords in the same order, the
// same English texts, links and version rows. A row that a source cannot hold
// as it is (an English text with a ;, a headword with no English, ...) is
// reported instead, and then nothing is written, since the source would build
// another dictionary.
class DictionaryDump
{
public:
    explicit DictionaryDump(const QString &dictionaryPath);
    ~DictionaryDump();

    bool write(QIODevice *out);

    // What kept the source from being written, one message a line.
    const QStringList &problems() const { return problemList; }

private:
    enum Kind {
        HeadwordText,
        EnglishText,
        VersionText,
        Unlinked,
        BadLink,
        SameHeadword,
        KindCount
    };

    bool open();
    bool check();
    bool writeSource(QIODevice *out);
    bool run(QSqlQuery &query, const QString &sql);
    void addProblem(Kind kind, const QString &text);

    QString path;
    QString connection;
    QSqlDatabase db;
    QStringList problemList;
    int problemCounts[KindCount] = {};
};

#endif // DICTIONARYDUMP_H
