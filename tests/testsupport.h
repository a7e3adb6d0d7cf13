// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

class QWidget;
struct sqlite3;

// Writes a dictionary file from SQL statements, on a connection of its own.
bool createDatabase(const QString &path, const QStringList &statements);

// Writes SOURCE as words.tsv into FOLDER and builds FOLDER/orvantis2.db from
// it with the builder at BUILDER; returns what the builder wrote on its error
// output when it failed, or an empty text.
QString buildDictionary(const QString &builder, const QByteArray &source, const QString &folder);

// The SHA-256 of a file's bytes, or an empty array when it cannot be read:
// shows that the program left a file as it was.
QByteArray fileHash(const QString &path);

// Collects everything written to Qt's message log while it lives, and passes
// each message on, so that it still reaches the test log.
class MessageLog
{
public:
    struct Entry
    {
        QtMsgType type;
        QString message;
        QString file;
        QString function;
        QString category;
    };

    MessageLog();
    ~MessageLog();

    // Every warning, critical or fatal message, from the program or from Qt,
    // but the platform's own known lines.
    QList<Entry> warnings() const;

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    QtMessageHandler previous;
    QList<Entry> entries;
};

// Answers the message boxes that the code under test opens: records what each
// box showed and presses Ok.
class MessageBoxAnswerer : public QObject
{
    Q_OBJECT

public:
    struct Box
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QWidget *parent;
        QMessageBox::StandardButtons buttons;
    };

    explicit MessageBoxAnswerer(QObject *parent = nullptr);

    QList<Box> boxes;

private slots:
    void answer();
};

// A temporary working directory for one Window: the program opens
// orvantis2.db from the current directory.
class WorkingDirectory
{
public:
    WorkingDirectory();
    ~WorkingDirectory();

    bool isValid() const { return dir.isValid(); }
    QString databasePath() const { return dir.filePath(QStringLiteral("orvantis2.db")); }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
    QString previous;
};

// The SQLite connection under Qt's default connection, the one the window
// uses, or null when it is not open.
sqlite3 *defaultConnectionHandle();

// Forgets the default connection that a destroyed Window left registered, so
// that the next Window can add it again.
void removeDefaultConnection();

#endif // TESTSUPPORT_H
