// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

// Where text is drawn, read off the pixels: the alignment flags alone say
// nothing about it, since Qt mirrors some of them for right-to-left text.
class tst_Direction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawnEdge_data();
    void drawnEdge();
    void cleanup();

private:
    WorkingDirectory dir;
};

namespace {

enum Edge {
    Left,
    Right
};

struct Ink
{
    int left = -1;  // first column with ink, from the left
    int right = -1; // last column with ink
};

// The columns of `image` inside `area` that hold dark pixels: the text on its
// light background.
Ink inkColumns(const QImage &image, const QRect &area)
{
    Ink ink;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                if (ink.left < 0)
                    ink.left = x;
                ink.right = x;
                break;
            }
        }
    }
    return ink;
}

// Checks that the ink in `area` stands against `edge`, well away from the
// other edge.
bool standsAt(Edge edge, const Ink &ink, const QRect &area, QByteArray *why)
{
    if (ink.left < 0) {
        *why = "no text was drawn";
        return false;
    }
    const int leftGap = ink.left - area.left();
    const int rightGap = area.right() - ink.right;
    *why = QByteArray("text drawn from x=") + QByteArray::number(ink.left)
           + " to x=" + QByteArray::number(ink.right) + " in " + QByteArray::number(area.left())
           + ".." + QByteArray::number(area.right());
    const int near = edge == Left ? leftGap : rightGap;
    const int far = edge == Left ? rightGap : leftGap;
    return near < 16 && far > 3 * near + 40;
}

} // namespace

void tst_Direction::initTestCase()
{
    QVERIFY(dir.isValid());
    // Every key column holds a Persian and a Latin value, so that every
    // search key lists one of each.
    QVERIFY(createDatabase(
        dir.databasePath(),
        {"create table dari (did integer primary key, glassman text, ipa text, persian text, "
         "dari text)",
         "create table english (eid integer primary key, english text)",
         "create table lr (eid integer, did integer)",
         "create table version (version text, note text)",
         "create view dic as select persian from dari",
         "insert into dari values (1, 'khaana', 'khaana', 'khaana', 'khaana'), "
         "(2, 'خانه', 'خانه', 'خانه', 'خانه')",
         "insert into english values (1, 'khaana'), (2, 'خانه')"}));
}

void tst_Direction::drawnEdge_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("fieldEdge");
    QTest::addColumn<int>("listEdge");

    // Outside the Dari key the field follows the direction of its text and
    // the list stays left to right.
    const QString persian = QStringLiteral("خانه");
    const QString latin = QStringLiteral("khaana");
    QTest::newRow("English, Latin") << 0 << latin << int(Left) << int(Left);
    QTest::newRow("English, Persian") << 0 << persian << int(Right) << int(Left);
    QTest::newRow("IPA, Latin") << 1 << latin << int(Left) << int(Left);
    QTest::newRow("IPA, Persian") << 1 << persian << int(Right) << int(Left);
    QTest::newRow("Glassman, Latin") << 2 << latin << int(Left) << int(Left);
    QTest::newRow("Glassman, Persian") << 2 << persian << int(Right) << int(Left);
    QTest::newRow("Dari, Latin") << 3 << latin << int(Right) << int(Right);
    QTest::newRow("Dari, Persian") << 3 << persian << int(Right) << int(Right);
}

void tst_Direction::drawnEdge()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, fieldEdge);
    QFETCH(int, listEdge);

    Window window;
    QVERIFY(!window.hasStartupFailed());
    window.resize(900, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const WindowDriver driver(&window);
    QVERIFY(driver.isValid());
    QLineEdit *searchEdit = driver.searchEdit;
    QListWidget *listWidget = driver.list;
    // Typed as a user types it, so the list follows, then the key chosen:
    // Persian script typed chooses the Dari key. The cursor is hidden so
    // that only the text leaves ink.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, searchEdit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    driver.comboBox->setCurrentIndex(key);
    searchEdit->setCursorPosition(0);
    searchEdit->clearFocus();
    QCOMPARE(searchEdit->text(), text);
    QCOMPARE(driver.items(), QStringList{text});

    // The list lays its items out on a zero timer.
    QCoreApplication::processEvents();

    QByteArray why;
    const QImage field = searchEdit->grab().toImage();
    const QRect fieldText = searchEdit->rect().adjusted(4, 4, -4, -4);
    QVERIFY2(standsAt(Edge(fieldEdge), inkColumns(field, fieldText), fieldText, &why),
             "search field: " + why);

    const QImage list = listWidget->viewport()->grab().toImage();
    const QRect itemRect =
        listWidget->visualItemRect(listWidget->item(0)).intersected(listWidget->viewport()->rect());
    QVERIFY2(standsAt(Edge(listEdge), inkColumns(list, itemRect), itemRect, &why),
             "suggestion list: " + why);
}

void tst_Direction::cleanup()
{
    removeDefaultConnection();
}

QTEST_MAIN(tst_Direction)
#include "tst_direction.moc"
