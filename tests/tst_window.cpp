// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QIntValidator>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaMethod>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTextEdit>
#include <QtTest>

namespace {

// Statements that createDatabase runs to build a minimal dictionary. Only the english table holds
// rows, and both words begin with "ab", so a search for "ab" can list one or two items depending
// on the limit.
const QStringList dictionary = {
    "create table english (eid integer, english text)",
    "insert into english values (1, 'abbey'), (2, 'able')",
    "create table dari (did integer, glassman text, ipa text, persian text)",
    "create table lr (eid integer, did integer)",
    "create table version (version text, note text)",
};

// Looks up a widget by type and object name, for widgets that WindowDriver does not hold, such as
// versionButton. findChild yields null when nothing matches.
template <typename T> T *child(const Window &window, const char *name)
{
    return window.findChild<T *>(QLatin1String(name));
}

} // namespace

// Each test builds its own Window over a fresh directory. cleanup removes the default connection,
// because the window leaves that connection registered even after it is destroyed.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void normalStart();
    void validator_data();
    void validator();
    void focusOnSearchField();
    void metaObject();
    void checkBoxEnablesNumberEdit();
    void programmaticTextRunsNoSearch();
    void openFailure();
    void emptyDirectoryGivesEmptyDatabase();
    void destructorClosesDatabase();
};

void WindowTest::cleanup()
{
    removeDefaultConnection();
}

// The MessageLog is created before the window so that any warning raised while the window is
// constructed is caught by it.
void WindowTest::normalStart()
{
    WorkingDirectory dir;
    QVERIFY(createDatabase(dir.databasePath(), dictionary));
    MessageLog log;
    Window window;
    const WindowDriver driver(&window);

    QVERIFY(!window.hasStartupFailed());
    QCOMPARE(driver.numberEdit->text(), QStringLiteral("25"));
    QCOMPARE(driver.list->count(), 0);
    QVERIFY(driver.view->toPlainText().startsWith("Welcome"));
    QVERIFY(QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false).isOpen());
    // Exactly one connection exists, so the window opened nothing beyond the default connection,
    // and it names the file relatively as orvantis2.db.
    QCOMPARE(QSqlDatabase::connectionNames(),
             QStringList{QLatin1String(QSqlDatabase::defaultConnection)});
    QCOMPARE(QSqlDatabase::database().databaseName(), QStringLiteral("orvantis2.db"));
    QVERIFY(log.warnings().isEmpty());
}

// The cases probe each side of the 1..100000 range. A value above the top and a minus sign (the
// bottom is positive) are Invalid. Empty input and 0 are only Intermediate, so the field can pass
// through them while the user edits.
void WindowTest::validator_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");

    QTest::newRow("too large") << "1000000" << int(QValidator::Invalid);
    QTest::newRow("negative") << "-1" << int(QValidator::Invalid);
    QTest::newRow("letter") << "a" << int(QValidator::Invalid);
    QTest::newRow("empty") << "" << int(QValidator::Intermediate);
    QTest::newRow("zero") << "0" << int(QValidator::Intermediate);
    QTest::newRow("lowest") << "1" << int(QValidator::Acceptable);
    QTest::newRow("highest") << "100000" << int(QValidator::Acceptable);
}

void WindowTest::validator()
{
    QFETCH(QString, input);
    QFETCH(int, state);

    WorkingDirectory dir;
    QVERIFY(createDatabase(dir.databasePath(), dictionary));
    Window window;
    const WindowDriver driver(&window);
    // The validator is parented to the window, so the window owns it and deletes it along with
    // itself.
    auto *validator = qobject_cast<const QIntValidator *>(driver.numberEdit->validator());
    QVERIFY(validator);
    QCOMPARE(validator->parent(), &window);
    QCOMPARE(validator->bottom(), 1);
    QCOMPARE(validator->top(), 100000);
    // validate takes the text and the cursor position by reference, so both must be lvalues.
    int position = 0;
    QCOMPARE(int(validator->validate(input, position)), state);
}

// The search field already has focus right after construction, before the window is shown, and it
// keeps focus once the window becomes active.
void WindowTest::focusOnSearchField()
{
    WorkingDirectory dir;
    QVERIFY(createDatabase(dir.databasePath(), dictionary));
    Window window;
    const WindowDriver driver(&window);
    auto *searchEdit = driver.searchEdit;
    QCOMPARE(window.focusWidget(), searchEdit);

    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), searchEdit);
}

// Counts equal to their offsets mean that Window adds no properties, enums or class infos of its
// own beyond QMainWindow. Its only own methods are these four private void slots, in this order.
void WindowTest::metaObject()
{
    const QMetaObject &meta = Window::staticMetaObject;
    QCOMPARE(meta.className(), "Window");
    QCOMPARE(meta.superClass(), &QMainWindow::staticMetaObject);
    QCOMPARE(meta.propertyCount(), meta.propertyOffset());
    QCOMPARE(meta.enumeratorCount(), meta.enumeratorOffset());
    QCOMPARE(meta.classInfoCount(), meta.classInfoOffset());
    QCOMPARE(meta.constructorCount(), 0);

    const QList<QByteArray> expected = {"searchByChanged()", "updateDefinition(QString)",
                                        "updateSuggestions()", "versionInformation()"};
    QCOMPARE(meta.methodCount() - meta.methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        QCOMPARE(method.methodSignature(), expected.at(i));
        QCOMPARE(method.methodType(), QMetaMethod::Slot);
        QCOMPARE(method.access(), QMetaMethod::Private);
        QCOMPARE(method.returnType(), int(QMetaType::Void));
    }
    // The slot updateDefinition has one parameter, and that parameter is named str.
    QCOMPARE(meta.method(meta.methodOffset() + 1).parameterNames(), QList<QByteArray>{"str"});
}

// The window must be exposed before mouse clicks can reach the check box.
void WindowTest::checkBoxEnablesNumberEdit()
{
    WorkingDirectory dir;
    QVERIFY(createDatabase(dir.databasePath(), dictionary));
    Window window;
    const WindowDriver driver(&window);
    auto *checkBox = driver.substringCheckBox;
    auto *numberEdit = driver.numberEdit;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(numberEdit->isEnabled());

    numberEdit->setText(QStringLiteral("7"));
    // The first click checks the box, so the box starts unchecked while the edit is enabled. Only
    // unchecking disables the edit, and disabling it keeps the typed "7".
    QTest::mouseClick(checkBox, Qt::LeftButton);
    QVERIFY(checkBox->isChecked());
    QVERIFY(numberEdit->isEnabled());
    QTest::mouseClick(checkBox, Qt::LeftButton);
    QVERIFY(!checkBox->isChecked());
    QVERIFY(!numberEdit->isEnabled());
    QCOMPARE(numberEdit->text(), QStringLiteral("7"));
    QTest::mouseClick(checkBox, Qt::LeftButton);
    QVERIFY(numberEdit->isEnabled());
}

// setText does not emit textEdited, while key clicks do. The list therefore stays empty until the
// user types.
void WindowTest::programmaticTextRunsNoSearch()
{
    WorkingDirectory dir;
    QVERIFY(createDatabase(dir.databasePath(), dictionary));
    Window window;
    const WindowDriver driver(&window);
    auto *searchEdit = driver.searchEdit;
    auto *numberEdit = driver.numberEdit;
    auto *list = driver.list;

    searchEdit->setText(QStringLiteral("ab"));
    numberEdit->setText(QStringLiteral("1"));
    QCOMPARE(list->count(), 0);

    // The same texts typed by the user do search.
    searchEdit->clear();
    // The limit is still 1 from the programmatic setText, so typing "ab" lists only one of the two
    // matching words.
    QTest::keyClicks(searchEdit, QStringLiteral("ab"));
    QCOMPARE(list->count(), 1);
    // Clearing the field in code runs no search, so the one item stays until "2" is typed and both
    // words are listed.
    numberEdit->clear();
    QTest::keyClicks(numberEdit, QStringLiteral("2"));
    QCOMPARE(list->count(), 2);
}

// A directory that takes the database file's name makes the open fail. MessageBoxAnswerer records
// each box shown, and exactly one is expected here.
void WindowTest::openFailure()
{
    WorkingDirectory dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("orvantis2.db")));
    MessageBoxAnswerer answerer;
    Window window;
    const WindowDriver driver(&window);

    QVERIFY(window.hasStartupFailed());
    QCOMPARE(answerer.boxes.size(), 1);
    const MessageBoxAnswerer::Box box = answerer.boxes.first();
    QCOMPARE(box.title, QStringLiteral("Error Message"));
    QCOMPARE(box.parent, &window);
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // After the failure the connection remains registered but closed, and it keeps the driver's
    // error text, which the message quotes word for word.
    const QSqlDatabase db =
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    QVERIFY(db.isValid());
    QVERIFY(!db.isOpen());
    QCOMPARE(db.lastError().databaseText(), QStringLiteral("unable to open database file"));
    QCOMPARE(box.text, QStringLiteral("There was a problem in opening the database. The program "
                                      "said: unable to open database file It is unlikely that "
                                      "you will solve this on your own. Rather you had better "
                                      "contact the developer."));

    // Nothing was set up beyond the form.
    auto *numberEdit = driver.numberEdit;
    QVERIFY(!numberEdit->validator());
    QVERIFY(!window.focusWidget());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Two clicks return the box to its starting state. The edit stays enabled, unlike after a
    // normal start, where unchecking disables it.
    QTest::mouseClick(driver.substringCheckBox, Qt::LeftButton);
    QTest::mouseClick(driver.substringCheckBox, Qt::LeftButton);
    QVERIFY(numberEdit->isEnabled());
    // A message box is modal: one that the click opened would have been
    // answered before the click returned, or by the events it left queued.
    QTest::mouseClick(child<QPushButton>(window, "versionButton"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(answerer.boxes.size(), 1);
    // Neither typing nor changing the search key lists anything, because no query runs after a
    // failed start.
    QComboBox *comboBox = driver.comboBox;
    driver.searchEdit->setFocus();
    QTest::keyClicks(driver.searchEdit, QStringLiteral("ab"));
    comboBox->setCurrentIndex(1);
    QCOMPARE(driver.list->count(), 0);
}

// With no file present, the window creates an empty one and counts the start as a success with no
// box. The inner scope destroys the window before the file is examined.
void WindowTest::emptyDirectoryGivesEmptyDatabase()
{
    WorkingDirectory dir;
    {
        MessageBoxAnswerer answerer;
        Window window;
        QVERIFY(!window.hasStartupFailed());
        QVERIFY(answerer.boxes.isEmpty());
    }
    const QFileInfo file(dir.databasePath());
    QVERIFY(file.exists());
    QCOMPARE(file.size(), 0);
}

// The destructor closes the database but leaves the connection valid and registered, which is why
// cleanup has to remove it.
void WindowTest::destructorClosesDatabase()
{
    WorkingDirectory dir;
    QVERIFY(createDatabase(dir.databasePath(), dictionary));
    {
        Window window;
    }
    const QSqlDatabase db =
        QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false);
    QVERIFY(db.isValid());
    QVERIFY(!db.isOpen());
}

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
