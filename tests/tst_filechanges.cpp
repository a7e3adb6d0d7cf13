// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

#include <cstdio>
#include <sqlite3.h>

// The program only reads its dictionary: it never changes the file, and it
// copes with other programs that lock, rewrite, replace or delete it.

namespace {

QStringList oneWord(const QString &english)
{
    return {"create table english (eid integer primary key, english text)",
            QStringLiteral("insert into english values (1, '%1')").arg(english)};
}

} // namespace

class FileChangesTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void longSessionWritesNothing();
    void lockedByAnotherProcess();
    void rewrittenInPlace();
    void replacedByRename();
    void deleted();

private:
    void open();

    WorkingDirectory *dir = nullptr;
    Window *window = nullptr;
    WindowDriver *driver = nullptr;
};

void FileChangesTest::init()
{
    dir = new WorkingDirectory;
}

void FileChangesTest::cleanup()
{
    delete driver;
    driver = nullptr;
    delete window;
    window = nullptr;
    removeDefaultConnection();
    delete dir;
}

void FileChangesTest::open()
{
    window = new Window;
    driver = new WindowDriver(window);
    QVERIFY(driver->isValid());
}

void FileChangesTest::longSessionWritesNothing()
{
    QVERIFY(QFile::copy(QStringLiteral(SAMPLE_DATABASE), dir->databasePath()));
    const QByteArray hash = fileHash(dir->databasePath());
    const QDateTime modified = QFileInfo(dir->databasePath()).lastModified();

    open();
    MessageLog log;
    MessageBoxAnswerer answerer;

    // Words typed letter by letter in every key, with and without the box,
    // and every suggestion on the way picked.
    const QStringList words[] = {{"house", "water", "mother's"},
                                 {"xɑna", "ɑb", "tʃaʃm"},
                                 {"khaana", "aab", "chashm"},
                                 {"خانه", "آب", "چشم"}};
    int picked = 0;
    for (int mode = 0; mode < 4; ++mode) {
        driver->comboBox->setCurrentIndex(mode);
        for (bool substring : {false, true}) {
            driver->substringCheckBox->setChecked(substring);
            for (const QString &word : words[mode]) {
                for (int length = 1; length <= word.size(); ++length) {
                    driver->type(word.left(length));
                    for (int i = 0; i < driver->list->count(); ++i) {
                        driver->pick(i);
                        ++picked;
                    }
                }
                QVERIFY2(driver->list->count() > 0, qPrintable(word));
                driver->pick(0);
                QVERIFY(driver->view->toHtml().contains(QLatin1String("<table")));
            }
        }
    }
    window->findChild<QPushButton *>("versionButton")->click();
    QCOMPARE(answerer.boxes.size(), 1);
    QVERIFY(answerer.boxes.first().text.startsWith(QLatin1String("<b>Version ")));
    QVERIFY(picked > 500);
    QVERIFY(log.warnings().isEmpty());

    delete driver;
    driver = nullptr;
    delete window;
    window = nullptr;
    QCOMPARE(fileHash(dir->databasePath()), hash);
    QCOMPARE(QFileInfo(dir->databasePath()).lastModified(), modified);
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orvantis2.db"});
}

void FileChangesTest::lockedByAnotherProcess()
{
    QVERIFY(createDatabase(dir->databasePath(), oneWord("house")));
    open();
    driver->substringCheckBox->setChecked(true);
    // How long SQLite waits for a lock is the driver's setting, five seconds;
    // what the program promises comes after the wait.
    QCOMPARE(sqlite3_busy_timeout(defaultConnectionHandle(), 0), SQLITE_OK);

    QProcess writer;
    writer.start(QStringLiteral("sqlite3"), {dir->databasePath()});
    QVERIFY(writer.waitForStarted());
    writer.write("begin exclusive;\n"
                 "insert into english (english) values ('housework');\n"
                 "select 'locked';\n");
    QVERIFY(writer.waitForReadyRead(5000));
    QCOMPARE(writer.readAllStandardOutput().trimmed(), QByteArray("locked"));

    // One warning for the search that failed, and no suggestions.
    MessageLog log;
    driver->type(QStringLiteral("ho"));
    QCOMPARE(driver->items(), QStringList());
    QCOMPARE(log.warnings().size(), 1);
    QCOMPARE(log.warnings().first().function, QStringLiteral("void Window::updateSuggestions()"));

    writer.write("commit;\n.quit\n");
    writer.closeWriteChannel();
    QVERIFY(writer.waitForFinished(5000));
    QCOMPARE(writer.exitCode(), 0);

    // The window answers the next search, and the other program's row shows.
    driver->type(QStringLiteral("ho"));
    QCOMPARE(driver->items(), QStringList({"house", "housework"}));
    QCOMPARE(log.warnings().size(), 1);
}

void FileChangesTest::rewrittenInPlace()
{
    QVERIFY(createDatabase(dir->databasePath(), oneWord("house")));
    // SQLite knows a changed file by the change counter in its header, so the
    // new content must have been written a different number of times, as any
    // real edit has.
    const QString other = dir->path() + QStringLiteral("/other.db");
    QVERIFY(createDatabase(other, oneWord("home") << "insert into english values (2, 'hope')"));
    open();
    driver->type(QStringLiteral("ho"));
    QCOMPARE(driver->items(), QStringList{"house"});

    // Overwriting the same file, as a copy over it does.
    QFile source(other);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QFile target(dir->databasePath());
    QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
    target.write(source.readAll());
    target.close();

    driver->type(QStringLiteral("ho"));
    QCOMPARE(driver->items(), QStringList({"home", "hope"}));
}

void FileChangesTest::replacedByRename()
{
    QVERIFY(createDatabase(dir->databasePath(), oneWord("house")));
    const QString other = dir->path() + QStringLiteral("/other.db");
    QVERIFY(createDatabase(other, oneWord("home")));
    open();
    driver->type(QStringLiteral("ho"));
    QCOMPARE(driver->items(), QStringList{"house"});

    // A file renamed over the dictionary, as orvantis-build leaves it, is a
    // new file: the open connection goes on reading the one it opened, whole
    // and consistent, until the program starts again.
    QVERIFY(std::rename(QFile::encodeName(other).constData(),
                        QFile::encodeName(dir->databasePath()).constData())
            == 0);
    MessageLog log;
    driver->type(QStringLiteral("ho"));
    QCOMPARE(driver->items(), QStringList{"house"});
    QVERIFY(log.warnings().isEmpty());
}

void FileChangesTest::deleted()
{
    QVERIFY(createDatabase(dir->databasePath(), oneWord("house")));
    open();
    driver->type(QStringLiteral("ho"));
    QCOMPARE(driver->items(), QStringList{"house"});

    QVERIFY(QFile::remove(dir->databasePath()));
    MessageLog log;
    driver->type(QStringLiteral("hou"));
    QCOMPARE(driver->items(), QStringList{"house"});
    QVERIFY(log.warnings().isEmpty());
    QVERIFY(!QFile::exists(dir->databasePath()));
}

QTEST_MAIN(FileChangesTest)
#include "tst_filechanges.moc"
