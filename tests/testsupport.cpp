#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>

bool createDatabase(const QString &path, const QStringList &statements)
{
    bool ok = true;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fixture"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        // Fixtures are thrown away: no need to wait for the disk.
        query.exec(QStringLiteral("pragma synchronous = off"));
        for (const QString &statement : statements) {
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

namespace {
QList<MessageLog::Entry> *entries = nullptr;
}

MessageLog::MessageLog()
{
    entries = new QList<Entry>;
    previous = qInstallMessageHandler(handler);
}

MessageLog::~MessageLog()
{
    qInstallMessageHandler(previous);
    delete entries;
    entries = nullptr;
}

QList<MessageLog::Entry> MessageLog::warnings() const
{
    QList<Entry> result;
    // Qt's own libraries are built without log context, so a warning with a
    // file name comes from this project's code; Qt's chatter about the
    // offscreen platform is left out.
    for (const Entry &entry : qAsConst(*entries)) {
        if (entry.type == QtWarningMsg && !entry.file.isEmpty())
            result << entry;
    }
    return result;
}

void MessageLog::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (entries)
        *entries << Entry{type, message, QString::fromUtf8(context.file),
                          QString::fromUtf8(context.function), QString::fromUtf8(context.category)};
}

MessageBoxAnswerer::MessageBoxAnswerer(QObject *parent)
    : QObject(parent)
{
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, &MessageBoxAnswerer::answer);
    timer->start(10);
}

void MessageBoxAnswerer::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    boxes << Box{box->windowTitle(), box->text(), box->icon(), box->parentWidget(),
                 box->standardButtons()};
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
}

WorkingDirectory::WorkingDirectory()
    : previous(QDir::currentPath())
{
    QDir::setCurrent(dir.path());
}

WorkingDirectory::~WorkingDirectory()
{
    QDir::setCurrent(previous);
}

void removeDefaultConnection()
{
    QSqlDatabase::removeDatabase(QLatin1String(QSqlDatabase::defaultConnection));
}
