// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionarywriter.h"

#include "dictionaryschema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QVariant>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// What a signal handler needs to remove the file being written. A handler may
// only call async-signal-safe functions, so the paths are kept as plain bytes.
const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
char temporaryPath[4096];
char journalPath[4096 + 8];

extern "C" void removeTemporaryAndReraise(int signalNumber)
{
    if (temporaryPath[0] != '\0') {
        unlink(temporaryPath);
        unlink(journalPath);
    }
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

void removeOnSignal(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    if (size_t(bytes.size()) >= sizeof temporaryPath)
        return;
    std::memcpy(journalPath, bytes.constData(), size_t(bytes.size()));
    std::memcpy(journalPath + bytes.size(), "-journal", 9);
    std::memcpy(temporaryPath, bytes.constData(), size_t(bytes.size()) + 1);

    struct sigaction action = {};
    action.sa_handler = removeTemporaryAndReraise;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : stopSignals)
        sigaction(signalNumber, &action, nullptr);
}

void forgetTemporary()
{
    temporaryPath[0] = '\0';
}

bool syncPath(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

// The indexes that find an earlier headword or English text while the rows
// are added; the others are built at the end, from the finished tables.
bool isLookupIndex(const QString &statement)
{
    return statement.startsWith(QLatin1String("create index dari_persian "))
           || statement.startsWith(QLatin1String("create index english_english "));
}

bool isIndex(const QString &statement)
{
    return statement.startsWith(QLatin1String("create index"), Qt::CaseInsensitive);
}

} // namespace

DictionaryWriter::DictionaryWriter(const QString &targetPath)
    : target(targetPath)
    , connection(QStringLiteral("DictionaryWriter%1").arg(quintptr(this)))
{
}

DictionaryWriter::~DictionaryWriter()
{
    discard();
    forgetTemporary();
}

QString DictionaryWriter::refusal(const QString &targetPath)
{
    const QFileInfo info(targetPath);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("it is a symbolic link to %1, which does not exist")
            .arg(info.symLinkTarget());
    if (!info.exists())
        return QString();
    if (info.isDir())
        return QStringLiteral("it is a folder");
    QFile file(targetPath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read as a file");
    const QByteArray head = file.read(16);
    if (head.isEmpty() || head == QByteArray("SQLite format 3", 16))
        return QString();
    return QStringLiteral("it is neither an SQLite database nor empty, so it is not a dictionary "
                          "to replace");
}

bool DictionaryWriter::openTemporary()
{
    const QString reason = refusal(target);
    if (!reason.isEmpty())
        return fail(QStringLiteral("%1 was left as it is: %2").arg(target, reason));

    // A link keeps pointing where it did: the file it points to is replaced.
    const QFileInfo info(target);
    const QString resolved = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    temporary.setFileTemplate(resolved + QStringLiteral(".XXXXXX"));
    // A signal that comes between the file's making and the handler's setting
    // waits, and then finds the handler.
    sigset_t stopping;
    sigset_t previous;
    sigemptyset(&stopping);
    for (int signalNumber : stopSignals)
        sigaddset(&stopping, signalNumber);
    sigprocmask(SIG_BLOCK, &stopping, &previous);
    const bool opened = temporary.open();
    if (opened)
        removeOnSignal(temporary.fileName());
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    if (!opened) {
        return fail(
            QStringLiteral("cannot write beside %1: %2").arg(target, temporary.errorString()));
    }
    temporary.close();
    return true;
}

bool DictionaryWriter::begin()
{
    if (!target.isEmpty() && !openTemporary())
        return false;
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // An empty name is SQLite's private database, deleted when closed.
    db.setDatabaseName(target.isEmpty() ? QString() : temporary.fileName());
    if (!db.open())
        return fail(
            QStringLiteral("cannot open %1: %2").arg(temporary.fileName(), db.lastError().text()));

    // The file is renamed over the target only when complete, and thrown away
    // otherwise, so it needs no journal and no syncing while it is written. The
    // cache bounds the memory of a build of any size.
    if (!exec(QStringLiteral("pragma journal_mode = off"))
        || !exec(QStringLiteral("pragma synchronous = off"))
        || !exec(QStringLiteral("pragma locking_mode = exclusive"))
        || !exec(QStringLiteral("pragma cache_size = -65536")))
        return false;
    if (!db.transaction())
        return fail(QStringLiteral("cannot begin the transaction: %1").arg(db.lastError().text()));

    // The tables are filled first and indexed afterwards, which is several
    // times faster than keeping the indexes up to date row by row.
    for (const QString &statement : DictionarySchema::statements()) {
        if ((!isIndex(statement) || isLookupIndex(statement)) && !exec(statement))
            return false;
    }

    struct Insert
    {
        QSqlQuery *query;
        const char *sql;
    };
    const Insert inserts[] = {
        {&versionQuery, "insert into version (version, note) values (?, ?)"},
        {&englishQuery, "insert into english (eid, english) values (?, ?)"},
        {&dariQuery, "insert into dari (did, glassman, ipa, persian, dari) values (?, ?, ?, ?, ?)"},
        {&linkQuery, "insert into lr (eid, did) values (?, ?)"},
        {&headwordIdQuery,
         "select did from dari where persian = ? and glassman = ? and ipa = ? limit 1"},
        {&englishIdQuery, "select eid from english where english = ? limit 1"},
    };
    for (const Insert &insert : inserts) {
        *insert.query = QSqlQuery(db);
        insert.query->setForwardOnly(true);
        if (!insert.query->prepare(QString::fromLatin1(insert.sql)))
            return fail(
                QStringLiteral("cannot prepare \"%1\": %2")
                    .arg(QString::fromLatin1(insert.sql), insert.query->lastError().text()));
    }
    return true;
}

bool DictionaryWriter::addVersion(const QString &label, const QString &note)
{
    versionQuery.bindValue(0, label);
    versionQuery.bindValue(1, note);
    return exec(versionQuery, "a version row");
}

bool DictionaryWriter::addEnglish(int eid, const QString &english)
{
    englishQuery.bindValue(0, eid);
    englishQuery.bindValue(1, english);
    return exec(englishQuery, "an English word");
}

bool DictionaryWriter::addHeadword(int did, const QString &glassman, const QString &ipa,
                                   const QString &persian)
{
    dariQuery.bindValue(0, did);
    dariQuery.bindValue(1, glassman);
    dariQuery.bindValue(2, ipa);
    dariQuery.bindValue(3, persian);
    dariQuery.bindValue(4, persian);
    return exec(dariQuery, "a headword");
}

bool DictionaryWriter::addLink(int eid, int did)
{
    linkQuery.bindValue(0, eid);
    linkQuery.bindValue(1, did);
    return exec(linkQuery, "a link");
}

int DictionaryWriter::headwordId(const QString &persian, const QString &glassman,
                                 const QString &ipa)
{
    headwordIdQuery.bindValue(0, persian);
    headwordIdQuery.bindValue(1, glassman);
    headwordIdQuery.bindValue(2, ipa);
    return id(headwordIdQuery, "a headword");
}

int DictionaryWriter::englishId(const QString &english)
{
    englishIdQuery.bindValue(0, english);
    return id(englishIdQuery, "an English word");
}

bool DictionaryWriter::finish()
{
    // The trigram indexes read the finished tables, so they come last.
    QStringList steps;
    for (const QString &statement : DictionarySchema::statements()) {
        if (isIndex(statement) && !isLookupIndex(statement))
            steps << statement;
    }
    steps << DictionarySchema::trigramStatements();
    for (int i = 0; i < steps.size(); ++i) {
        if (progress)
            progress(i, steps.size());
        if (!exec(steps.at(i)))
            return false;
    }
    if (!db.commit())
        return fail(QStringLiteral("cannot commit: %1").arg(db.lastError().text()));

    const QFileInfo info(target);
    const QString resolved = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    // QTemporaryFile makes a private file; a dictionary is for everyone to read,
    // and a replaced one keeps the permissions it had.
    const QFile::Permissions permissions =
        info.exists() ? QFile::permissions(resolved)
                      : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QString written = temporary.fileName();
    discard();
    if (!QFile::setPermissions(written, permissions) || !syncPath(written))
        return fail(QStringLiteral("cannot finish %1").arg(written));
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(resolved).constData())
        != 0) {
        return fail(QStringLiteral("cannot replace %1: %2")
                        .arg(resolved, QString::fromLocal8Bit(std::strerror(errno))));
    }
    temporary.setAutoRemove(false);
    forgetTemporary();
    syncPath(QFileInfo(resolved).absolutePath());
    return true;
}

bool DictionaryWriter::exec(const QString &statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    return fail(
        QStringLiteral("\"%1\" failed: %2").arg(statement.simplified(), query.lastError().text()));
}

bool DictionaryWriter::exec(QSqlQuery &query, const char *what)
{
    if (query.exec())
        return true;
    return fail(QStringLiteral("cannot insert %1: %2")
                    .arg(QString::fromLatin1(what), query.lastError().text()));
}

int DictionaryWriter::id(QSqlQuery &query, const char *what)
{
    if (!query.exec()) {
        fail(QStringLiteral("cannot look up %1: %2")
                 .arg(QString::fromLatin1(what), query.lastError().text()));
        return -1;
    }
    const int found = query.next() ? query.value(0).toInt() : 0;
    query.finish();
    return found;
}

bool DictionaryWriter::fail(const QString &message)
{
    if (error.isEmpty())
        error = message;
    return false;
}

// Closes the connection; the temporary file goes with the object unless it
// was renamed.
void DictionaryWriter::discard()
{
    if (!db.isValid())
        return;
    versionQuery = QSqlQuery();
    englishQuery = QSqlQuery();
    dariQuery = QSqlQuery();
    linkQuery = QSqlQuery();
    headwordIdQuery = QSqlQuery();
    englishIdQuery = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
    QFile::remove(temporary.fileName() + QStringLiteral("-journal"));
}
