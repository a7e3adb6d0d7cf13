// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DICTIONARYWRITER_H
#define DICTIONARYWRITER_H

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryFile>

#include <functional>

// Writes a dictionary database into a temporary file beside its target and
// renames it over the target only when all of it is written, so that a
// failure, a crash or a signal leaves the old dictionary as it was. Only a
// dictionary, an SQLite file with no table or an empty file is ever replaced,
// and none beside which SQLite keeps a journal or a WAL; a symbolic link keeps
// pointing where it did, and the file it points to is replaced. With no
// target, the rows go to a private database that SQLite deletes when it is
// closed, for checking a source without writing anything the user sees.
class DictionaryWriter
{
public:
    explicit DictionaryWriter(const QString &targetPath = QString(), bool replace = false);
    ~DictionaryWriter();

    // Why an existing file may not be replaced, and what to do, or an empty
    // string. REPLACE allows a dictionary changed since it was built, or a
    // read-only one.
    static QString refusal(const QString &targetPath, bool replace = false);
    // Why SQLite's files beside the target forbid replacing it, or an empty
    // string.
    static QString sideFileRefusal(const QString &targetPath);
    // refusal() of this writer's target, or that another build writes it;
    // found once, and the target as it then was is the one replaced.
    QString targetRefusal();

    // Opens FILE, which a stop by Ctrl+C, kill or a closed terminal then
    // removes, until keepOnSignal() once it has been renamed into place.
    static bool openRemovedOnSignal(QTemporaryFile &file);
    static void keepOnSignal();

    bool begin();
    bool addVersion(const QString &label, const QString &note);
    bool addEnglish(int eid, const QString &english);
    bool addHeadword(int did, const QString &glassman, const QString &ipa, const QString &persian);
    bool addLink(int eid, int did);
    // The row of what was added before, 0 when there is none, -1 on failure.
    int headwordId(const QString &persian, const QString &glassman, const QString &ipa,
                   QString *spelling);
    int englishId(const QString &english);
    // Called before each step of finish(), which builds the indexes.
    void setProgressHandler(const std::function<void(int step, int steps)> &handler)
    {
        progress = handler;
    }
    bool finish();

    QString errorString() const { return error; }

private:
    bool openTemporary();
    bool exec(const QString &statement);
    bool exec(QSqlQuery &query, const char *what);
    QString sqliteText(const QSqlError &sqlError) const;
    int id(QSqlQuery &query, const char *what, QString *second = nullptr);
    bool fail(const QString &message);
    void discard();

    QString target;
    bool replacing;
    bool targetChecked = false;
    QString checkedRefusal;
    QString targetIdentity; // the target as it was found sound to replace
    QStringList laterIndexes;
    QString error;
    QTemporaryFile temporary;
    QString connection;
    QSqlDatabase db;
    QSqlQuery versionQuery;
    QSqlQuery englishQuery;
    QSqlQuery dariQuery;
    QSqlQuery linkQuery;
    QSqlQuery headwordIdQuery;
    QSqlQuery englishIdQuery;
    std::function<void(int, int)> progress;
};

#endif // DICTIONARYWRITER_H
