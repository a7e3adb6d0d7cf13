// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVariant>
#include <QWidget>

// Opens PATH as SQLite, creating it when absent and otherwise adding to what it holds, so the
// builder tests also use it to edit a built dictionary in place; runs the statements in order,
// stops at the first that fails, logs it and returns whether all ran.
bool createDatabase(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        // A connection name of its own leaves the window's default connection untouched; the inner
        // scope ends db and query before removeDatabase, which Qt otherwise warns about as still
        // in use.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        // Fixtures are thrown away: no need to wait for the disk.
        query.exec(QStringLiteral("pragma synchronous = off"));
        for (const QString &statement : statements) {
            // A failed open has already made ok false, so no statement runs and false is returned.
            if (!ok)
                break;
            ok = query.exec(statement);
            if (!ok)
                qCritical("fixture statement failed: %s: %s", qPrintable(statement),
                          qPrintable(query.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture"));
    return ok;
}

QString buildDictionary(const QString &builder, const QByteArray &source, const QString &folder)
{
    const QDir dir(folder);
    QFile file(dir.filePath(QStringLiteral("words.tsv")));
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size())
        return QStringLiteral("cannot write %1").arg(file.fileName());
    file.close();
    QProcess process;
    process.start(builder, {file.fileName(), dir.filePath(QStringLiteral("orvantis2.db"))});
    if (!process.waitForFinished(60000))
        return QStringLiteral("%1 did not finish within a minute").arg(builder);
    // A crash or a non-zero exit returns the builder's error output as the failure text.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError());
    return QString();
}

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

namespace {

// The one listening MessageLog: the handler is a plain function that Qt calls, so this is how it
// finds its log.
MessageLog *current = nullptr;

// Lines that Qt's platform plugins write whatever the program does.
const QStringList platformLines = {
    // The offscreen platform cannot hand a window's size hints to a window
    // system, and says so each time a message box is shown.
    QStringLiteral("This plugin does not support propagateSizeHints()"),
};

} // namespace

MessageLog::MessageLog()
{
    if (current)
        qFatal("only one MessageLog may listen at a time");
    current = this;
    // The handler Qt had before is kept both to pass each message on and to be put back by the
    // destructor.
    previous = qInstallMessageHandler(handler);
}

MessageLog::~MessageLog()
{
    qInstallMessageHandler(previous);
    current = nullptr;
}

QList<MessageLog::Entry> MessageLog::warnings() const
{
    QList<Entry> result;
    for (const Entry &entry : entries) {
        // Debug and info messages are dropped, and a platform line only when it matches the whole
        // message.
        if (entry.type != QtDebugMsg && entry.type != QtInfoMsg
            && !platformLines.contains(entry.message))
            result << entry;
    }
    return result;
}

void MessageLog::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    current->entries << Entry{type, message, QString::fromUtf8(context.file),
                              QString::fromUtf8(context.function),
                              QString::fromUtf8(context.category)};
    // Qt Test's handler writes the message to the test log and honours
    // QTest::ignoreMessage().
    if (current->previous)
        current->previous(type, context, message);
}

MessageBoxAnswerer::MessageBoxAnswerer(QObject *parent)
    : QObject(parent)
{
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MessageBoxAnswerer::answer);
    // Polls every 10 ms: a modal box runs its own event loop, in which this timer still fires and
    // can close the box.
    timer->start(10);
}

void MessageBoxAnswerer::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    boxes << Box{box->windowTitle(), box->text(), box->icon(), box->parentWidget(),
                 box->standardButtons()};
    // A box without an Ok button is rejected instead, so it still closes.
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

WorkingDirectory::WorkingDirectory()
    : previous(QDir::currentPath())
{
    // dir is made before this body runs and removed only after the destructor has moved back to
    // previous, so the process never sits in a removed folder.
    QDir::setCurrent(dir.path());
}

WorkingDirectory::~WorkingDirectory()
{
    QDir::setCurrent(previous);
}

sqlite3 *defaultConnectionHandle()
{
    const QSqlDatabase db =
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The QSQLITE driver hands its handle over as a QVariant of type sqlite3*; any other type, as
    // another driver would give, yields null.
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // constData points at the stored pointer, so one dereference yields the connection.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

void removeDefaultConnection()
{
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}
