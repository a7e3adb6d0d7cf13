// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionaryschema.h"
#include "plainsuggestions.h"
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <random>

#include <sqlite3.h>

// Substring suggestions found through the trigram indexes are the ones the
// plain LIKE statement gives, on a file with the indexes and on one without.

namespace {

const int textsPerKey = 600;

// Values that the index and LIKE could tell apart: letters whose case only
// the index folds, texts at the very start of a value, wildcards, quotes.
QStringList extraValues()
{
    return {"ÄBCDE",      "äbcde",    "xäbcde",    "xÄbcde",   "XABCDE",       "xabcde",
            "İstanbul",   "istanbul", "xİstanbul", "KELVIN",   "x\u212Aelvin", "ΣΊΣΥΦΟΣ",
            "xσίσυφος",   "Straße",   "xSTRASSE",  "50% off",  "x50% off",     "a_b_c",
            "xa_b_c",     "x%y%z",    "it's",      "xit's",    "\"quoted\"",   "x\"\"\"y",
            "  spaced  ", "𝔸lpha",    "x𝔸lpha",    "ﬁne",      "xﬁne",         "aaaa",
            "aaaaaaa",    "baaa",     "xخانه",     "کتابخانه", "xɑnaxɑna"};
}

QString quoted(QString value)
{
    return QLatin1Char('\'') + value.replace(QLatin1Char('\''), QLatin1String("''"))
           + QLatin1Char('\'');
}

// The sample dictionary with the extra values in every column, and with the
// trigram indexes or without them, whatever the builder wrote.
QStringList fixture(bool withIndex)
{
    const QStringList trigram = DictionarySchema::trigramStatements();
    QStringList statements;
    const QRegularExpression table(QStringLiteral("create virtual table (\\w+)"));
    for (const QString &statement : trigram) {
        const QRegularExpressionMatch match = table.match(statement);
        if (match.hasMatch())
            statements << QStringLiteral("drop table if exists ") + match.captured(1);
    }
    // The file of an older builder or another tool, without the search form,
    // whose Dari search reads dic and dari as plain statements do.
    statements << QStringLiteral("drop index dari_searchform")
               << QStringLiteral("alter table dari drop column searchform");
    for (const QString &value : extraValues()) {
        statements << QStringLiteral("insert into english (english) values (%1)").arg(quoted(value))
                   << QStringLiteral("insert into dari (glassman, ipa, persian, dari) values "
                                     "(%1, %1, %1, %1)")
                          .arg(quoted(value));
    }
    // Many rows sharing their runs, more than a short walk reads, some
    // holding the text only at their start, where the substring part does
    // not look.
    const QString numbers = QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < 8000) ");
    statements << numbers
                      + "insert into english (english) select case i % 2 when 0 then 'trigram' "
                        "else 'x trigram' end || i from n"
               << numbers
                      + "insert into dari (glassman, ipa, persian, dari) select 'khaana' || i, "
                        "'xɑna' || i, 'خانه' || i, 'خانه' || i from n";
    // Upper-case twins of sample values, so that case decides more matches.
    statements
        << "insert into english (english) select upper(english) from english where eid % 7 = 0"
        << "insert into dari (glassman, ipa, persian, dari) select upper(glassman), "
           "upper(ipa), persian, dari from dari where did % 7 = 0";
    if (withIndex) {
        for (const QString &statement : trigram) {
            if (!statement.contains(QLatin1String("searchform")))
                statements << statement;
        }
    }
    return statements;
}

// One column of a statement's rows, read on the window's connection.
QStringList column(const QString &statement, const QVariantList &values)
{
    QSqlQuery query;
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    QStringList result;
    while (query.next())
        result << query.value(0).toString();
    return result;
}

// What each statement that the window starts does, as SQLite's trace on its
// connection reports them: the prefix part, a look-up in the trigram index,
// the test of its candidates, the walk through the first values in order or
// the plain statement. The index's statements on its own tables, which name
// the schema 'main', are left out.
int traceStep(unsigned, void *steps, void *statement, void *)
{
    const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
    if (sql.contains(QLatin1String("'main'.")))
        return 0;
    QString step = QStringLiteral("prefix");
    if (sql.contains(QLatin1String("json_each")))
        step = QStringLiteral("candidates");
    else if (sql.contains(QLatin1String(" match ")))
        step = QStringLiteral("index");
    else if (sql.contains(QLatin1String("from (select")))
        step = QStringLiteral("walk");
    else if (sql.contains(QLatin1String(" group by ")))
        step = QStringLiteral("plain");
    static_cast<QStringList *>(steps)->append(step);
    return 0;
}

// English values whose runs of three characters the index finds in more
// rows than hold the texts of the planner's table, and more rows than a
// short walk reads before it reaches those that do.
QStringList plannerFixture()
{
    const QString numbers = QStringLiteral(
        "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ");
    return DictionarySchema::statements()
           << numbers.arg(20000)
                  + "insert into english (english) select printf('a wxy xyz %05d', i) from n"
           << numbers.arg(200) + "insert into english (english) select 'c pqr qrs ' || i from n"
           << numbers.arg(300) + "insert into english (english) select 'abc def efg ' || i from n"
           << numbers.arg(200) + "insert into english (english) select 'b wxyکککک ' || i from n"
           << "insert into english (english) values ('zpqrs'), ('zwxyz'), ('xabcdefg')"
           << DictionarySchema::trigramStatements();
}

} // namespace

class TrigramTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void sameListsAsLike_data();
    void sameListsAsLike();
    void indexIsConsulted();
    void brokenUtf8MatchesAsLikeReadsIt_data();
    void brokenUtf8MatchesAsLikeReadsIt();
    void unreadableIndexIsPassedOver();
    void plannerSteps_data();
    void plannerSteps();

private:
    QStringList expected(SearchMode mode, const QString &text, int limit) const;
    QStringList texts(SearchMode mode);
    QStringList search(Window *window, SearchMode mode, const QString &text,
                       const QString &limit) const;
    bool copySample(const QString &path, bool withIndex) const;

    std::mt19937 random{1216};
};

bool TrigramTest::copySample(const QString &path, bool withIndex) const
{
    QFile::remove(path);
    return QFile::copy(QStringLiteral(SAMPLE_DATABASE), path)
           && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)
           && createDatabase(path, fixture(withIndex));
}

// What the plain statements list, with the box ticked.
QStringList TrigramTest::expected(SearchMode mode, const QString &text, int limit) const
{
    QString error;
    const QStringList list = plainSuggestions(mode, text, true, limit, &error);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    return list;
}

// Pieces of the key's values, two to eight characters long, as they stand,
// with changed case, with a letter put in that only the index folds, or with
// a wildcard put in.
QStringList TrigramTest::texts(SearchMode mode)
{
    const PlainColumn key = plainSubstringColumn(mode);
    const QStringList values = column(QStringLiteral("select %2 from %1")
                                          .arg(QLatin1String(key.table), QLatin1String(key.column)),
                                      {});
    const QStringList inserts = {"%", "_", "Ä", "ä", "İ", "\u212A", "Σ", "ς", "\"", "'"};
    std::uniform_int_distribution<int> valueAt(0, values.size() - 1);
    std::uniform_int_distribution<int> length(2, 8);
    std::uniform_int_distribution<int> variant(0, 5);
    std::uniform_int_distribution<int> insertAt(0, inserts.size() - 1);
    QStringList result;
    while (result.size() < textsPerKey) {
        const QVector<uint> codes = values.at(valueAt(random)).toUcs4();
        const int n = length(random);
        if (codes.size() < n)
            continue;
        std::uniform_int_distribution<int> startAt(0, codes.size() - n);
        QString text = QString::fromUcs4(codes.constData() + startAt(random), n);
        switch (variant(random)) {
        case 1:
            text = text.toUpper();
            break;
        case 2:
            text = text.toLower();
            break;
        case 3:
        case 4: {
            std::uniform_int_distribution<int> at(0, text.size());
            text.insert(at(random), inserts.at(insertAt(random)));
            break;
        }
        default:
            break;
        }
        result << text;
    }
    return result;
}

QStringList TrigramTest::search(Window *window, SearchMode mode, const QString &text,
                                const QString &limit) const
{
    WindowDriver driver(window);
    driver.substringCheckBox->setChecked(true);
    driver.numberEdit->setText(limit);
    driver.searchIn(int(mode), text);
    return driver.items();
}

// A test that fails inside a window's scope skips its own removal of the
// connection; the next window must still get a connection of its own.
void TrigramTest::cleanup()
{
    removeDefaultConnection();
}

void TrigramTest::sameListsAsLike_data()
{
    QTest::addColumn<bool>("withIndex");
    QTest::newRow("with the index") << true;
    QTest::newRow("without the index") << false;
}

void TrigramTest::sameListsAsLike()
{
    QFETCH(bool, withIndex);
    WorkingDirectory dir;
    QVERIFY(copySample(dir.databasePath(), withIndex));
    const QByteArray hash = fileHash(dir.databasePath());
    {
        MessageLog log;
        Window window;
        QVERIFY(!window.hasStartupFailed());
        // Small limits make common texts walk the column; large ones go
        // through the index whenever they can.
        const QStringList limits = {"1", "3", "25", "100000"};
        int compared = 0;
        for (int mode = int(SearchMode::English); mode <= int(SearchMode::Dari); ++mode) {
            const auto searchMode = SearchMode(mode);
            const QStringList all = texts(searchMode);
            for (int i = 0; i < all.size(); ++i) {
                const QString &limit = limits.at(i % limits.size());
                const QStringList shown = search(&window, searchMode, all.at(i), limit);
                const QStringList plain = expected(searchMode, all.at(i), limit.toInt());
                QVERIFY2(shown == plain,
                         qPrintable(QStringLiteral("key %1, text \"%2\", limit %3: listed {%4}, "
                                                   "LIKE gives {%5}")
                                        .arg(mode)
                                        .arg(all.at(i), limit, shown.join(QLatin1Char('|')),
                                             plain.join(QLatin1Char('|')))));
                ++compared;
            }
        }
        QCOMPARE(compared, 4 * textsPerKey);
        QVERIFY(log.warnings().isEmpty());
    }
    removeDefaultConnection();
    QCOMPARE(fileHash(dir.databasePath()), hash);
}

// A value changed behind the index's back: the index no longer offers its
// row, so only a search that goes through the index misses it.
void TrigramTest::indexIsConsulted()
{
    WorkingDirectory dir;
    QVERIFY(copySample(dir.databasePath(), true));
    QVERIFY(createDatabase(dir.databasePath(),
                           {"update english set english = 'yzqxwv' where eid = 1"}));
    {
        Window window;
        QCOMPARE(search(&window, SearchMode::English, "zqxw", "25"), QStringList());
        QCOMPARE(search(&window, SearchMode::English, "zq", "25"), QStringList{"yzqxwv"});
    }
    removeDefaultConnection();

    QVERIFY(createDatabase(dir.databasePath(), {"drop table english_trigram"}));
    {
        Window window;
        QCOMPARE(search(&window, SearchMode::English, "zqxw", "25"), QStringList{"yzqxwv"});
    }
    removeDefaultConnection();
}

void TrigramTest::brokenUtf8MatchesAsLikeReadsIt_data()
{
    sameListsAsLike_data();
}

// A value whose bytes are not UTF-8, as a file written by other tools may
// hold. LIKE and Qt both read the broken sequence as U+FFFD, so the text
// copied from the list finds the value, though its bytes are not there.
void TrigramTest::brokenUtf8MatchesAsLikeReadsIt()
{
    QFETCH(bool, withIndex);
    WorkingDirectory dir;
    QVERIFY(copySample(dir.databasePath(), withIndex));
    // 'x', a lead byte without its continuation, then خانه.
    const QString broken = QStringLiteral("cast(x'78c3d8aed8a7d986d987' as text)");
    QStringList statements = {
        QStringLiteral("insert into dari (glassman, ipa, persian, dari) values (%1, %1, %1, %1)")
            .arg(broken)};
    if (withIndex)
        statements << QStringLiteral(
            "insert into dari_dari_trigram(dari_dari_trigram) values ('rebuild')");
    QVERIFY(createDatabase(dir.databasePath(), statements));
    {
        MessageLog log;
        Window window;
        const QString shown = QStringLiteral("x\uFFFD\u062E\u0627\u0646\u0647");
        for (const QString &text : {shown.mid(1, 3), shown.mid(1), shown.mid(2)}) {
            const QStringList list = search(&window, SearchMode::Dari, text, "100000");
            QCOMPARE(list, expected(SearchMode::Dari, text, 100000));
            QVERIFY(list.contains(shown));
        }
        QVERIFY(log.warnings().isEmpty());
    }
    removeDefaultConnection();
}

// A table in the index's place that SQLite cannot search through: the plain
// statement runs, with no warning.
void TrigramTest::unreadableIndexIsPassedOver()
{
    WorkingDirectory dir;
    QVERIFY(copySample(dir.databasePath(), false));
    QVERIFY(createDatabase(dir.databasePath(), {"create table english_trigram (english text)"}));
    {
        MessageLog log;
        Window window;
        const QStringList shown = search(&window, SearchMode::English, "ous", "25");
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown, expected(SearchMode::English, "ous", 25));
        QVERIFY(log.warnings().isEmpty());
    }
    removeDefaultConnection();
}

void TrigramTest::plannerSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("warning");

    const QString index = QStringLiteral("index");
    const QString candidates = QStringLiteral("candidates");
    const QString walk = QStringLiteral("walk");
    const QString plain = QStringLiteral("plain");
    const QString prefix = QStringLiteral("prefix");

    QTest::newRow("two characters have no run") << "wx"
                                                << "25" << QStringList{prefix, plain} << QString();
    QTest::newRow("few candidates") << "pqrs"
                                    << "25" << QStringList{prefix, index, candidates} << QString();
    QTest::newRow("all runs narrow what the runs apart do not")
        << "abcdefg"
        << "1" << QStringList{prefix, index, index, candidates} << QString();
    QTest::newRow("a common text fills the list from the walk")
        << "wxy"
        << "1" << QStringList{prefix, index, walk} << QString();
    QTest::newRow("after a short walk, the candidates")
        << "pqrs"
        << "1" << QStringList{prefix, index, walk, index, candidates} << QString();
    QTest::newRow("after a short walk, too many candidates")
        << "wxyz"
        << "1" << QStringList{prefix, index, walk, index, plain} << QString();
    QTest::newRow("a long list of a common text walks the whole column")
        << "wxy"
        << "20000" << QStringList{prefix, index, plain} << QString();
    // 50 006 bytes of pattern, more than SQLite's LIKE takes: each statement
    // with LIKE fails, the plain one as it would anyway.
    const QString longPaste = QStringLiteral("wxy") + QString(25000, QChar(0x06A9));
    QTest::newRow("the candidates' test fails")
        << longPaste << "25" << QStringList{prefix, index, candidates, plain}
        << "pattern too complex";
    QTest::newRow("the walk fails")
        << longPaste << "1" << QStringList{prefix, index, index, walk, index, candidates, plain}
        << "pattern too complex";
}

// Each way through the substring part lists what the plain statement lists,
// or warns as it does.
void TrigramTest::plannerSteps()
{
    QFETCH(QString, text);
    QFETCH(QString, limit);
    QFETCH(QStringList, steps);
    QFETCH(QString, warning);

    WorkingDirectory dir;
    QVERIFY(createDatabase(dir.databasePath(), plannerFixture()));
    {
        MessageLog log;
        Window window;
        QStringList traced;
        QCOMPARE(sqlite3_trace_v2(defaultConnectionHandle(), SQLITE_TRACE_STMT, traceStep, &traced),
                 SQLITE_OK);
        const QStringList shown = search(&window, SearchMode::English, text, limit);
        QCOMPARE(sqlite3_trace_v2(defaultConnectionHandle(), 0, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(traced, steps);

        const QList<MessageLog::Entry> warnings = log.warnings();
        if (warning.isEmpty()) {
            QVERIFY(!shown.isEmpty());
            QCOMPARE(shown, expected(SearchMode::English, text, limit.toInt()));
            QVERIFY(warnings.isEmpty());
        } else {
            QCOMPARE(shown, QStringList());
            QCOMPARE(warnings.size(), 1);
            QCOMPARE(warnings.first().function, QStringLiteral("void Window::updateSuggestions()"));
            QVERIFY2(warnings.first().message.contains(warning),
                     qPrintable(warnings.first().message));
        }
    }
    removeDefaultConnection();
}

QTEST_MAIN(TrigramTest)
#include "tst_trigram.moc"
