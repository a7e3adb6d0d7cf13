// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DICTIONARYDUMP_H
#define DICTIONARYDUMP_H

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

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
    // Called now and then while the headwords are written.
    void setProgressHandler(const std::function<void(qint64 done, qint64 all)> &handler)
    {
        progress = handler;
    }
    // The headwords written, and the row of the headword on each line of the
    // source from FIRSTLINE on.
    qint64 headwordCount() const { return headwords.size(); }
    qint64 headwordOnLine(int line) const;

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
    std::function<void(qint64, qint64)> progress;
    int firstHeadwordLine = 0;
    std::vector<qint64> headwords; // the did of each headword line
};

#endif // DICTIONARYDUMP_H
