// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QtTest>

namespace {

// Builds one insert of single-column rows, doubling each single quote so "it's" becomes ('it''s').
// The loop copies each value, so the caller's list is unchanged.
QString insert(const QString &table, const QStringList &values)
{
    QStringList rows;
    for (QString value : values)
        rows << QStringLiteral("('%1')").arg(value.replace(QLatin1Char('\''), "''"));
    return QStringLiteral("insert into %1 values %2").arg(table, rows.join(QLatin1Char(',')));
}

// Appends i zero-padded to width digits: numbered("zz", 30, 2) gives zz00 to zz29, and
// numbered("qq", 10, 1) gives qq0 to qq9. The padding keeps text order equal to number order.
QStringList numbered(const QString &stem, int count, int width)
{
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << stem + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    return values;
}

// English values, one per row; "able" and "cabin" stand on two rows each.
QStringList englishValues()
{
    // Case variants, SQL wildcards, a leading space, characters beyond the BMP, and code points on
    // either side of the surrogates. The "aqq" values hold "qq" only after their first character.
    return QStringList{"abbey",
                       "Abbey",
                       "abab",
                       "able",
                       "able",
                       "cabin",
                       "cabin",
                       "CABIN",
                       "it's",
                       "50%",
                       "50% off",
                       "500",
                       "x50",
                       "x500",
                       "a_b",
                       "axb",
                       "ya_b",
                       "yaxb",
                       " spaced",
                       QString::fromUcs4(U"\U0001D538"),
                       QString::fromUcs4(U"\U0001D538lpha"),
                       QString::fromUcs4(U"\U0001D538\U0001D539"),
                       QString::fromUcs4(U"\U0010FFFFa"),
                       QString::fromUcs4(U"\uD7FFx"),
                       QString::fromUcs4(U"\uE000")}
           + numbered("zz", 30, 2) + numbered("qq", 10, 1) + numbered("aqq", 20, 2);
}

// insert() writes one-column rows, so the English values pass through a staging table and are
// copied into english, which numbers its eid column itself. lr and version stay empty, so no
// suggestion here has an entry.
QStringList dictionary()
{
    return {
        "create table english (eid integer primary key, english text)",
        "create index english_english on english(english)",
        "create table english_values (english text)",
        insert("english_values", englishValues()),
        "insert into english (english) select english from english_values",
        "drop table english_values",
        "create table dari (did integer primary key, glassman text, ipa text, persian text, "
        "dari text)",
        "insert into dari (glassman, ipa, persian, dari) values "
        "('khaana', 'xɑna', 'خانه', 'خانه'), ('khaanum', 'xɑnum', 'خانم', 'خانم'), "
        "('sad', 'sad', 'صد', 'صد'), ('sad', 'sad', 'سد', 'سد'), "
        "('kitaabkhaana', 'ketɑbxɑna', 'کتابخانه', 'کتابخانه')",
        "create view dic as select persian from dari",
        "create table lr (eid integer, did integer)",
        "create table version (version text, note text)",
    };
}

} // namespace

// Unlike the navigation tests, the window is not shown unless a test shows it.
class SearchTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void suggestions_data();
    void suggestions();
    void limitWithoutWarning_data();
    void limitWithoutWarning();
    void emptyTextRunsNoQuery();
    void listIsAtTopWithNothingCurrent();
    void searchMode();
    void functionKeys_data();
    void functionKeys();
    void currentModeKeyRunsNoSearch();
    void dariFieldIsRightAligned();
    void missingTable();
    void failingSubstringKeepsPrefixItems();

private:
    WorkingDirectory *dir = nullptr;
    Window *window = nullptr;
    WindowDriver *driver = nullptr;
};

void SearchTest::init()
{
    dir = new WorkingDirectory;
    QVERIFY(createDatabase(dir->databasePath(), dictionary()));
    window = new Window;
    QVERIFY(!window->hasStartupFailed());
    driver = new WindowDriver(window);
    QVERIFY(driver->isValid());
}

void SearchTest::cleanup()
{
    delete driver;
    delete window;
    removeDefaultConnection();
    delete dir;
}

void SearchTest::suggestions_data()
{
    // mode is the chooser's index: 0 English, 1 IPA, 2 Glassman, 3 Dari, as searchMode checks.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("substring");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QStringList>("expected");

    const QStringList zz = numbered("zz", 30, 2);
    const QStringList qq = numbered("qq", 10, 1);
    const QStringList aqq = numbered("aqq", 20, 2);
    const auto ucs4 = [](const char32_t *text) { return QString::fromUcs4(text); };

    // "zz" has 30 prefix matches; the first 25 fill the limit, and no substring matches follow.
    QTest::newRow("limit cuts the prefix block, substring skipped")
        << 0 << "zz" << true << "25" << QStringList(zz.mid(0, 25));
    // "qq" has 10 prefix matches, and 15 of the 20 "aqq" substring matches fill the list to 25.
    QTest::newRow("substring fills what the prefix block leaves")
        << 0 << "qq" << true << "25" << QStringList(qq + aqq.mid(0, 15));
    // A single character gives prefix items only, though every "aqq" value holds "q" too.
    QTest::newRow("one character lists prefix items only") << 0 << "q" << true << "25" << qq;
    // "Abbey" is left out by its case, and "able" is listed twice for its two rows.
    QTest::newRow("prefix is case-sensitive, not distinct")
        << 0 << "ab" << false << "25" << QStringList{"abab", "abbey", "able", "able"};
    // The substring block lists values holding "ab" after their first character, ignoring ASCII
    // case, each distinct value once. "abab" repeats for its later "ab", while abbey and Abbey
    // match only at the start.
    QTest::newRow("substring ignores ASCII case, is distinct")
        << 0 << "ab" << true << "25"
        << QStringList{"abab", "abbey", "able", "able", "CABIN", "abab", "cabin"};
    QTest::newRow("two rows, two prefix items")
        << 0 << "ca" << false << "25" << QStringList{"cabin", "cabin"};
    QTest::newRow("apostrophe") << 0 << "it's" << true << "25" << QStringList{"it's"};
    QTest::newRow("percent is literal in the prefix part")
        << 0 << "50%" << false << "25" << QStringList{"50%", "50% off"};
    // "50%" becomes a wildcard pattern: x50 and x500 match, while 500 holds "50" only at its
    // start.
    QTest::newRow("percent is a wildcard in the substring part")
        << 0 << "50%" << true << "25" << QStringList{"50%", "50% off", "x50", "x500"};
    QTest::newRow("underscore is literal in the prefix part")
        << 0 << "a_b" << false << "25" << QStringList{"a_b"};
    // "axb" is left out although "_" matches x, since its match starts at the first character.
    QTest::newRow("underscore is a wildcard in the substring part")
        << 0 << "a_b" << true << "25" << QStringList{"a_b", "ya_b", "yaxb"};
    QTest::newRow("blank text is searched as it stands")
        << 0 << " " << false << "25" << QStringList{" spaced"};
    QTest::newRow("whole value") << 0 << "abbey" << false << "25" << QStringList{"abbey"};
    QTest::newRow("value shorter than the text") << 0 << "abbeys" << true << "25" << QStringList();
    QTest::newRow("astral character")
        << 0 << ucs4(U"\U0001D538") << false << "25"
        << QStringList{ucs4(U"\U0001D538"), ucs4(U"\U0001D538lpha"), ucs4(U"\U0001D538\U0001D539")};
    QTest::newRow("astral character then a letter")
        << 0 << ucs4(U"\U0001D538l") << false << "25" << QStringList{ucs4(U"\U0001D538lpha")};
    QTest::newRow("last code point of Unicode")
        << 0 << ucs4(U"\U0010FFFF") << false << "25" << QStringList{ucs4(U"\U0010FFFFa")};
    // A prefix just below the surrogate range still finds its one value and not the U+E000 value.
    QTest::newRow("code point before the surrogates")
        << 0 << ucs4(U"\uD7FF") << false << "25" << QStringList{ucs4(U"\uD7FFx")};
    QTest::newRow("limit of one") << 0 << "ab" << true << "1" << QStringList{"abab"};
    QTest::newRow("IPA") << 1 << "xɑ" << false << "25" << QStringList{"xɑna", "xɑnum"};
    QTest::newRow("IPA substring")
        << 1 << "xɑ" << true << "25" << QStringList{"xɑna", "xɑnum", "ketɑbxɑna"};
    QTest::newRow("Glassman homographs") << 2 << "sa" << false << "25" << QStringList{"sad", "sad"};
    QTest::newRow("Glassman substring")
        << 2 << "khaa" << true << "25" << QStringList{"khaana", "khaanum", "kitaabkhaana"};
    QTest::newRow("Dari") << 3 << "خان" << false << "25" << QStringList{"خانم", "خانه"};
    QTest::newRow("Dari substring")
        << 3 << "خانه" << true << "25" << QStringList{"خانه", "کتابخانه"};
}

void SearchTest::suggestions()
{
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(bool, substring);
    QFETCH(QString, limit);
    QFETCH(QStringList, expected);

    // Any warning logged during the search fails the row.
    MessageLog log;
    driver->comboBox->setCurrentIndex(mode);
    driver->substringCheckBox->setChecked(substring);
    driver->numberEdit->setText(limit);
    driver->type(text);
    QCOMPARE(driver->items(), expected);
    QVERIFY(log.warnings().isEmpty());
}

void SearchTest::limitWithoutWarning_data()
{
    QTest::addColumn<QString>("limit");
    QTest::newRow("empty") << "";
    QTest::newRow("zero") << "0";
}

void SearchTest::limitWithoutWarning()
{
    QFETCH(QString, limit);
    MessageLog log;
    driver->substringCheckBox->setChecked(true);
    driver->type(QStringLiteral("ab"));
    QVERIFY(driver->list->count() > 0);

    // An empty or zero limit empties the list without a warning.
    driver->setLimit(limit);
    QCOMPARE(driver->list->count(), 0);
    QVERIFY(log.warnings().isEmpty());
}

void SearchTest::emptyTextRunsNoQuery()
{
    driver->type(QStringLiteral("ab"));
    QVERIFY(driver->list->count() > 0);
    // A query on a dropped table would warn; an empty text must not get that far.
    QVERIFY(createDatabase(dir->databasePath(), {"drop table english"}));
    MessageLog log;
    driver->type(QString());
    QCOMPARE(driver->list->count(), 0);
    // A change of key with empty text also runs no query.
    driver->comboBox->setCurrentIndex(1);
    QCOMPARE(driver->list->count(), 0);
    QVERIFY(log.warnings().isEmpty());
}

void SearchTest::listIsAtTopWithNothingCurrent()
{
    // A small window so that 25 items overflow the list and it can scroll.
    window->resize(400, 200);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    driver->substringCheckBox->setChecked(true);
    driver->type(QStringLiteral("qq"));
    QCOMPARE(driver->list->count(), 25);
    QScrollBar *scrollBar = driver->list->verticalScrollBar();
    // The scroll range is set only once the list is laid out, so the check is retried until then.
    QTRY_VERIFY(scrollBar->maximum() > 0);
    driver->pick(20);
    scrollBar->setValue(scrollBar->maximum());

    // A new search must scroll back to the top and leave nothing current or selected, even though
    // row 20 was picked and the list scrolled to the bottom.
    driver->type(QStringLiteral("aqq"));
    QCOMPARE(driver->list->count(), 20);
    QCOMPARE(scrollBar->value(), 0);
    QCOMPARE(driver->list->currentItem(), nullptr);
    QVERIFY(driver->list->selectedItems().isEmpty());
}

void SearchTest::searchMode()
{
    const QList<SearchMode> expected = {SearchMode::English, SearchMode::IPA, SearchMode::Glassman,
                                        SearchMode::Dari};
    for (int i = 0; i < expected.size(); ++i) {
        driver->comboBox->setCurrentIndex(i);
        QCOMPARE(window->searchMode(), expected.at(i));
    }
    // An item outside the four, here a lowercase "english", maps to Glassman, not English.
    driver->comboBox->addItem(QStringLiteral("english"));
    driver->comboBox->setCurrentIndex(driver->comboBox->count() - 1);
    QCOMPARE(window->searchMode(), SearchMode::Glassman);
}

void SearchTest::functionKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    // index -1 means the key changes nothing, so the chooser stays at English.
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expected");

    const QStringList english = {"abab", "abbey", "able", "able"};
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << false << 0 << english;
    QTest::newRow("F2") << int(Qt::Key_F2) << 0 << false << 1 << QStringList();
    QTest::newRow("F3") << int(Qt::Key_F3) << 0 << false << 2 << QStringList();
    QTest::newRow("F4") << int(Qt::Key_F4) << 0 << false << 3 << QStringList();
    // Modifiers and auto-repeat do not stop F1 to F4 from choosing their key.
    QTest::newRow("Shift+F3") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << false << 2
                              << QStringList();
    QTest::newRow("Ctrl+F3") << int(Qt::Key_F3) << int(Qt::ControlModifier) << false << 2
                             << QStringList();
    QTest::newRow("auto-repeated F2") << int(Qt::Key_F2) << 0 << true << 1 << QStringList();
    // Other function keys, a letter and Escape leave the key alone.
    QTest::newRow("F5") << int(Qt::Key_F5) << 0 << false << -1 << english;
    QTest::newRow("F35") << int(Qt::Key_F35) << 0 << false << -1 << english;
    QTest::newRow("A") << int(Qt::Key_A) << 0 << false << -1 << english;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << false << -1 << english;
}

void SearchTest::functionKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(int, index);
    QFETCH(QStringList, expected);

    // Start away from English so that every key has something to change.
    driver->comboBox->setCurrentIndex(key == Qt::Key_F1 ? 2 : 0);
    driver->type(QStringLiteral("ab"));

    // A key release is sent straight to the window, since the function keys act on release.
    QKeyEvent event(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), QString(),
                    autoRepeat);
    QApplication::sendEvent(window, &event);
    QCOMPARE(driver->comboBox->currentIndex(), index < 0 ? 0 : index);
    // "ab" matches nothing in IPA, Glassman or Dari, so any of those keys empties the list.
    QCOMPARE(driver->items(), expected);
    QCOMPARE(driver->searchEdit->text(), QStringLiteral("ab"));
}

void SearchTest::currentModeKeyRunsNoSearch()
{
    driver->type(QStringLiteral("ab"));
    // A search would clear the list and so drop this item.
    driver->list->addItem(QStringLiteral("marker"));
    // F1 while English is already chosen must leave the list, marker included.
    QTest::keyRelease(window, Qt::Key_F1);
    QCOMPARE(driver->items().last(), QStringLiteral("marker"));
    // F2 changes the key, and the search it runs clears the list: "ab" has no IPA match.
    QTest::keyRelease(window, Qt::Key_F2);
    QCOMPARE(driver->list->count(), 0);
}

void SearchTest::dariFieldIsRightAligned()
{
    // Typing Persian script chooses the Dari key; F1 goes back to English.
    driver->type(QStringLiteral("خان"));
    QTest::keyRelease(window, Qt::Key_F1);
    QCOMPARE(driver->searchEdit->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    // F4 sets right alignment and lists the Dari prefix matches for the text kept from before.
    QTest::keyRelease(window, Qt::Key_F4);
    QCOMPARE(driver->searchEdit->alignment(),
             Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    QCOMPARE(driver->items(), QStringList({"خانم", "خانه"}));
    QTest::keyRelease(window, Qt::Key_F2);
    QCOMPARE(driver->searchEdit->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QTest::keyRelease(window, Qt::Key_F1);
    QCOMPARE(driver->searchEdit->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(driver->searchEdit->text(), QStringLiteral("خان"));
}

void SearchTest::missingTable()
{
    // The table is dropped after the window has started, so the failure comes only from the
    // search.
    QVERIFY(createDatabase(dir->databasePath(), {"drop table english"}));
    MessageLog log;
    driver->substringCheckBox->setChecked(true);
    driver->type(QStringLiteral("ab"));
    QCOMPARE(driver->list->count(), 0);
    const QList<MessageLog::Entry> warnings = log.warnings();
    // The failed query logs one warning from updateSuggestions, with the SQL error as its text,
    // and leaves the list empty.
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings.first().function, QStringLiteral("void Window::updateSuggestions()"));
    QVERIFY(warnings.first().file.endsWith(QLatin1String("window.cpp")));
    QCOMPARE(warnings.first().category, QStringLiteral("default"));
    QVERIFY(warnings.first().message.startsWith(QLatin1String("QSqlError(")));

    // The other keys still work.
    driver->comboBox->setCurrentIndex(2);
    driver->type(QStringLiteral("sa"));
    QCOMPARE(driver->items(), QStringList({"sad", "sad"}));
    // The Glassman search adds no warning.
    QCOMPARE(log.warnings().size(), 1);
}

void SearchTest::failingSubstringKeepsPrefixItems()
{
    // Dari suggestions come from `dic`; their substring matches from the
    // column `dari`, missing here.
    QVERIFY(createDatabase(dir->databasePath(), {"drop view dic", "create table dic (persian text)",
                                                 "insert into dic values ('خانه'), ('خانم')",
                                                 "alter table dari drop column dari"}));
    MessageLog log;
    driver->comboBox->setCurrentIndex(3);
    driver->substringCheckBox->setChecked(true);
    driver->type(QStringLiteral("خان"));
    // The prefix items from dic stay listed although the substring query fails and logs one
    // warning.
    QCOMPARE(driver->items(), QStringList({"خانم", "خانه"}));
    QCOMPARE(log.warnings().size(), 1);
    QCOMPARE(log.warnings().first().function, QStringLiteral("void Window::updateSuggestions()"));
    // The list still starts at the top after the failure.
    QCOMPARE(driver->list->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(SearchTest)
#include "tst_search.moc"
