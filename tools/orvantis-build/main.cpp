// orvantis-build: writes a dictionary database from a plain-text source.
//
//     orvantis-build SOURCE TARGET
//
// The database is written to a temporary file beside TARGET and renamed over
// it only when everything succeeded, so a bad source never leaves a partial
// or damaged dictionary behind.

#include "dictionaryschema.h"
#include "dictionarysource.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextStream>
#include <QVariant>

#include <cstdio>
#include <filesystem>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

bool exec(QSqlQuery &query)
{
    if (query.exec())
        return true;
    err() << "orvantis-build: " << query.lastError().text() << '\n';
    return false;
}

bool writeDictionary(QSqlDatabase &db, const DictionarySource &source)
{
    QSqlQuery query(db);
    for (const QString &statement : DictionarySchema::statements()) {
        query.prepare(statement);
        if (!exec(query))
            return false;
    }
    if (!db.transaction())
        return false;

    query.prepare(QStringLiteral("insert into version (version, note) values (?, ?)"));
    for (const DictionarySource::Version &version : source.versions()) {
        query.addBindValue(version.label);
        query.addBindValue(version.note);
        if (!exec(query))
            return false;
    }

    query.prepare(QStringLiteral("insert into english (eid, english) values (?, ?)"));
    const QStringList &english = source.englishWords();
    for (int i = 0; i < english.size(); ++i) {
        query.addBindValue(i + 1);
        query.addBindValue(english.at(i));
        if (!exec(query))
            return false;
    }

    QSqlQuery link(db);
    link.prepare(QStringLiteral("insert into lr (eid, did) values (?, ?)"));
    query.prepare(QStringLiteral(
        "insert into dari (did, glassman, ipa, persian, dari) values (?, ?, ?, ?, ?)"));
    const QVector<DictionarySource::Headword> &headwords = source.headwords();
    for (int i = 0; i < headwords.size(); ++i) {
        const DictionarySource::Headword &headword = headwords.at(i);
        query.addBindValue(i + 1);
        query.addBindValue(headword.glassman);
        query.addBindValue(headword.ipa);
        query.addBindValue(headword.persian);
        query.addBindValue(headword.persian);
        if (!exec(query))
            return false;
        for (int eid : headword.english) {
            link.addBindValue(eid + 1);
            link.addBindValue(i + 1);
            if (!exec(link))
                return false;
        }
    }
    return db.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        err() << "usage: orvantis-build SOURCE TARGET\n"
                 "Writes the dictionary database TARGET (such as orvantis2.db) from the text "
                 "file SOURCE.\n";
        return 2;
    }
    const QString sourcePath = args.at(1);
    const QString targetPath = args.at(2);

    QFile sourceFile(sourcePath);
    if (!sourceFile.open(QIODevice::ReadOnly)) {
        err() << "orvantis-build: cannot read " << sourcePath << ": " << sourceFile.errorString()
              << '\n';
        return 1;
    }
    DictionarySource source;
    if (!source.parse(sourceFile.readAll(), sourcePath)) {
        for (const QString &error : source.errors())
            err() << error << '\n';
        err() << "orvantis-build: " << source.errors().size()
              << " bad line(s); nothing was written\n";
        return 1;
    }

    QTemporaryFile temporary(QFileInfo(targetPath).absoluteFilePath() + QStringLiteral(".XXXXXX"));
    if (!temporary.open()) {
        err() << "orvantis-build: cannot write beside " << targetPath << ": "
              << temporary.errorString() << '\n';
        return 1;
    }
    temporary.close();

    bool written = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("orvantis-build"));
        db.setDatabaseName(temporary.fileName());
        if (!db.open())
            err() << "orvantis-build: " << db.lastError().text() << '\n';
        else
            written = writeDictionary(db, source);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("orvantis-build"));
    if (!written) {
        err() << "orvantis-build: nothing was written\n";
        return 1;
    }

    // QTemporaryFile makes a private file; a dictionary is for everyone to read.
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                             | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary.fileName()).toStdString(),
                            QFile::encodeName(targetPath).toStdString(), error);
    if (error) {
        err() << "orvantis-build: cannot replace " << targetPath << ": "
              << QString::fromStdString(error.message()) << '\n';
        return 1;
    }
    temporary.setAutoRemove(false);

    QTextStream(stdout) << targetPath << ": " << source.headwords().size() << " headwords, "
                        << source.englishWords().size() << " English words, " << source.linkCount()
                        << " links\n";
    return 0;
}
