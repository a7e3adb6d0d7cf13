// SPDX-License-Identifier: GPL-3.0-or-later
// Moving about the window with the keyboard and the mouse: typing anywhere
// starts a search, Escape anywhere clears it, Persian script typed chooses
// the Dari key, and back and forward go through the entries shown.
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

// The statements that init runs into a new database before each test. Entries link English rows to
// Dari rows through lr: "house" (eid 1) and "home" (eid 2) both lead to khaana, and both "spring"
// rows (eid 5 and 6) lead to bahaar. "help" (eid 4) has no lr row, so it is a suggestion with no
// entry behind it.
const QStringList dictionary = {
    "create table dari (did integer primary key, glassman text, ipa text, persian text, "
    "dari text)",
    "insert into dari values (1, 'khaana', 'xɑna', 'خانه', 'خانه'), "
    "(2, 'manzel', 'manzel', 'منزل', 'منزل'), (3, 'sad', 'sad', 'صد', 'صد'), "
    "(4, 'bahaar', 'bahɑr', 'بهار', 'بهار'), (5, 'khaanum', 'xɑnum', 'خانم', 'خانم')",
    "create view dic as select persian from dari",
    "create table english (eid integer primary key, english text)",
    "insert into english values (1, 'house'), (2, 'home'), (3, 'hundred'), (4, 'help'), "
    "(5, 'spring'), (6, 'spring')",
    "create table lr (eid integer, did integer)",
    "insert into lr values (1, 1), (2, 1), (1, 2), (3, 3), (5, 4), (6, 4)",
    "create table version (version text, note text)",
};

// Types TEXT as key events, one character at a time, each to WIDGET or,
// without one, to the widget that has the focus then, as a keyboard does.
void typeKeys(QWidget *widget, const QString &text)
{
    // toUcs4 lets a character outside the BMP go out as one event with its whole text, not as two
    // surrogate halves. Key_unknown with the character as text means the window must react to the
    // text, not to a key code.
    for (const uint c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, widget ? widget : QApplication::focusWidget(),
                            Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

} // namespace

// Each test starts from init with a new database, window and driver, and cleanup removes them, so
// no state passes from one test to the next.
class NavigationTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingStartsSearch_data();
    void typingStartsSearch();
    void keysThatStay_data();
    void keysThatStay();
    void copyFromTheEntry();
    void escapeAnywhere_data();
    void escapeAnywhere();
    void scriptChoosesDari_data();
    void scriptChoosesDari();
    void chosenKeyStaysUntilTyping();
    void backAndForward_data();
    void backAndForward();
    void historyHoldsEntriesSeen();

private:
    // Finds a child by object name anywhere under the window. It returns null for an unknown name,
    // and callers use the result at once, so data rows must give object names the window really
    // has.
    QWidget *widget(const QString &name) const;
    // Types TEXT into the empty search field and goes to its first entry.
    void lookUp(const QString &text);
    // What the window shows: key, text, list, current row and entry.
    QStringList shown() const;
    // "keys" sends Alt+Left to whatever has the focus, "list" presses the mouse back button over
    // the list's viewport, and any other value is taken as a widget's object name.
    void back(const QString &means);
    // Mirrors back: Alt+Right for "keys", otherwise the mouse forward button over the list's
    // viewport or over the named widget.
    void forward(const QString &means);

    // Owned by the test, made in init and deleted in cleanup.
    WorkingDirectory *dir = nullptr;
    Window *window = nullptr;
    WindowDriver *driver = nullptr;
};

void NavigationTest::init()
{
    dir = new WorkingDirectory;
    // The file must exist before the Window is made, since its startup is checked on the next
    // lines.
    QVERIFY(createDatabase(dir->databasePath(), dictionary));
    window = new Window;
    QVERIFY(!window->hasStartupFailed());
    driver = new WindowDriver(window);
    QVERIFY(driver->isValid());
    window->show();
    // The focus checks below and in the tests mean something only once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Every test starts with the focus in the search field.
    QCOMPARE(QApplication::focusWidget(), driver->searchEdit);
}

void NavigationTest::cleanup()
{
    // Reverse order of init: the driver refers to the window's widgets, so it goes first. The
    // default connection is removed before the directory holding the database file is deleted.
    delete driver;
    delete window;
    removeDefaultConnection();
    delete dir;
}

QWidget *NavigationTest::widget(const QString &name) const
{
    return window->findChild<QWidget *>(name);
}

void NavigationTest::lookUp(const QString &text)
{
    typeKeys(driver->searchEdit, text);
    // Return must move the focus to the list and show the first suggestion's entry as a table. For
    // "ho" the list is home, house, and the entry is khaana.
    QTest::keyClick(driver->searchEdit, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), driver->list);
    QVERIFY(driver->view->toHtml().contains(QLatin1String("<table")));
}

QStringList NavigationTest::shown() const
{
    // Five strings compared as a whole to tell states apart. Index 2 is the items joined by '|',
    // and index 3 is the current row, which is -1 when none is current.
    return {driver->comboBox->currentText(), driver->searchEdit->text(),
            driver->items().join(QLatin1Char('|')), QString::number(driver->list->currentRow()),
            driver->view->toHtml()};
}

void NavigationTest::back(const QString &means)
{
    if (means == QLatin1String("keys")) {
        // Sent to the focus widget, not the window, so the shortcut must work wherever the focus
        // is.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
        return;
    }
    // Over the list, on its first item: the press must not make it current.
    QWidget *over = means == QLatin1String("list") ? driver->list->viewport() : widget(means);
    QTest::mouseClick(over, Qt::BackButton, Qt::NoModifier, QPoint(10, 5));
}

void NavigationTest::forward(const QString &means)
{
    if (means == QLatin1String("keys")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
        return;
    }
    // Same point and targets as back, with the forward button.
    QWidget *over = means == QLatin1String("list") ? driver->list->viewport() : widget(means);
    QTest::mouseClick(over, Qt::ForwardButton, Qt::NoModifier, QPoint(10, 5));
}

void NavigationTest::typingStartsSearch_data()
{
    // Columns: the widget given the focus, the text typed there, and the key and suggestions
    // expected after it.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("items");

    const QStringList latin = {"help", "home", "house", "hundred"};
    // Each of four widgets outside the search field: typing "h" replaces "ho" and gives the
    // English prefix matches.
    for (const char *from : {"listWidget", "textEdit", "substringCheckBox", "versionButton"}) {
        QTest::newRow(from) << from << "h"
                            << "English" << latin;
    }
    // A capital letter still moves the typing to the search field. It matches nothing, since
    // "spring" is stored in lower case.
    QTest::newRow("capital") << "listWidget"
                             << "S"
                             << "English" << QStringList();
    // Persian typed in the list switches the key to Dari and lists the two words that begin with
    // it.
    QTest::newRow("Persian in the list")
        << "listWidget" << QStringLiteral(u"خ") << "Dari"
        << QStringList{QStringLiteral(u"خانم"), QStringLiteral(u"خانه")};
    QTest::newRow("Persian in the entry")
        << "textEdit" << QStringLiteral(u"خا") << "Dari"
        << QStringList{QStringLiteral(u"خانم"), QStringLiteral(u"خانه")};
    // A zero-width non-joiner alone is taken as typed text, but it does not choose Dari, and
    // nothing matches it.
    QTest::newRow("ZWNJ") << "listWidget" << QStringLiteral(u"\u200c") << "English"
                          << QStringList();
}

// A key that types text, pressed where the focus left the search field,
// starts a new search with it, as after Ctrl+L.
void NavigationTest::typingStartsSearch()
{
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QStringList, items);

    // The earlier "ho" search makes the typed text replace it: typing "h" gives "h", not "hoh".
    lookUp(QStringLiteral("ho"));
    widget(from)->setFocus();
    typeKeys(nullptr, typed);
    QCOMPARE(QApplication::focusWidget(), driver->searchEdit);
    QCOMPARE(driver->searchEdit->text(), typed);
    QCOMPARE(driver->comboBox->currentText(), key);
    QCOMPARE(driver->items(), items);
}

void NavigationTest::keysThatStay_data()
{
    // Columns: the widget given the focus, the key, its modifiers and the text the key event
    // carries.
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");

    // Space carries text, yet in the list it must not start a search.
    QTest::newRow("space in the list") << "listWidget" << int(Qt::Key_Space) << 0 << " ";
    QTest::newRow("Down in the list") << "listWidget" << int(Qt::Key_Down) << 0 << "";
    // Ctrl+A carries a control character as its text; that text must not be taken as typing.
    QTest::newRow("Ctrl+A in the entry")
        << "textEdit" << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01";
    // Alt with a letter carries the letter as text but counts as a command.
    QTest::newRow("Alt and a letter in the entry")
        << "textEdit" << int(Qt::Key_H) << int(Qt::AltModifier) << "h";
    // The chooser and the limit take typing themselves, so they keep it.
    QTest::newRow("a letter in the chooser") << "comboBox" << int(Qt::Key_G) << 0 << "g";
    QTest::newRow("a digit in the limit") << "numberEdit" << int(Qt::Key_5) << 0 << "5";
}

// Keys that move, select or command, and typing in the two other fields,
// stay where the focus is.
void NavigationTest::keysThatStay()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);

    lookUp(QStringLiteral("ho"));
    QWidget *focus = widget(from);
    focus->setFocus();
    // Sent straight to the chosen widget with its text. Afterwards the focus stays there and the
    // search text is still "ho".
    QTest::sendKeyEvent(QTest::Click, focus, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), focus);
    QCOMPARE(driver->searchEdit->text(), QStringLiteral("ho"));
}

void NavigationTest::copyFromTheEntry()
{
    lookUp(QStringLiteral("ho"));
    driver->view->setFocus();
    // Ctrl+A then Ctrl+C in the entry copies its plain text. With "ho" the entry is khaana's. Ctrl
    // letters here must not start a search, so the focus stays in the entry.
    QTest::keyClick(driver->view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(driver->view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), driver->view->toPlainText());
    QVERIFY(QApplication::clipboard()->text().contains(QLatin1String("khaana")));
    QCOMPARE(QApplication::focusWidget(), driver->view);
}

void NavigationTest::escapeAnywhere_data()
{
    QTest::addColumn<QString>("from");
    // Includes the search field itself, so Escape clears there too.
    for (const char *from : {"searchEdit", "listWidget", "textEdit", "comboBox",
                             "substringCheckBox", "numberEdit", "versionButton"})
        QTest::newRow(from) << from;
}

void NavigationTest::escapeAnywhere()
{
    QFETCH(QString, from);

    lookUp(QStringLiteral("ho"));
    QWidget *focus = widget(from);
    focus->setFocus();
    // From any widget, Escape empties the search text, the list and the entry view, and brings the
    // focus to the search field.
    QTest::keyClick(focus, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), driver->searchEdit);
    QVERIFY(driver->searchEdit->text().isEmpty());
    QCOMPARE(driver->list->count(), 0);
    QVERIFY(driver->view->toPlainText().isEmpty());

    // Searching still works after the clear and the key is still English: "hu" matches only
    // "hundred".
    typeKeys(driver->searchEdit, QStringLiteral("hu"));
    QCOMPARE(driver->items(), QStringList{"hundred"});
}

void NavigationTest::scriptChoosesDari_data()
{
    // Columns: the key chosen before typing, given by its name in the chooser, the text typed, and
    // the key and suggestions expected after it.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("items");

    const QStringList khaan = {QStringLiteral(u"خانم"), QStringLiteral(u"خانه")};
    // From each other key, Persian script switches to Dari and lists the words that begin with it.
    for (const char *from : {"English", "IPA", "Glassman"})
        QTest::newRow(QByteArray(from) + ", Persian")
            << from << QStringLiteral(u"خان") << "Dari" << khaan;
    // Arabic letters count as the script and choose Dari, though no entry matches them.
    QTest::newRow("Arabic kaf") << "English" << QStringLiteral(u"ك") << "Dari" << QStringList();
    // One such letter after a Latin one still chooses Dari.
    QTest::newRow("Arabic yeh after Latin")
        << "English" << QStringLiteral(u"xي") << "Dari" << QStringList();
    QTest::newRow("Latin") << "English"
                           << "house"
                           << "English" << QStringList{"house"};
    QTest::newRow("IPA") << "IPA" << QStringLiteral(u"xɑ") << "IPA"
                         << QStringList{QStringLiteral(u"xɑna"), QStringLiteral(u"xɑnum")};
    QTest::newRow("Glassman") << "Glassman"
                              << "khaa"
                              << "Glassman" << QStringList{"khaana", "khaanum"};
    // Persian digits, the Arabic comma, harakat and tatweel do not choose Dari, so the key stays
    // as it was.
    QTest::newRow("Persian digits")
        << "English" << QStringLiteral(u"۱۲") << "English" << QStringList();
    QTest::newRow("Arabic comma") << "English" << QStringLiteral(u"،") << "English"
                                  << QStringList();
    QTest::newRow("harakat and tatweel")
        << "Glassman" << QStringLiteral(u"َـ") << "Glassman" << QStringList();
    // With Dari already chosen, Latin text keeps the key and matches nothing.
    QTest::newRow("Latin in the Dari key") << "Dari"
                                           << "khaa"
                                           << "Dari" << QStringList();
}

// Persian script typed in another key chooses the Dari key, as F4 does, and
// the list is the Dari key's; Latin text never changes the key.
void NavigationTest::scriptChoosesDari()
{
    QFETCH(QString, from);
    QFETCH(QString, typed);
    QFETCH(QString, key);
    QFETCH(QStringList, items);

    // findText gives -1 for a name the chooser lacks, and index -1 would leave no key chosen. Rows
    // must therefore name one of its items.
    driver->comboBox->setCurrentIndex(driver->comboBox->findText(from));
    typeKeys(driver->searchEdit, typed);
    QCOMPARE(driver->comboBox->currentText(), key);
    QCOMPARE(driver->searchEdit->text(), typed);
    QCOMPARE(driver->items(), items);
    // In the Dari key the field aligns right with AlignAbsolute, so it stays on the right whatever
    // the layout direction. Other keys align left.
    const Qt::Alignment alignment = key == QLatin1String("Dari")
                                        ? Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter
                                        : Qt::AlignLeft | Qt::AlignVCenter;
    QCOMPARE(driver->searchEdit->alignment(), alignment);
}

// A key chosen by hand holds until the user types again.
void NavigationTest::chosenKeyStaysUntilTyping()
{
    typeKeys(driver->searchEdit, QStringLiteral(u"خا"));
    QCOMPARE(driver->comboBox->currentText(), QStringLiteral("Dari"));
    // F1 sets English by hand even though the text is still Persian.
    QTest::keyClick(driver->searchEdit, Qt::Key_F1);
    QCOMPARE(driver->comboBox->currentText(), QStringLiteral("English"));
    // Turning on substring search and changing the limit rerun the search, yet neither brings Dari
    // back.
    QTest::mouseClick(driver->substringCheckBox, Qt::LeftButton);
    driver->setLimit(QStringLiteral("30"));
    QCOMPARE(driver->comboBox->currentText(), QStringLiteral("English"));
    // Set by the program, as the history does, the text chooses nothing.
    driver->searchEdit->setText(QStringLiteral(u"خان"));
    QCOMPARE(driver->comboBox->currentText(), QStringLiteral("English"));
    // Only new typing chooses again. "خانه" with substring on matches just one word in this
    // dictionary.
    typeKeys(driver->searchEdit, QStringLiteral(u"ه"));
    QCOMPARE(driver->comboBox->currentText(), QStringLiteral("Dari"));
    QCOMPARE(driver->items(), QStringList{QStringLiteral(u"خانه")});
}

void NavigationTest::backAndForward_data()
{
    // Each row names the means used for both back and forward: "keys", the list, or a widget by
    // object name.
    QTest::addColumn<QString>("means");
    QTest::newRow("Alt+Left and Alt+Right") << "keys";
    QTest::newRow("mouse over the list") << "list";
    QTest::newRow("mouse over the entry") << "textEdit";
    QTest::newRow("mouse over the search field") << "searchEdit";
    QTest::newRow("mouse over the version button") << "versionButton";
}

// Back and forward restore the key, the text, the list and the entry picked.
void NavigationTest::backAndForward()
{
    QFETCH(QString, means);

    // Builds a history of three places: home in row 0, house in row 1, then khaana under the Dari
    // key.
    lookUp(QStringLiteral("ho"));
    const QStringList home = shown();
    QTest::keyClick(driver->list, Qt::Key_Down);
    const QStringList house = shown();
    QCOMPARE(house.at(3), QStringLiteral("1"));
    // Escape empties the search field, so lookUp types the Persian word into an empty field.
    QTest::keyClick(driver->list, Qt::Key_Escape);
    lookUp(QStringLiteral(u"خانه"));
    const QStringList khaana = shown();
    QCOMPARE(khaana.first(), QStringLiteral("Dari"));

    back(means);
    QCOMPARE(shown(), house);
    // Going back restores the English key too, and with it the left alignment.
    QCOMPARE(driver->searchEdit->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    back(means);
    QCOMPARE(shown(), home);
    // A back at the first place leaves it where it is.
    back(means);
    QCOMPARE(shown(), home);
    forward(means);
    QCOMPARE(shown(), house);
    forward(means);
    QCOMPARE(shown(), khaana);
    QCOMPARE(driver->searchEdit->alignment(),
             Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    // A forward at the last place leaves it where it is.
    forward(means);
    QCOMPARE(shown(), khaana);
}

// Only entries that were on screen are places: not the welcome page, not an
// empty view, not a suggestion without entries, and one entry picked again
// in the same search once.
void NavigationTest::historyHoldsEntriesSeen()
{
    // Before any entry is shown there is nothing to go back to.
    const QStringList start = shown();
    back(QStringLiteral("keys"));
    QCOMPARE(shown(), start);

    typeKeys(driver->searchEdit, QStringLiteral("help"));
    // "help" has no lr row, so its suggestion shows no entry and does not count as a place.
    QTest::keyClick(driver->searchEdit, Qt::Key_Return);
    const QStringList help = shown();
    QCOMPARE(help.at(2), QStringLiteral("help"));
    QVERIFY(driver->view->toPlainText().isEmpty());
    back(QStringLiteral("keys"));
    QCOMPARE(shown(), help);

    QTest::keyClick(driver->list, Qt::Key_Escape);
    lookUp(QStringLiteral("ho"));
    const QStringList home = shown();
    // Away from an entry, back goes to the one left.
    QTest::keyClick(driver->list, Qt::Key_Escape);
    back(QStringLiteral("keys"));
    QCOMPARE(shown(), home);
    back(QStringLiteral("keys"));
    QCOMPARE(shown(), home);

    // A new entry after going back ends the entries ahead.
    QTest::keyClick(driver->list, Qt::Key_Down);
    QCOMPARE(driver->list->currentItem()->text(), QStringLiteral("house"));
    back(QStringLiteral("keys"));
    QCOMPARE(shown(), home);
    QTest::keyClick(driver->list, Qt::Key_Escape);
    // A new entry is shown while house is still ahead; forward then finds nothing ahead.
    lookUp(QStringLiteral("sp"));
    const QStringList spring = shown();
    QCOMPARE(spring.at(2), QStringLiteral("spring|spring"));
    forward(QStringLiteral("keys"));
    QCOMPARE(shown(), spring);
    // The second "spring" shows the same entry.
    QTest::keyClick(driver->list, Qt::Key_Down);
    QCOMPARE(driver->list->currentRow(), 1);
    back(QStringLiteral("keys"));
    QCOMPARE(shown(), home);
    forward(QStringLiteral("keys"));
    QCOMPARE(shown(), spring);
}

QTEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
