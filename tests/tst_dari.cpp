// SPDX-License-Identifier: GPL-3.0-or-later
// The Dari search of a dictionary that orvantis-build wrote finds a word as
// Afghan writing and keyboards spell it, lists each spelling once, in
// Persian alphabetical order, and the keyboard takes the user from the field
// to the entry and back.
#include "plainsuggestions.h"
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextEdit>

namespace {

// Every Persian spelling of the source stands for one of the variants that
// the tests type, or for a letter of the alphabet.
const char source[] = "کتاب\tketaab\tkɪtɑb\tbook\n"
                      "ماهی\tmaahee\tmɑhi\tfish\n"
                      "علاقه\talaaqa\talɑqa\tinterest\n"
                      "کتابخانه\tketaabkhaana\tkɪtɑbxɑna\tlibrary\n"
                      "خانه‌داری\tkhaanadaaree\txɑnadɑri\thousekeeping\n"
                      "سه‌شنبه\tsayshamba\tseʃamba\tTuesday\n"
                      "رئیس\tra'ees\traʔis\thead; chief\n"
                      "فعلا\tfe'lan\tfɪʔlan\tfor now\n"
                      "شیر\tsheer\tʃir\tmilk\n"
                      "شیر\tshayr\tʃer\tlion\n"
                      // One word for each letter that code-point order puts
                      // elsewhere than the alphabet does.
                      "سا\tsaa\tsɑ\tfirst\n"
                      "سی\tsee\tsi\tlast\n"
                      "سه\tsay\tse\tthree\n"
                      "سو\tsoo\tsu\tside\n"
                      "سگ\tsag\tsag\tdog\n"
                      "سک\tsak\tsak\tdog#2\n"
                      "سژ\tsazh\tsaʒ\tletter zhe\n"
                      "سچ\tsach\tsatʃ\tletter che\n"
                      "سپ\tsap\tsap\tletter pe\n"
                      "سب\tsab\tsab\tletter be\n";

// Types TEXT into the field one character at a time, as key events.
void typeKeys(QLineEdit *edit, const QString &text)
{
    for (const uint c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Press, edit, Qt::Key_unknown, QString::fromUcs4(&c, 1),
                            Qt::NoModifier);
}

// A window on a copy of the built dictionary, in the Dari search key. The
// members are made in this order: the folder, the copy, then the window,
// which opens the copy.
struct DariWindow
{
    explicit DariWindow(const QString &dictionary)
        : copied(QFile::copy(dictionary, dir.databasePath()))
        , driver(&window)
    {
        QTest::keyRelease(&window, Qt::Key_F4);
    }

    WorkingDirectory dir;
    const bool copied;
    Window window;
    WindowDriver driver;
};

} // namespace

class DariTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void typedVariant_data();
    void typedVariant();
    void alphabeticalOrder();
    void homographListedOnce();
    void sameListsAsPlainStatements();
    void keyboardPath_data();
    void keyboardPath();
    void functionKeysFromTheList();

private:
    QString dictionary() const { return built.filePath(QStringLiteral("orvantis2.db")); }

    QTemporaryDir built;
};

void DariTest::initTestCase()
{
    QVERIFY(built.isValid());
    const QString error = buildDictionary(QStringLiteral(BUILDER_PATH), source, built.path());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void DariTest::cleanup()
{
    removeDefaultConnection();
}

void DariTest::typedVariant_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("substring");
    QTest::addColumn<QString>("headword");

    QTest::newRow("Arabic kaf") << QStringLiteral(u"كتاب") << false << QStringLiteral(u"کتاب");
    QTest::newRow("Arabic yeh") << QStringLiteral(u"ماهي") << false << QStringLiteral(u"ماهی");
    QTest::newRow("alef maksura") << QStringLiteral(u"ماهى") << false << QStringLiteral(u"ماهی");
    QTest::newRow("teh marbuta") << QStringLiteral(u"علاقة") << false << QStringLiteral(u"علاقه");
    QTest::newRow("ZWNJ where the word is joined")
        << QStringLiteral(u"کتاب\u200cخانه") << false << QStringLiteral(u"کتابخانه");
    QTest::newRow("joined where the word has a ZWNJ")
        << QStringLiteral(u"خانهداری") << false << QStringLiteral(u"خانه\u200cداری");
    QTest::newRow("space where the word has a ZWNJ")
        << QStringLiteral(u"سه شنبه") << false << QStringLiteral(u"سه\u200cشنبه");
    QTest::newRow("harakat") << QStringLiteral(u"کِتاب") << false << QStringLiteral(u"کتاب");
    QTest::newRow("tanwin") << QStringLiteral(u"فعلاً") << false << QStringLiteral(u"فعلا");
    QTest::newRow("tatweel") << QStringLiteral(u"کتـاب") << false << QStringLiteral(u"کتاب");
    QTest::newRow("no hamza") << QStringLiteral(u"رییس") << false << QStringLiteral(u"رئیس");
    QTest::newRow("further in, across a ZWNJ")
        << QStringLiteral(u"هدار") << true << QStringLiteral(u"خانه\u200cداری");
    QTest::newRow("further in, Arabic letters")
        << QStringLiteral(u"تابخانة") << true << QStringLiteral(u"کتابخانه");
}

void DariTest::typedVariant()
{
    QFETCH(QString, typed);
    QFETCH(bool, substring);
    QFETCH(QString, headword);

    MessageLog log;
    DariWindow dari(dictionary());
    QVERIFY(dari.copied);
    WindowDriver &driver = dari.driver;
    driver.substringCheckBox->setChecked(substring);
    typeKeys(driver.searchEdit, typed);
    QCOMPARE(driver.searchEdit->text(), typed);

    const QStringList items = driver.items();
    const int row = items.indexOf(headword);
    QVERIFY2(row >= 0, qPrintable(items.join(QLatin1Char(' '))));
    QCOMPARE(items.count(headword), 1);
    driver.pick(row);
    QCOMPARE(driver.view->toHtml().count(QLatin1String("<table")), 1);
    QVERIFY(log.warnings().isEmpty());
}

// The list follows the alphabet, in which پ چ ژ ک گ come after the Arabic
// letters beside them and و before ه, not the order of their code points.
void DariTest::alphabeticalOrder()
{
    DariWindow dari(dictionary());
    QVERIFY(dari.copied);
    WindowDriver &driver = dari.driver;
    typeKeys(driver.searchEdit, QStringLiteral(u"س"));
    QCOMPARE(driver.items(),
             QStringList({QStringLiteral(u"سا"), QStringLiteral(u"سب"), QStringLiteral(u"سپ"),
                          QStringLiteral(u"سچ"), QStringLiteral(u"سژ"), QStringLiteral(u"سک"),
                          QStringLiteral(u"سگ"), QStringLiteral(u"سو"), QStringLiteral(u"سه"),
                          QStringLiteral(u"سه\u200cشنبه"), QStringLiteral(u"سی")}));
}

// Two headwords of one spelling are one suggestion, whose entry shows both.
void DariTest::homographListedOnce()
{
    DariWindow dari(dictionary());
    QVERIFY(dari.copied);
    WindowDriver &driver = dari.driver;
    driver.substringCheckBox->setChecked(true);
    typeKeys(driver.searchEdit, QStringLiteral(u"شیر"));
    QCOMPARE(driver.items(), QStringList({QStringLiteral(u"شیر")}));
    driver.pick(0);
    const QString html = driver.view->toHtml();
    QCOMPARE(html.count(QLatin1String("<table")), 2);
    QVERIFY(html.contains(QLatin1String("milk")) && html.contains(QLatin1String("lion")));
}

// The prefix range, the dictionary forms, the trigram index and its walk
// list what plain GLOB and LIKE statements on the search form list.
void DariTest::sameListsAsPlainStatements()
{
    MessageLog log;
    DariWindow dari(dictionary());
    QVERIFY(dari.copied);
    WindowDriver &driver = dari.driver;
    driver.substringCheckBox->setChecked(true);
    const QStringList texts = {QStringLiteral(u"س"),
                               QStringLiteral(u"کتاب"),
                               QStringLiteral(u"خانه"),
                               QStringLiteral(u"تاب"),
                               QStringLiteral(u"ه"),
                               QStringLiteral(u"شنب"),
                               QStringLiteral(u"ِ"),
                               QStringLiteral(u"شی"),
                               QStringLiteral(u"کتاب‌ها"),
                               QStringLiteral(u"«کتابش»"),
                               QStringLiteral(u"خانه‌داری‌ها")};
    for (const QString &limit : {QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("25")}) {
        driver.setLimit(limit);
        for (const QString &text : texts) {
            driver.type(text);
            QString error;
            const QStringList expected =
                plainSuggestions(SearchMode::Dari, text, true, limit.toInt(), &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(driver.items(), expected);
        }
    }
    QVERIFY(log.warnings().isEmpty());
}

void DariTest::keyboardPath_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Down") << int(Qt::Key_Down) << Qt::KeyboardModifiers();
}

// From the field to the first suggestion's entry, back with Ctrl+L and
// Ctrl+F with the text selected, and Escape, which clears the field.
void DariTest::keyboardPath()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    DariWindow dari(dictionary());
    QVERIFY(dari.copied);
    Window &window = dari.window;
    WindowDriver &driver = dari.driver;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), driver.searchEdit);

    typeKeys(driver.searchEdit, QStringLiteral(u"کتاب"));
    QTest::keyClick(driver.searchEdit, Qt::Key(key), modifiers);
    QCOMPARE(driver.list->currentRow(), 0);
    QCOMPARE(QApplication::focusWidget(), driver.list);
    QCOMPARE(driver.view->toHtml().count(QLatin1String("<table")), 1);

    for (const Qt::Key letter : {Qt::Key_L, Qt::Key_F}) {
        QTest::keyClick(driver.list, letter, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), driver.searchEdit);
        QCOMPARE(driver.searchEdit->selectedText(), QStringLiteral(u"کتاب"));
        driver.list->setFocus();
    }

    QTest::keyClick(driver.list, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(driver.searchEdit, Qt::Key_Escape);
    QVERIFY(driver.searchEdit->text().isEmpty());
    QCOMPARE(driver.list->count(), 0);
    // Enter in an empty list makes nothing current.
    QTest::keyClick(driver.searchEdit, Qt::Key(key), modifiers);
    QCOMPARE(QApplication::focusWidget(), driver.searchEdit);
}

// The function keys choose the search key wherever the focus is.
void DariTest::functionKeysFromTheList()
{
    DariWindow dari(dictionary());
    QVERIFY(dari.copied);
    Window &window = dari.window;
    WindowDriver &driver = dari.driver;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    typeKeys(driver.searchEdit, QStringLiteral(u"کتاب"));
    QTest::keyClick(driver.searchEdit, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), driver.list);
    for (QWidget *focus :
         {static_cast<QWidget *>(driver.list), static_cast<QWidget *>(driver.view)}) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F3);
        QCOMPARE(driver.comboBox->currentIndex(), 2);
        QTest::keyClick(focus, Qt::Key_F4);
        QCOMPARE(driver.comboBox->currentIndex(), 3);
    }
}

QTEST_MAIN(DariTest)
#include "tst_dari.moc"
