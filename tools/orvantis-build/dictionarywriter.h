// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DICTIONARYWRITER_H
#define DICTIONARYWRITER_H

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QTemporaryFile>

// Writes a dictionary database into a temporary file beside its target and
// renames it over the target only when all of it is written, so that a
// failure, a crash or a signal leaves the old dictionary as it was. Only a
// dictionary, an SQLite file with no table or an empty file is ever replaced,
// and none beside which SQLite keeps a journal or a WAL; a symbolic link keeps
// pointing where it did, and the file it points to is replaced.
class DictionaryWriter
{
public:
    explicit DictionaryWriter(const QString &targetPath);
    ~DictionaryWriter();

    // Why an existing file may not be replaced, and what to do, or an empty
    // string.
    static QString refusal(const QString &targetPath);
    // Why SQLite's files beside the target forbid replacing it, or an empty
    // string.
    static QString sideFileRefusal(const QString &targetPath);

    bool begin();
    bool addVersion(const QString &label, const QString &note);
    bool addEnglish(int eid, const QString &english);
    bool addHeadword(int did, const QString &glassman, const QString &ipa, const QString &persian);
    bool addLink(int eid, int did);
    bool finish();

    QString errorString() const { return error; }

private:
    bool exec(const QString &statement);
    bool exec(QSqlQuery &query, const char *what);
    QString sqliteText(const QSqlError &sqlError) const;
    bool fail(const QString &message);
    void discard();

    QString target;
    QString error;
    QTemporaryFile temporary;
    QString connection;
    QSqlDatabase db;
    QSqlQuery versionQuery;
    QSqlQuery englishQuery;
    QSqlQuery dariQuery;
    QSqlQuery linkQuery;
};

#endif // DICTIONARYWRITER_H
