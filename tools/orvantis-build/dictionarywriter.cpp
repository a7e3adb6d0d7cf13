// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionarywriter.h"

#include "dictionaryschema.h"
#include "persiansearchform.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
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

QString systemText(int errorNumber)
{
    QString text = QString::fromLocal8Bit(std::strerror(errorNumber));
    rlimit limit;
    if (errorNumber == EFBIG && getrlimit(RLIMIT_FSIZE, &limit) == 0
        && limit.rlim_cur != RLIM_INFINITY)
        text += QStringLiteral(": %1 bytes is the most this process may write to a file, "
                               "ulimit -f")
                    .arg(quint64(limit.rlim_cur));
    return text;
}

// SQLite plays a journal into the file it stands beside unless its header is
// zeroed: the transaction ended, or had not yet written to the file.
bool isHotJournal(const QString &path)
{
    QFile journal(path);
    char first = 0;
    if (!journal.open(QIODevice::ReadOnly))
        return journal.exists();
    return journal.getChar(&first) && first != 0;
}

// Whether another process holds SQLite's reserved or pending lock on the
// file, the locks of a program that is changing it.
bool isBeingChanged(const QString &path)
{
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0x40000000; // SQLite's pending byte; the reserved byte follows
    lock.l_len = 2;
    const bool locked = fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    close(fd);
    return locked;
}

// The names of the tables of an SQLite file, read as the file stands: without
// a lock, and without writing anything beside it.
bool readTables(const QString &path, QStringList *tables, QString *error)
{
    const QString connection = QStringLiteral("DictionaryWriterTarget");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?immutable=1"));
        if (!db.open()) {
            *error = db.lastError().databaseText();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral(
                    "select name from sqlite_master where type = 'table' order by name")))
                *error = query.lastError().databaseText();
            while (query.next())
                *tables << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return error->isEmpty();
}

// The indexes that find an earlier headword or English text while the rows
// are added; the others are built at the end, from the finished tables.
bool isLookupIndex(const QString &statement)
{
    return statement.startsWith(QLatin1String("create index dari_searchform "))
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
    const QString otherTarget = QStringLiteral(". Name another target, or remove it first");
    const QFileInfo info(targetPath);
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("it is a symbolic link to %1, which does not exist")
                   .arg(info.symLinkTarget())
               + otherTarget;
    // Even beside a target that is not there, SQLite would read such a file
    // into the new dictionary.
    const QString sideFile = sideFileRefusal(targetPath);
    if (!sideFile.isEmpty())
        return sideFile;
    if (!info.exists())
        return QString();
    if (info.isDir())
        return QStringLiteral("it is a folder") + otherTarget;
    QFile file(targetPath);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read as a file") + otherTarget;
    const QByteArray head = file.read(16);
    if (head.isEmpty())
        return QString();
    if (head != QByteArray("SQLite format 3", 16))
        return QStringLiteral("it is neither an SQLite database nor empty, so it is not a "
                              "dictionary to replace")
               + otherTarget;

    QStringList tables;
    QString error;
    if (!readTables(targetPath, &tables, &error))
        return QStringLiteral("it begins as an SQLite database does, but SQLite cannot read it "
                              "(%1)")
                   .arg(error)
               + otherTarget;
    // Files written before the table build are dictionaries too.
    QStringList dictionaryTables = DictionarySchema::tables();
    dictionaryTables.removeOne(QStringLiteral("build"));
    const bool dictionary = std::all_of(dictionaryTables.cbegin(), dictionaryTables.cend(),
                                        [&](const QString &name) { return tables.contains(name); });
    if (tables.isEmpty() || dictionary)
        return QString();
    return QStringLiteral("it is an SQLite database of another kind, with the tables %1, and a "
                          "dictionary has the tables %2. Name the dictionary to replace, such as "
                          "orvantis2.db; to replace this database all the same, remove it first")
        .arg(tables.join(QStringLiteral(", ")), dictionaryTables.join(QStringLiteral(", ")));
}

QString DictionaryWriter::sideFileRefusal(const QString &targetPath)
{
    // SQLite names these files after the path it was given, or after the file a
    // link leads to.
    QStringList paths = {targetPath};
    const QString resolved = QFileInfo(targetPath).canonicalFilePath();
    if (!resolved.isEmpty() && resolved != QFileInfo(targetPath).absoluteFilePath())
        paths << resolved;
    for (const QString &path : paths) {
        const QString journal = path + QStringLiteral("-journal");
        if (QFileInfo(journal).size() > 0 && (isHotJournal(journal) || isBeingChanged(path)))
            return QStringLiteral(
                       "beside it, %1 holds a transaction that did not end: another program may "
                       "be writing to %2, or one stopped while it did, and SQLite would play "
                       "that transaction into the new dictionary. Close the programs that use "
                       "%2; then, to keep what it holds, open it once with sqlite3 %2 'pragma "
                       "integrity_check', which undoes the transaction, or, to replace it all "
                       "the same, remove %1")
                .arg(journal, path);
        const QString wal = path + QStringLiteral("-wal");
        if (QFileInfo::exists(wal))
            return QStringLiteral(
                       "beside it, %1 holds changes that are not yet in %2: another program may "
                       "have %2 open, or one stopped while it did, and readers would mix those "
                       "changes into the new dictionary. Close the programs that use %2; then, "
                       "to keep what it holds, open it once with sqlite3 %2 'pragma "
                       "integrity_check', which moves the changes into it, or, to replace it "
                       "all the same, remove %1 and %2-shm")
                .arg(wal, path);
    }
    return QString();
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
        return fail(QStringLiteral("cannot open %1: %2")
                        .arg(temporary.fileName(), sqliteText(db.lastError())));

    // The file is renamed over the target only when complete, and thrown away
    // otherwise, so it needs no journal and no syncing while it is written. The
    // cache bounds the memory of a build of any size.
    if (!exec(QStringLiteral("pragma journal_mode = off"))
        || !exec(QStringLiteral("pragma synchronous = off"))
        || !exec(QStringLiteral("pragma locking_mode = exclusive"))
        || !exec(QStringLiteral("pragma cache_size = -65536")))
        return false;
    if (!db.transaction())
        return fail(
            QStringLiteral("cannot begin the transaction: %1").arg(sqliteText(db.lastError())));

    // The tables are filled first and indexed afterwards, which is several
    // times faster than keeping the indexes up to date row by row.
    for (const QString &statement : DictionarySchema::statements()) {
        if ((!isIndex(statement) || isLookupIndex(statement)) && !exec(statement))
            return false;
    }
    if (!exec(QStringLiteral("insert into build (name, value) values ('searchform', '%1')")
                  .arg(QLatin1String(persianSearchFormRules))))
        return false;

    struct Insert
    {
        QSqlQuery *query;
        const char *sql;
    };
    const Insert inserts[] = {
        {&versionQuery, "insert into version (version, note) values (?, ?)"},
        {&englishQuery, "insert into english (eid, english) values (?, ?)"},
        {&dariQuery,
         "insert into dari (did, glassman, ipa, persian, dari, searchform) values (?, ?, "
         "?, ?, ?, ?)"},
        {&linkQuery, "insert into lr (eid, did) values (?, ?)"},
        {&headwordIdQuery,
         "select did, persian from dari where searchform = ? and glassman = ? and ipa = ? limit 1"},
        {&englishIdQuery, "select eid from english where english = ? limit 1"},
    };
    for (const Insert &insert : inserts) {
        *insert.query = QSqlQuery(db);
        insert.query->setForwardOnly(true);
        if (!insert.query->prepare(QString::fromLatin1(insert.sql)))
            return fail(
                QStringLiteral("cannot prepare \"%1\": %2")
                    .arg(QString::fromLatin1(insert.sql), sqliteText(insert.query->lastError())));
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
    dariQuery.bindValue(5, persianSearchForm(persian));
    return exec(dariQuery, "a headword");
}

bool DictionaryWriter::addLink(int eid, int did)
{
    linkQuery.bindValue(0, eid);
    linkQuery.bindValue(1, did);
    return exec(linkQuery, "a link");
}

int DictionaryWriter::headwordId(const QString &persian, const QString &glassman,
                                 const QString &ipa, QString *spelling)
{
    headwordIdQuery.bindValue(0, persianSearchForm(persian));
    headwordIdQuery.bindValue(1, glassman);
    headwordIdQuery.bindValue(2, ipa);
    return id(headwordIdQuery, "a headword", spelling);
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
        return fail(QStringLiteral("cannot commit: %1").arg(sqliteText(db.lastError())));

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
        return fail(QStringLiteral("cannot finish %1: %2")
                        .arg(written, QString::fromLocal8Bit(std::strerror(errno))));
    // A program that opened the target while the build ran may have left a
    // journal or a WAL beside it since.
    const QString sideFile = sideFileRefusal(target);
    if (!sideFile.isEmpty())
        return fail(QStringLiteral("%1 was left as it is: %2").arg(target, sideFile));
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
    return fail(QStringLiteral("\"%1\" failed: %2")
                    .arg(statement.simplified(), sqliteText(query.lastError())));
}

bool DictionaryWriter::exec(QSqlQuery &query, const char *what)
{
    if (query.exec())
        return true;
    return fail(QStringLiteral("cannot insert %1: %2")
                    .arg(QString::fromLatin1(what), sqliteText(query.lastError())));
}

// SQLite's text, and the system's where a read or a write failed.
QString DictionaryWriter::sqliteText(const QSqlError &sqlError) const
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return sqlError.text();
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    const int errorNumber = connection ? sqlite3_system_errno(connection) : 0;
    if (errorNumber == 0)
        return sqlError.text();
    return QStringLiteral("%1 (%2)").arg(sqlError.text(), systemText(errorNumber));
}

int DictionaryWriter::id(QSqlQuery &query, const char *what, QString *second)
{
    if (!query.exec()) {
        fail(QStringLiteral("cannot look up %1: %2")
                 .arg(QString::fromLatin1(what), query.lastError().text()));
        return -1;
    }
    const int found = query.next() ? query.value(0).toInt() : 0;
    if (found > 0 && second)
        *second = query.value(1).toString();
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
