// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionarywriter.h"

#include "buildrecord.h"
#include "dictionaryfile.h"
#include "dictionaryschema.h"
#include "fileidentity.h"
#include "persiansearchform.h"

#include <QDir>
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
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <sys/resource.h>
#endif

namespace {

// What a signal handler needs to remove the file being written. A handler may
// only call async-signal-safe functions, so the paths are kept as plain bytes.
#ifdef Q_OS_WIN
const int stopSignals[] = {SIGINT, SIGTERM};
#else
const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
#endif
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

#ifdef Q_OS_WIN
    for (int signalNumber : stopSignals)
        std::signal(signalNumber, removeTemporaryAndReraise);
#else
    struct sigaction action = {};
    action.sa_handler = removeTemporaryAndReraise;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : stopSignals)
        sigaction(signalNumber, &action, nullptr);
#endif
}

void forgetTemporary()
{
    temporaryPath[0] = '\0';
}

#ifdef Q_OS_WIN
// Windows writes a folder's entries through by itself: only files are synced.
bool syncPath(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    const int fd = _wopen(reinterpret_cast<const wchar_t *>(path.utf16()), _O_RDWR | _O_BINARY);
    if (fd < 0)
        return false;
    const bool synced = _commit(fd) == 0;
    _close(fd);
    return synced;
}

// SQLite reports the Windows error code of a failed read or write.
QString systemText(int errorNumber)
{
    return qt_error_string(errorNumber);
}
#else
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
#endif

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
#ifdef Q_OS_WIN
bool isBeingChanged(const QString &path)
{
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // SQLite's pending byte and the reserved byte after it: free when a lock
    // on them can be taken, which is given back at once.
    OVERLAPPED where = {};
    where.Offset = 0x40000000;
    const bool free =
        LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 2, 0, &where);
    if (free)
        UnlockFileEx(file, 0, 2, 0, &where);
    CloseHandle(file);
    return !free;
}
#else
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
#endif

// Reads an SQLite file as it stands: without a lock, and without writing
// anything beside it. READ gets the open connection; false with ERROR set when
// the file cannot be read.
bool readAsItStands(const QString &path, QString *error,
                    const std::function<void(const QSqlDatabase &)> &read)
{
    const QString connection = QStringLiteral("DictionaryWriterTarget");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?immutable=1"));
        if (!db.open())
            *error = db.lastError().databaseText();
        else
            read(db);
    }
    QSqlDatabase::removeDatabase(connection);
    return error->isEmpty();
}

bool readTables(const QString &path, QStringList *tables, QString *error)
{
    return readAsItStands(path, error, [&](const QSqlDatabase &db) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral(
                "select name from sqlite_master where type = 'table' order by name")))
            *error = query.lastError().databaseText();
        while (query.next())
            *tables << query.value(0).toString();
    });
}

// The process of another build that writes its temporary file beside the
// target at RESOLVED, found by the lock SQLite holds on it, or 0. Windows does
// not tell who holds a lock: there it is -1.
qint64 otherBuild(const QString &resolved)
{
    const QFileInfo info(resolved);
    const QStringList names =
        QDir(info.absolutePath())
            .entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QString path = info.absoluteDir().filePath(name);
#ifdef Q_OS_WIN
        if (isBeingChanged(path))
            return -1;
#else
        const int fd = open(QFile::encodeName(path).constData(), O_RDONLY);
        if (fd < 0)
            continue;
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000; // SQLite's pending byte; the reserved byte follows
        lock.l_len = 2;
        const bool locked = fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        close(fd);
        if (locked)
            return lock.l_pid;
#endif
    }
    return 0;
}

} // namespace

DictionaryWriter::DictionaryWriter(const QString &targetPath, bool replace)
    : target(targetPath)
    , replacing(replace)
    , connection(QStringLiteral("DictionaryWriter%1").arg(quintptr(this)))
{
}

DictionaryWriter::~DictionaryWriter()
{
    discard();
    forgetTemporary();
}

QString DictionaryWriter::refusal(const QString &targetPath, bool replace)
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
        return QStringLiteral("it is a folder. Name the dictionary file in it, such as %1")
            .arg(QDir(targetPath).filePath(QStringLiteral("orvantis2.db")));
    if (!info.isFile())
        return QStringLiteral("it is not a file but a device or a pipe, which cannot hold a "
                              "dictionary. Name the dictionary file to write, such as "
                              "orvantis2.db; to check a source without writing, use --check");
    QFile file(targetPath);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read (%1)").arg(file.errorString()) + otherTarget;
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
    const QStringList &dictionaryTables = DictionaryFile::tables();
    const bool dictionary = std::all_of(dictionaryTables.cbegin(), dictionaryTables.cend(),
                                        [&](const QString &name) { return tables.contains(name); });
    if (tables.isEmpty())
        return QString();
    if (!dictionary)
        return QStringLiteral(
                   "it is an SQLite database of another kind, with the tables %1, and a "
                   "dictionary has the tables %2. Name the dictionary to replace, such as "
                   "orvantis2.db; to replace this database all the same, remove it first")
            .arg(tables.join(QStringLiteral(", ")), dictionaryTables.join(QStringLiteral(", ")));
    if (replace)
        return QString();
    if (!(info.permissions() & QFile::WriteOwner))
        return QStringLiteral("it is read-only, as a file kept from changes is. To replace it "
                              "all the same, build again with --replace");
    QStringList changes;
    readAsItStands(targetPath, &error,
                   [&](const QSqlDatabase &db) { changes = BuildRecord::changes(db, &error); });
    if (!error.isEmpty())
        return QStringLiteral("SQLite cannot read it (%1)").arg(error) + otherTarget;
    if (changes.isEmpty())
        return QString();
    return QStringLiteral(
               "it was changed since orvantis-build wrote it (%1), and a build would lose "
               "that. To keep the changes, write the dictionary back as a source first, "
               "orvantis-build --dump %2 -o my-words.tsv, and build from that file; to "
               "replace it all the same, build again with --replace")
        .arg(changes.join(QStringLiteral("; ")), targetPath);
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
                       "%2; then, to keep what it holds, open it once with sqlite3 %2 \"pragma "
                       "integrity_check\", which undoes the transaction, or, to replace it all "
                       "the same, remove %1")
                .arg(journal, path);
        const QString wal = path + QStringLiteral("-wal");
        if (QFileInfo::exists(wal))
            return QStringLiteral(
                       "beside it, %1 holds changes that are not yet in %2: another program may "
                       "have %2 open, or one stopped while it did, and readers would mix those "
                       "changes into the new dictionary. Close the programs that use %2; then, "
                       "to keep what it holds, open it once with sqlite3 %2 \"pragma "
                       "integrity_check\", which moves the changes into it, or, to replace it "
                       "all the same, remove %1 and %2-shm")
                .arg(wal, path);
    }
    return QString();
}

QString DictionaryWriter::targetRefusal()
{
    if (!targetChecked) {
        targetChecked = true;
        const QFileInfo info(target);
        const QString resolved = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
        // Two builds into one file would both succeed, and the later replace
        // what the earlier wrote.
        const qint64 other = otherBuild(resolved);
        if (other != 0)
            checkedRefusal =
                QStringLiteral("another orvantis-build%1 is writing it now. Wait for it to "
                               "end, then build again")
                    .arg(other > 0 ? QStringLiteral(" (process %1)").arg(other) : QString());
        else
            checkedRefusal = refusal(target, replacing);
        targetIdentity = FileIdentity::ofPath(resolved);
    }
    return checkedRefusal;
}

bool DictionaryWriter::openTemporary()
{
    const QString reason = targetRefusal();
    if (!reason.isEmpty())
        return fail(QStringLiteral("%1 was left as it is: %2").arg(target, reason));

    // A link keeps pointing where it did: the file it points to is replaced.
    const QFileInfo info(target);
    const QString resolved = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    temporary.setFileTemplate(resolved + QStringLiteral(".XXXXXX"));
    if (!openRemovedOnSignal(temporary)) {
        return fail(
            QStringLiteral("cannot write beside %1: %2").arg(target, temporary.errorString()));
    }
    temporary.close();
    return true;
}

bool DictionaryWriter::openRemovedOnSignal(QTemporaryFile &file)
{
    // A signal that comes between the file's making and the handler's setting
    // waits, and then finds the handler.
#ifdef Q_OS_WIN
    const bool opened = file.open();
    if (opened)
        removeOnSignal(file.fileName());
#else
    sigset_t stopping;
    sigset_t previous;
    sigemptyset(&stopping);
    for (int signalNumber : stopSignals)
        sigaddset(&stopping, signalNumber);
    sigprocmask(SIG_BLOCK, &stopping, &previous);
    const bool opened = file.open();
    if (opened)
        removeOnSignal(file.fileName());
    sigprocmask(SIG_SETMASK, &previous, nullptr);
#endif
    return opened;
}

void DictionaryWriter::keepOnSignal()
{
    forgetTemporary();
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
    // times faster than keeping the indexes up to date row by row: all but
    // the look-up indexes are made again once the rows are in.
    for (const QString &statement : DictionarySchema::statements()) {
        if (!exec(statement))
            return false;
    }
    QSqlQuery indexes(db);
    if (!indexes.exec(QStringLiteral("select name, sql from sqlite_master where type = 'index' "
                                     "and sql is not null order by rowid")))
        return fail(
            QStringLiteral("cannot read the indexes: %1").arg(sqliteText(indexes.lastError())));
    QStringList deferred;
    while (indexes.next()) {
        if (DictionaryFile::lookupIndexes().contains(indexes.value(0).toString()))
            continue;
        deferred << indexes.value(0).toString();
        laterIndexes << indexes.value(1).toString();
    }
    indexes.finish();
    for (const QString &name : deferred) {
        if (!exec(QStringLiteral("drop index \"%1\"").arg(name)))
            return false;
    }
    if (!exec(QStringLiteral("insert into %1 (name, value) values ('%2', '%3')")
                  .arg(DictionaryFile::buildTable(), DictionaryFile::searchFormRules(),
                       QLatin1String(persianSearchFormRules))))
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
    const QStringList steps = laterIndexes + DictionarySchema::trigramStatements();
    for (int i = 0; i < steps.size(); ++i) {
        if (progress)
            progress(i, steps.size());
        if (!exec(steps.at(i)))
            return false;
    }
    QString recordError;
    if (!BuildRecord::write(db, &recordError))
        return fail(QStringLiteral("cannot record what was written: %1").arg(recordError));
    if (!db.commit())
        return fail(QStringLiteral("cannot commit: %1").arg(sqliteText(db.lastError())));

    const QFileInfo info(target);
    const QString resolved = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QString written = temporary.fileName();
    discard();
#ifdef Q_OS_WIN
    // The file takes the permissions of its folder, as the one it replaces had.
    const bool finished = syncPath(written);
#else
    // QTemporaryFile makes a private file; a dictionary is for everyone to read,
    // and a replaced one keeps the permissions it had.
    struct stat status;
    const mode_t mode =
        stat(QFile::encodeName(resolved).constData(), &status) == 0 ? status.st_mode & 07777 : 0644;
    const bool finished =
        chmod(QFile::encodeName(written).constData(), mode) == 0 && syncPath(written);
#endif
    if (!finished)
        return fail(QStringLiteral("cannot finish %1: %2")
                        .arg(written, QString::fromLocal8Bit(std::strerror(errno))));
    // A program that opened the target while the build ran may have left a
    // journal or a WAL beside it since.
    const QString sideFile = sideFileRefusal(target);
    if (!sideFile.isEmpty())
        return fail(QStringLiteral("%1 was left as it is: %2").arg(target, sideFile));
    // What was found sound to replace must be what is replaced: another build
    // or a program may have written the target since.
    if (FileIdentity::ofPath(resolved) != targetIdentity)
        return fail(QStringLiteral("%1 was left as it is: it was written by another program or "
                                   "build while this one ran. Build again once it is done")
                        .arg(target));
#ifdef Q_OS_WIN
    // QTemporaryFile keeps its file open until its own rename, which closes
    // it and refuses a name that exists; Windows replaces no file with an
    // open one.
    if (!temporary.rename(resolved)
        && !MoveFileExW(reinterpret_cast<const wchar_t *>(written.utf16()),
                        reinterpret_cast<const wchar_t *>(resolved.utf16()),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return fail(QStringLiteral("cannot replace %1: %2")
                        .arg(resolved, qt_error_string(int(GetLastError()))));
    }
#else
    if (std::rename(QFile::encodeName(written).constData(), QFile::encodeName(resolved).constData())
        != 0) {
        return fail(QStringLiteral("cannot replace %1: %2")
                        .arg(resolved, QString::fromLocal8Bit(std::strerror(errno))));
    }
#endif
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
