// SPDX-License-Identifier: GPL-3.0-or-later
// The zoom enlarges and shrinks the entry view and the suggestion list
// together, in steps and within bounds, and leaves the documents that the
// window builds as they are.
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtTest>

namespace {

// Typing "ho" matches both English words. lr links house to both dari rows and home only to
// khaana, so the house entry is the one that shows "manzel".
const QStringList dictionary = {
    "create table dari (did integer primary key, glassman text, ipa text, persian text, "
    "dari text)",
    "insert into dari values (1, 'khaana', 'xɑna', 'خانه', 'خانه'), "
    "(2, 'manzel', 'manzel', 'منزل', 'منزل')",
    "create view dic as select persian from dari",
    "create table english (eid integer primary key, english text)",
    "insert into english values (1, 'house'), (2, 'home')",
    "create table lr (eid integer, did integer)",
    "insert into lr values (1, 1), (2, 1), (1, 2)",
    "create table version (version text, note text)",
};

// One key press in a data row. It is registered as a metatype below so that QVector<Key> can serve
// as a test column.
struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The point size that each run of text of a document is drawn at.
QList<qreal> drawnSizes(const QTextDocument *document)
{
    QList<qreal> sizes;
    // Yields one size per fragment, in document order. An empty document has a block with no
    // fragments and so yields an empty list.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            sizes << it.fragment().charFormat().font().pointSizeF();
    }
    return sizes;
}

// Multiplies each size by percent/100 with no rounding; for example, 14 at 125 gives 17.5.
// zoomedTo compares these values exactly.
QList<qreal> scaled(const QList<qreal> &sizes, int percent)
{
    QList<qreal> result;
    for (const qreal size : sizes)
        result << size * percent / 100;
    return result;
}

// The height of the band of rows that hold ink: text drawn larger is taller.
int inkHeight(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel darker than middle grey counts as ink. One such pixel marks the row, so the
            // scan breaks to the next row.
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    // Counts from the first inked row to the last, inclusive; for example, ink on rows 10 and 30
    // gives 21. A blank widget gives 0.
    return top < 0 ? 0 : bottom - top + 1;
}

// Sends a wheel event directly to the widget's centre, with only a vertical angle delta and no
// pixel delta. 120 is one standard notch.
void turnWheel(QWidget *widget, int angle, Qt::KeyboardModifiers modifiers)
{
    const QPointF position = widget->rect().center();
    QWheelEvent wheel(position, widget->mapToGlobal(position.toPoint()), QPoint(), QPoint(0, angle),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

Q_DECLARE_METATYPE(QVector<Key>)

class ZoomTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void wheel_data();
    void wheel();
    void documentsKeepTheirMarkup();

private:
    // Presses each key in the search field.
    void press(const QVector<Key> &keys);
    // The list's font size and the view's text sizes match `percent`.
    bool zoomedTo(int percent);

    // These are created in init and deleted in cleanup for every data row, so each row starts at
    // the normal zoom.
    WorkingDirectory *dir = nullptr;
    Window *window = nullptr;
    WindowDriver *driver = nullptr;
    // The list's font size and the view's drawn sizes at 100%, which are the base that zoomedTo
    // scales.
    qreal listSize = 0;
    QList<qreal> viewSizes;
};

void ZoomTest::init()
{
    dir = new WorkingDirectory;
    QVERIFY(createDatabase(dir->databasePath(), dictionary));
    window = new Window;
    QVERIFY(!window->hasStartupFailed());
    driver = new WindowDriver(window);
    QVERIFY(driver->isValid());
    window->show();
    // The window must be active so that key clicks in the search field arrive.
    QVERIFY(QTest::qWaitForWindowActive(window));
    listSize = driver->list->font().pointSizeF();
    viewSizes = drawnSizes(driver->view->document());
}

void ZoomTest::cleanup()
{
    delete driver;
    delete window;
    // Removing the connection after deleting the window lets the next row's window open a
    // connection of its own.
    removeDefaultConnection();
    delete dir;
}

void ZoomTest::press(const QVector<Key> &keys)
{
    for (const Key &key : keys)
        QTest::keyClick(driver->searchEdit, key.key, key.modifiers);
}

bool ZoomTest::zoomedTo(int percent)
{
    // The form's 8-point font of the view stays, as a read-only QTextEdit's
    // own zoom would not leave it.
    if (driver->view->font().pointSizeF() != 8) {
        qWarning() << "view font" << driver->view->font();
        return false;
    }
    const QList<qreal> sizes = drawnSizes(driver->view->document());
    // The view's sizes must match exactly, while the list's font size is allowed a 1e-9 tolerance.
    if (sizes != scaled(viewSizes, percent)
        || qAbs(driver->list->font().pointSizeF() - listSize * percent / 100) > 1e-9) {
        qWarning() << "view" << sizes << "from" << viewSizes << "list"
                   << driver->list->font().pointSizeF() << "from" << listSize;
        return false;
    }
    return true;
}

// Zoom moves along a ladder of levels rather than by a fixed step. One step in gives 110, two give
// 125, three give 150, one step out gives 90, and the bounds are 50 and 300.
void ZoomTest::keys_data()
{
    QTest::addColumn<QVector<Key>>("keys");
    QTest::addColumn<int>("percent");

    const Key in{Qt::Key_Plus, Qt::ControlModifier};
    const Key out{Qt::Key_Minus, Qt::ControlModifier};
    const Key normal{Qt::Key_0, Qt::ControlModifier};
    QTest::newRow("Ctrl+plus") << QVector<Key>{in} << 110;
    // Ctrl+= and Ctrl with the keypad plus both zoom in, just as Ctrl+plus does.
    QTest::newRow("Ctrl+=") << QVector<Key>{{Qt::Key_Equal, Qt::ControlModifier}} << 110;
    QTest::newRow("Ctrl and the keypad's plus")
        << QVector<Key>{{Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier}} << 110;
    QTest::newRow("Ctrl+minus") << QVector<Key>{out} << 90;
    QTest::newRow("three steps in") << QVector<Key>{in, in, in} << 150;
    QTest::newRow("in and out") << QVector<Key>{in, in, out} << 110;
    QTest::newRow("Ctrl+0") << QVector<Key>{in, in, normal} << 100;
    // Twenty steps overshoot the ladder in either direction, so the level stops at its bound.
    QTest::newRow("largest") << QVector<Key>(20, in) << 300;
    QTest::newRow("smallest") << QVector<Key>(20, out) << 50;
    // One step out of 300 lands on 250, which shows the clamp leaves the level on the ladder.
    QTest::newRow("out of the largest") << QVector<Key>(20, in) + QVector<Key>{out} << 250;
}

// The keys zoom the welcome page and the list; the view's drawn text grows
// and shrinks with them.
void ZoomTest::keys()
{
    QFETCH(QVector<Key>, keys);
    QFETCH(int, percent);

    // Two listed items give the list rows whose height can be measured.
    driver->type(QStringLiteral("ho"));
    QCOMPARE(driver->items().size(), 2);
    const int rowHeight = driver->list->visualItemRect(driver->list->item(0)).height();
    const int textHeight = inkHeight(driver->view->viewport());
    QVERIFY(textHeight > 0);

    press(keys);
    QVERIFY(zoomedTo(percent));
    QVERIFY(driver->view->toPlainText().startsWith(QLatin1String("Welcome")));
    // The list lays its items out again on a zero timer.
    QCoreApplication::processEvents();
    const int zoomedRowHeight = driver->list->visualItemRect(driver->list->item(0)).height();
    const int zoomedTextHeight = inkHeight(driver->view->viewport());
    // Pixel heights are whole numbers, so only the direction of change is checked. At 100% the
    // heights must match exactly.
    if (percent > 100) {
        QVERIFY2(zoomedRowHeight > rowHeight, qPrintable(QString::number(zoomedRowHeight)));
        QVERIFY2(zoomedTextHeight > textHeight, qPrintable(QString::number(zoomedTextHeight)));
    } else if (percent < 100) {
        QVERIFY(zoomedRowHeight < rowHeight);
        QVERIFY(zoomedTextHeight < textHeight);
    } else {
        QCOMPARE(zoomedRowHeight, rowHeight);
        QCOMPARE(zoomedTextHeight, textHeight);
    }
}

// Every case runs over both the view's and the list's viewport. Half notches add up (60+60 makes
// one step, a lone 60 does nothing), 240 takes two steps to 125, and without Ctrl the wheel does
// not zoom.
void ZoomTest::wheel_data()
{
    QTest::addColumn<QString>("over");
    QTest::addColumn<QList<int>>("angles");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("percent");

    // Modifiers are stored as int so that they fit a plain data column.
    const int ctrl = Qt::ControlModifier;
    for (const QString &over : {QStringLiteral("view"), QStringLiteral("list")}) {
        const QByteArray name = over.toUtf8() + ": ";
        QTest::newRow(name + "a notch up") << over << QList<int>{120} << ctrl << 110;
        QTest::newRow(name + "a notch down") << over << QList<int>{-120} << ctrl << 90;
        QTest::newRow(name + "two half notches") << over << QList<int>{60, 60} << ctrl << 110;
        QTest::newRow(name + "half a notch") << over << QList<int>{60} << ctrl << 100;
        QTest::newRow(name + "two notches at once") << over << QList<int>{240} << ctrl << 125;
        QTest::newRow(name + "without Ctrl") << over << QList<int>{120, 120} << 0 << 100;
    }
}

void ZoomTest::wheel()
{
    QFETCH(QString, over);
    QFETCH(QList<int>, angles);
    QFETCH(int, modifiers);
    QFETCH(int, percent);

    driver->type(QStringLiteral("ho"));
    // The wheel events go to the viewport, which is the widget that receives them in a scroll
    // area.
    QWidget *widget =
        over == QLatin1String("view") ? driver->view->viewport() : driver->list->viewport();
    for (const int angle : angles)
        turnWheel(widget, angle, Qt::KeyboardModifiers(modifiers));
    QVERIFY(zoomedTo(percent));
}

// An entry shown while zoomed is drawn zoomed; back at the normal size the
// view holds exactly the document that the window built, and so does the
// welcome page.
void ZoomTest::documentsKeepTheirMarkup()
{
    const Key in{Qt::Key_Plus, Qt::ControlModifier};
    const Key out{Qt::Key_Minus, Qt::ControlModifier};
    const Key normal{Qt::Key_0, Qt::ControlModifier};
    // The welcome HTML at 100% is the reference. A step in changes the HTML, and Ctrl+0 must
    // restore it exactly.
    const QString welcome = driver->view->toHtml();
    press({in});
    QVERIFY(driver->view->toHtml() != welcome);
    press({normal});
    QCOMPARE(driver->view->toHtml(), welcome);

    driver->type(QStringLiteral("ho"));
    // Row 1 is the house entry. Its first run is drawn at 14 points, which the 125% check later
    // scales to 17.5.
    driver->pick(1);
    const QString house = driver->view->toHtml();
    const QList<qreal> houseSizes = drawnSizes(driver->view->document());
    driver->pick(0);
    const QList<qreal> homeSizes = drawnSizes(driver->view->document());
    QVERIFY(driver->view->toHtml() != house);
    QCOMPARE(houseSizes.first(), 14.0);

    // Two steps in reach 125, and an entry picked while zoomed is built at that level.
    press({in, in});
    QCOMPARE(drawnSizes(driver->view->document()), scaled(homeSizes, 125));
    driver->pick(1);
    QCOMPARE(drawnSizes(driver->view->document()), scaled(houseSizes, 125));
    QVERIFY(driver->view->toPlainText().contains(QLatin1String("manzel")));
    press({normal});
    QCOMPARE(driver->view->toHtml(), house);

    // Back to the normal size through the steps.
    press({in, out});
    QCOMPARE(driver->view->toHtml(), house);

    // An empty view takes a zoom too.
    press({in});
    // "x" matches neither word, so the view empties while zoomed and stays empty at the normal
    // size.
    driver->type(QStringLiteral("x"));
    QVERIFY(driver->view->toPlainText().isEmpty());
    press({normal});
    QVERIFY(driver->view->toPlainText().isEmpty());
}

QTEST_MAIN(ZoomTest)
#include "tst_zoom.moc"
