// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTextEdit>
#include <QtTest>

// Whatever the user types or pastes reaches SQL as a value, never as part of
// a statement; the lists follow the search rules for every key.

namespace {

// This length is the most the search field keeps, as pasteIsCutToTheFieldLength checks.
const QString longLatin(32767, QLatin1Char('a'));
// This has the same number of characters as longLatin, but each takes two bytes in UTF-8, so the
// pattern it makes is about twice as long.
const QString longPersian(32767, QChar(0x062E));

// Every value is stored in every text column of both tables. The set covers SQL quoting, LIKE
// wildcards, a backslash, a right-to-left mark, a character outside the BMP and the two longest
// pastes.
QStringList values()
{
    return {"it's",
            "' or 1=1 --",
            "x'; drop table english; --",
            "50%",
            "500",
            "a_b",
            "axb",
            "back\\slash",
            QString::fromUcs4(U"\u200Fmark"),
            "mark",
            QString::fromUcs4(U"\U0001D538lpha"),
            "خانه",
            longLatin,
            longPersian};
}

// Every search key holds the same values, so every key gives the same lists.
QStringList dictionary()
{
    QStringList statements = {
        "create table dari (did integer primary key, glassman text, ipa text, persian text, "
        "dari text)",
        "create table english (eid integer primary key, english text)",
        "create table lr (eid integer, did integer)",
        "create table version (version text, note text)",
        "create view dic as select persian from dari",
    };
    // Only this setup builds SQL by text, so quotes are doubled here: it's is stored through
    // 'it''s'.
    for (QString value : values()) {
        value.replace(QLatin1Char('\''), QLatin1String("''"));
        statements << QStringLiteral("insert into english (english) values ('%1')").arg(value)
                   << QStringLiteral("insert into dari (glassman, ipa, persian, dari) values "
                                     "('%1', '%1', '%1', '%1')")
                          .arg(value);
    }
    // Both tables get their integer primary keys from the same insertion order, so eid n and did n
    // belong to the same value, and this links each pair.
    statements << "insert into lr select eid, eid from english";
    return statements;
}

} // namespace

class HostileTextTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void search_data();
    void search();
    void pasteIsCutToTheFieldLength();

private:
    WorkingDirectory *dir = nullptr;
    // The hash is taken before the window exists. cleanupTestCase compares it again to prove that
    // no search wrote to the file.
    QByteArray hash;
    Window *window = nullptr;
    WindowDriver *driver = nullptr;
};

void HostileTextTest::initTestCase()
{
    dir = new WorkingDirectory;
    QVERIFY(createDatabase(dir->databasePath(), dictionary()));
    hash = fileHash(dir->databasePath());
    window = new Window;
    QVERIFY(!window->hasStartupFailed());
    driver = new WindowDriver(window);
    QVERIFY(driver->isValid());
    // With substring search on, "k\\s" can match inside "back\\slash".
    driver->substringCheckBox->setChecked(true);
}

void HostileTextTest::cleanupTestCase()
{
    // The window and the connection are let go before the file is hashed again, and the directory
    // goes last because it holds the file.
    delete driver;
    delete window;
    removeDefaultConnection();
    QCOMPARE(fileHash(dir->databasePath()), hash);
    delete dir;
}

void HostileTextTest::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("patternTooLong");

    const auto ucs4 = [](const char32_t *text) { return QString::fromUcs4(text); };
    QStringList everything = values();
    // Sorting by UTF-8 bytes gives the order in which the full list is expected.
    std::sort(everything.begin(), everything.end(),
              [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });

    QTest::newRow("quote") << "'" << QStringList{"' or 1=1 --"} << false;
    QTest::newRow("always true") << "' or 1=1 --" << QStringList{"' or 1=1 --"} << false;
    QTest::newRow("drop table") << "x'; drop table english; --"
                                << QStringList{"x'; drop table english; --"} << false;
    QTest::newRow("double quote") << "\"" << QStringList() << false;
    QTest::newRow("percent alone") << "%" << QStringList() << false;
    // A lone % or _ gives nothing, but %% lists every value.
    QTest::newRow("two percents match anything") << "%%" << everything << false;
    QTest::newRow("underscore alone") << "_" << QStringList() << false;
    QTest::newRow("backslash is no escape") << "k\\s" << QStringList{"back\\slash"} << false;
    QTest::newRow("backslash alone") << "\\" << QStringList() << false;
    // Text holding a NUL finds nothing, even "\0ma", although "mark" contains "ma".
    QTest::newRow("NUL") << QString::fromUtf16(u"a\0b", 3) << QStringList() << false;
    QTest::newRow("NUL at the start") << QString::fromUtf16(u"\0ma", 3) << QStringList() << false;
    QTest::newRow("lone high surrogate") << ucs4(U"\xD800") << QStringList() << false;
    QTest::newRow("lone low surrogate inside")
        << QString::fromUtf16(u"x\xDC00y", 3) << QStringList() << false;
    QTest::newRow("right-to-left mark")
        << ucs4(U"\u200F") << QStringList{ucs4(U"\u200Fmark")} << false;
    // The mark is not skipped: typing it finds only the marked value, and "mark" finds both.
    QTest::newRow("behind a right-to-left mark")
        << "mark" << QStringList{"mark", ucs4(U"\u200Fmark")} << false;
    QTest::newRow("astral") << ucs4(U"\U0001D538l") << QStringList{ucs4(U"\U0001D538lpha")}
                            << false;
    // At 32767 bytes the Latin pattern stays within the limit, so no warning is expected.
    QTest::newRow("longest Latin paste") << longLatin << QStringList{longLatin} << false;
    // 65 537 bytes of pattern: more than SQLite's LIKE takes.
    QTest::newRow("longest Persian paste") << longPersian << QStringList{longPersian} << true;
}

void HostileTextTest::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QFETCH(bool, patternTooLong);

    QComboBox *comboBox = driver->comboBox;
    // Every row is repeated in each search key, and the key's name is given on failure.
    for (int mode = 0; mode < comboBox->count(); ++mode) {
        // A fresh log for each key keeps the warning count per key.
        MessageLog log;
        driver->searchIn(mode, text);

        QVERIFY2(driver->items() == expected, qPrintable(comboBox->currentText()));

        const QList<MessageLog::Entry> warnings = log.warnings();
        // Even the too-long pattern must still list its value, with exactly one warning.
        QCOMPARE(warnings.size(), patternTooLong ? 1 : 0);
        if (patternTooLong)
            QVERIFY(warnings.first().message.contains(QLatin1String("pattern too complex")));

        // Each suggestion leads to its entry; the text itself to none or one.
        for (int i = 0; i < expected.size(); ++i) {
            driver->pick(i);
            QCOMPARE(driver->view->toHtml().count(QLatin1String("<table")), 1);
        }
        // The raw text is passed by name to updateDefinition. invokeMethod returns false if no
        // such method can be called.
        QVERIFY(QMetaObject::invokeMethod(window, "updateDefinition", Q_ARG(QString, text)));
        QVERIFY(driver->view->toHtml().count(QLatin1String("<table")) <= 1);
        // Showing definitions adds no warning beyond the search's own.
        QCOMPARE(log.warnings().size(), patternTooLong ? 1 : 0);
    }
}

void HostileTextTest::pasteIsCutToTheFieldLength()
{
    QLineEdit *searchEdit = driver->searchEdit;
    driver->comboBox->setCurrentIndex(0);
    searchEdit->clear();
    searchEdit->insert(longLatin + QStringLiteral("aaaa"));
    QCOMPARE(searchEdit->text(), longLatin);
    // insert() does not emit textEdited, so the test emits it to start the search.
    emit searchEdit->textEdited(searchEdit->text());
    QCOMPARE(driver->items(), QStringList{longLatin});
}

QTEST_MAIN(HostileTextTest)
#include "tst_hostile.moc"
