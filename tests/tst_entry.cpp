// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

namespace {

// Eight headwords, each row picked for one case. Glassman 'sad' appears twice (ids 3 and 4) for
// homographs. Id 5 has no link in lr, so its English is empty. English ids 5 and 6 both read
// 'spring' and link to id 7. The lr pair (7, 8) is stored twice. Id 6 carries markup and %1
// placeholders. The version table starts empty so that versionBox can fill it per row.
const QStringList dictionary = {
    "create table dari (did integer primary key, glassman text, ipa text, persian text, "
    "dari text)",
    "insert into dari values "
    "(1, 'khaana', 'xɑna', 'خانه', 'خانه'), (2, 'manzel', 'manzel', 'منزل', 'منزل'), "
    "(3, 'sad', 'sad', 'صد', 'صد'), (4, 'sad', 'sad', 'سد', 'سد'), "
    "(5, 'tanhaa', 'tanhɑ', 'تنها', 'تنها'), (6, '<b>bold</b>', '50%1 %2', 'ـ', 'ـ'), "
    "(7, 'bahaar', 'bahɑr', 'بهار', 'بهار'), (8, 'du', 'du', 'دو', 'دو')",
    "create view dic as select persian from dari",
    "create table english (eid integer primary key, english text)",
    "insert into english values (1, 'house'), (2, 'home'), (3, 'hundred'), (4, 'dam'), "
    "(5, 'spring'), (6, 'spring'), (7, 'two'), (8, 'a %1 <i>mark</i>')",
    "create table lr (eid integer, did integer)",
    "insert into lr values (1, 1), (2, 1), (1, 2), (3, 3), (4, 4), (8, 6), (5, 7), (6, 7), "
    "(7, 8), (7, 8)",
    "create table version (version text, note text)",
};

// The entry table exactly as a reader of the file would write it by hand.
QString row(const QString &label, const QString &value)
{
    // One labelled line of an entry: the label cell carries a fixed inline style and the value is
    // pasted in unescaped, so markup in a value, such as '<b>bold</b>', is expected to render as
    // markup.
    return "<tr><td style=\"font-family: Tahoma,sans-serif; text-align: left; background-color: "
           "rgb(235,235,235); padding: 3px; padding-right: 6px; font-weight: bold;\">"
           + label + "</td><td style=\"padding: 3px;\">" + value + "</td></tr>";
}

// A single headword's entry, its rows always in the order IPA, Glassman, English; an expectation
// for several headwords is these tables concatenated in the order the window lists them.
QString table(const QString &ipa, const QString &glassman, const QString &english)
{
    return "<table style=\"margin-bottom: 10px; font-size: 14pt; font-family: Charis SIL;\">"
           + row("IPA", ipa) + row("Glassman", glassman) + row("English", english) + "</table>";
}

} // namespace

// Every test gets a fresh working directory, dictionary file and window from init, and cleanup
// tears them down, so a test may drop tables or rewrite the file without touching the next one.
class EntryTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entries_data();
    void entries();
    void pickingFromTheList();
    void viewStates();
    void entryStatementFails_data();
    void entryStatementFails();
    void equivalentsStatementFails();
    void versionBox_data();
    void versionBox();

private:
    // Calls Window::updateDefinition by name through the meta-object system, so that method must
    // be invokable with a QString; the QVERIFY fails when invokeMethod finds no such method.
    void show(const QString &text);
    // The document that `html` gives in a view like the entry view.
    QString rendered(const QString &html) const;

    // Owned here: built in init and deleted in cleanup.
    WorkingDirectory *dir = nullptr;
    Window *window = nullptr;
    WindowDriver *driver = nullptr;
};

void EntryTest::init()
{
    // The dictionary is written before the Window is built, so the file exists when the window is
    // constructed and its startup is checked.
    dir = new WorkingDirectory;
    QVERIFY(createDatabase(dir->databasePath(), dictionary));
    window = new Window;
    QVERIFY(!window->hasStartupFailed());
    driver = new WindowDriver(window);
    QVERIFY(driver->isValid());
}

void EntryTest::cleanup()
{
    // The driver goes before the window whose widgets it points into, and the default connection
    // is removed before the directory holding the database file is deleted.
    delete driver;
    delete window;
    removeDefaultConnection();
    delete dir;
}

void EntryTest::show(const QString &text)
{
    QVERIFY(QMetaObject::invokeMethod(window, "updateDefinition", Q_ARG(QString, text)));
}

QString EntryTest::rendered(const QString &html) const
{
    // Both sides of each comparison pass through QTextEdit::toHtml with the view's font, so tests
    // compare the resulting documents, not the exact HTML strings that produced them.
    QTextEdit reference;
    reference.setFont(driver->view->font());
    reference.setHtml(html);
    return reference.toHtml();
}

void EntryTest::entries_data()
{
    // mode is the key combo index: 0 English, 1 IPA, 2 Glassman, 3 Dari, the order
    // FormTest::comboBoxItems checks.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // 'home' is English id 2, linked only to headword 1, whose equivalents are every English word
    // linked to it, joined by ', ': house, home.
    QTest::newRow("two equivalents") << 0 << "home" << table("xɑna", "khaana", "house, home");
    // 'house' is English id 1, linked to headwords 1 and 2, so their two tables follow each other.
    QTest::newRow("English word of two headwords")
        << 0 << "house"
        << table("xɑna", "khaana", "house, home") + table("manzel", "manzel", "house");
    QTest::newRow("one equivalent") << 2 << "manzel" << table("manzel", "manzel", "house");
    QTest::newRow("no equivalents") << 2 << "tanhaa" << table("tanhɑ", "tanhaa", "");
    QTest::newRow("homographs") << 2 << "sad"
                                << table("sad", "sad", "hundred") + table("sad", "sad", "dam");
    QTest::newRow("IPA homographs")
        << 1 << "sad" << table("sad", "sad", "hundred") + table("sad", "sad", "dam");
    // English ids 5 and 6 share the text 'spring' and both link to headword 7: one table, with the
    // word listed once per link.
    QTest::newRow("one headword through two rows of one text")
        << 0 << "spring" << table("bahɑr", "bahaar", "spring, spring");
    // The duplicate lr row (7, 8) lists 'two' twice.
    QTest::newRow("link stored twice") << 2 << "du" << table("du", "du", "two, two");
    // The IPA value '50%1 %2' and the stored markup reach the view untouched: no %1 substitution
    // and no escaping.
    QTest::newRow("placeholders and markup stay as they are")
        << 1 << "50%1 %2" << table("50%1 %2", "<b>bold</b>", "a %1 <i>mark</i>");
    QTest::newRow("Dari") << 3 << "خانه" << table("xɑna", "khaana", "house, home");
    // An empty expectation renders as an empty document, so a miss clears the view; 'khaan' is
    // only a prefix of 'khaana', so a prefix alone finds no entry.
    QTest::newRow("nothing found") << 2 << "khaan" << QString();
    // The Glassman key searches only the glassman column, so an English word finds nothing.
    QTest::newRow("English text in the Glassman key") << 2 << "house" << QString();
}

void EntryTest::entries()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // The log is set up before the search so that any warning the search raises can be counted.
    MessageLog log;
    driver->comboBox->setCurrentIndex(mode);
    show(text);
    QCOMPARE(driver->view->toHtml(), rendered(expected));
    QVERIFY(log.warnings().isEmpty());
}

void EntryTest::pickingFromTheList()
{
    // In the English key 'ho' lists 'home' and 'house'; picking index 1 shows the entry of
    // 'house'.
    driver->type(QStringLiteral("ho"));
    QCOMPARE(driver->items(), QStringList({"home", "house"}));
    driver->pick(1);
    QCOMPARE(driver->list->currentItem()->text(), QStringLiteral("house"));
    QCOMPARE(driver->view->toHtml(),
             rendered(table("xɑna", "khaana", "house, home") + table("manzel", "manzel", "house")));

    // A new search clears the list, and with it the entry.
    driver->type(QStringLiteral("hom"));
    QCOMPARE(driver->list->currentItem(), nullptr);
    QVERIFY(driver->view->toPlainText().isEmpty());
}

void EntryTest::viewStates()
{
    // The view starts with the form's welcome document.
    QVERIFY(driver->view->toPlainText().startsWith(QLatin1String("Welcome")));
    show(QStringLiteral("home"));
    QVERIFY(driver->view->toPlainText().contains(QLatin1String("khaana")));

    // An empty text needs no database: it must not even reach it.
    QVERIFY(createDatabase(dir->databasePath(), {"drop table dari"}));
    MessageLog log;
    show(QString());
    // The view ends up with an empty document, not the welcome text, and no warning is raised.
    QCOMPARE(driver->view->toHtml(), rendered(QStringLiteral("<html></html>")));
    QVERIFY(log.warnings().isEmpty());
}

void EntryTest::entryStatementFails_data()
{
    // statement is the text the window's warning ends with; the English key joins english, lr and
    // dari, while the other keys read a single dari column.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("statement");

    // Qt's SQLite driver reports a positional placeholder under the name it
    // bound it by.
    QTest::newRow("English")
        << 0 << "home"
        << "select distinct glassman,ipa,persian,dari.did from dari,english,lr where "
           "english.english=:a and english.eid=lr.eid and lr.did=dari.did;";
    QTest::newRow("IPA") << 1 << "xɑna"
                         << "select distinct glassman,ipa,persian,did from dari where "
                            "ipa=:string;";
    QTest::newRow("Glassman") << 2 << "khaana"
                              << "select distinct glassman,ipa,persian,did from dari where "
                                 "glassman=:string;";
    QTest::newRow("Dari") << 3 << "خانه"
                          << "select distinct glassman,ipa,persian,did from dari where "
                             "persian=:string;";
}

void EntryTest::entryStatementFails()
{
    QFETCH(int, mode);
    QFETCH(QString, found);
    QFETCH(QString, statement);

    // A first search in the key proves its query works before the tables are dropped.
    driver->comboBox->setCurrentIndex(mode);
    show(found);
    QVERIFY(!driver->view->toPlainText().isEmpty());

    // Dropping dic and dari makes the next entry query fail.
    QVERIFY(createDatabase(dir->databasePath(), {"drop view dic", "drop table dari"}));
    MessageLog log;
    show(QStringLiteral("sad"));
    QVERIFY(driver->view->toPlainText().isEmpty());
    const QList<MessageLog::Entry> warnings = log.warnings();
    QCOMPARE(warnings.size(), 1);
    const MessageLog::Entry warning = warnings.first();
    QCOMPARE(warning.function, QStringLiteral("void Window::updateDefinition(const QString&)"));
    QVERIFY(warning.file.endsWith(QLatin1String("window.cpp")));
    QCOMPARE(warning.category, QStringLiteral("default"));
    QVERIFY2(warning.message.startsWith(QLatin1String("QSqlError(")), qPrintable(warning.message));
    // The warning ends with the searched text, the mode and the statement; for mode 2 that is '
    // "sad" 2 "select distinct ... glassman=:string;"'.
    const QString items = QStringLiteral(" \"sad\" %1 \"%2\"").arg(mode).arg(statement);
    QVERIFY2(warning.message.endsWith(items), qPrintable(warning.message));
}

void EntryTest::equivalentsStatementFails()
{
    // Without lr, the headword query in the Glassman key still works; only the equivalents lookup
    // fails, once per headword.
    QVERIFY(createDatabase(dir->databasePath(), {"drop table lr"}));
    MessageLog log;
    driver->comboBox->setCurrentIndex(2);
    show(QStringLiteral("sad"));

    // Both 'sad' headwords still show, each with an empty English row, and each failed lookup
    // leaves one warning.
    QCOMPARE(driver->view->toHtml(), rendered(table("sad", "sad", "") + table("sad", "sad", "")));
    const QList<MessageLog::Entry> warnings = log.warnings();
    QCOMPARE(warnings.size(), 2);
    for (const MessageLog::Entry &warning : warnings) {
        QCOMPARE(warning.function, QStringLiteral("void Window::updateDefinition(const QString&)"));
        QVERIFY(warning.message.startsWith(QLatin1String("QSqlError(")));
        QVERIFY2(warning.message.endsWith(QLatin1Char(')')), qPrintable(warning.message));
    }
}

void EntryTest::versionBox_data()
{
    // Each version row becomes '<b>Version v</b><br/>note<p>', with a NULL field printing as
    // nothing; no rows or no table gives an empty text.
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QString>("text");

    QTest::newRow("one row")
        << QStringList{"insert into version values ('1.0', 'First <i>sample</i>')"}
        << "<b>Version 1.0</b><br/>First <i>sample</i><p>";
    QTest::newRow("two rows")
        << QStringList{"insert into version values ('1.0', 'One'), ('1.1', 'Two')"}
        << "<b>Version 1.0</b><br/>One<p><b>Version 1.1</b><br/>Two<p>";
    QTest::newRow("empty table") << QStringList() << "";
    QTest::newRow("missing table") << QStringList{"drop table version"} << "";
    QTest::newRow("NULL version") << QStringList{"insert into version values (NULL, 'Note')"}
                                  << "<b>Version </b><br/>Note<p>";
    QTest::newRow("NULL note") << QStringList{"insert into version values ('2', NULL)"}
                               << "<b>Version 2</b><br/><p>";
}

void EntryTest::versionBox()
{
    QFETCH(QStringList, statements);
    QFETCH(QString, text);

    if (!statements.isEmpty())
        QVERIFY(createDatabase(dir->databasePath(), statements));
    // Records each message box the button opens, with its title, text, parent, icon and buttons.
    MessageBoxAnswerer answerer;
    MessageLog log;
    window->findChild<QPushButton *>("versionButton")->click();

    // Exactly one box opens, even when the version table is empty or missing.
    QCOMPARE(answerer.boxes.size(), 1);
    const MessageBoxAnswerer::Box box = answerer.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Version Information"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.parent, window);
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(log.warnings().isEmpty());
}

QTEST_MAIN(EntryTest)
#include "tst_entry.moc"
