// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"
#include "window.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QtTest>

// A program that cannot load Qt's SQLite driver tells the user once and
// gives up. The driver is a plugin, so emptying the library paths before any
// SQL use hides it.
class NoDriverTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fatalErrorBox();
};

void NoDriverTest::initTestCase()
{
    QCoreApplication::setLibraryPaths(QStringList());
    QVERIFY(!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
}

void NoDriverTest::fatalErrorBox()
{
    WorkingDirectory dir;
    MessageBoxAnswerer answerer;
    Window window;

    QVERIFY(window.hasStartupFailed());
    QCOMPARE(answerer.boxes.size(), 1);
    const MessageBoxAnswerer::Box box = answerer.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Fatal error"));
    QCOMPARE(box.parent, nullptr);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.text, QStringLiteral("The driver for the database is not available. It is "
                                      "unlikely that you will solve this on your own. Rather you "
                                      "had better contact the developer."));
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
    QVERIFY(!QFileInfo::exists(dir.databasePath()));
}

QTEST_MAIN(NoDriverTest)
#include "tst_nodriver.moc"
