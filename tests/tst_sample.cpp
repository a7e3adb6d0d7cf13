// SPDX-License-Identifier: GPL-3.0-or-later
#include "persiansearchform.h"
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
#include <QTextEdit>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Keeps the text of each statement that SQLite starts, with its bound values.
int traceStatement(unsigned, void *statements, void *statement, void *)
{
    char *text = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(statement));
    static_cast<QStringList *>(statements)->append(QString::fromUtf8(text));
    sqlite3_free(text);
    return 0;
}

// The first step of a statement's plan that reads a table or an index whole,
// or sorts what it need not sort, or an empty string when there is none.
QString unindexedStep(const QString &statement, const QStringList &steps)
{
    // Trigram tables keep an index of their own; a scan of one with no
    // constraint after the colon would read it whole.
    static const QRegularExpression trigramSearch(
        QStringLiteral("^SCAN \\S+ VIRTUAL TABLE INDEX \\d+:\\S"));
    // A LIKE pattern that begins with a wildcard cannot search a B-tree;
    // walking the column's index reads that column and nothing more.
    static const QRegularExpression leadingWildcard(QStringLiteral("\\blike '[%_]"),
                                                    QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression subquery(QStringLiteral("^(?:CO-ROUTINE|MATERIALIZE) (\\S+)"));
    // The rows that a trigram index found come back bound as one JSON array;
    // walking it reads the statement's own value, not a table.
    static const QRegularExpression candidates(
        QStringLiteral("^SCAN json_each VIRTUAL TABLE INDEX \\d+:"));
    // Whether the file keeps a search form is read from its few columns.
    static const QRegularExpression columns(
        QStringLiteral("^SCAN pragma_table_info VIRTUAL TABLE INDEX \\d+:"));

    bool trigram = false;
    QStringList subqueries;
    for (const QString &step : steps) {
        trigram =
            trigram || trigramSearch.match(step).hasMatch() || candidates.match(step).hasMatch();
        const QRegularExpressionMatch match = subquery.match(step);
        if (match.hasMatch())
            subqueries << QStringLiteral("SCAN ") + match.captured(1);
    }
    for (const QString &step : steps) {
        if (step.contains(QLatin1String("AUTOMATIC")))
            return step;
        // The rows of a subquery come from steps of its own, checked too.
        if (step.startsWith(QLatin1String("SCAN ")) && !trigramSearch.match(step).hasMatch()
            && !candidates.match(step).hasMatch() && !columns.match(step).hasMatch()
            && !subqueries.contains(step)
            && !(step.contains(QLatin1String(" USING COVERING INDEX "))
                 && leadingWildcard.match(statement).hasMatch()))
            return step;
        // Only what a trigram index found is worth sorting; other suggestions
        // come in the order of the column's index.
        if (step.startsWith(QLatin1String("USE TEMP B-TREE FOR "))
            && step != QLatin1String("USE TEMP B-TREE FOR DISTINCT") && !trigram)
            return step;
    }
    return QString();
}

} // namespace

// The sample dictionary that the build makes: its lookups use the indexes,
// and it holds the cases that the program has to show well.
class SampleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowStatementsUseIndexes_data();
    void windowStatementsUseIndexes();
    void contents_data();
    void contents();
    void dariSearch();

private:
    QSqlDatabase db;
};

void SampleTest::initTestCase()
{
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sample"));
    db.setDatabaseName(QStringLiteral(SAMPLE_DATABASE));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    QVERIFY(db.open());
}

void SampleTest::cleanupTestCase()
{
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("sample"));
}

void SampleTest::windowStatementsUseIndexes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("substring");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");

    QTest::newRow("English") << int(SearchMode::English) << false << "hous" << true;
    QTest::newRow("English, substring") << int(SearchMode::English) << true << "ous" << true;
    QTest::newRow("IPA, substring") << int(SearchMode::IPA) << true << "xɑn" << true;
    QTest::newRow("Glassman, substring") << int(SearchMode::Glassman) << true << "khaa" << true;
    QTest::newRow("Dari, substring") << int(SearchMode::Dari) << true << "خان" << true;
    // A prefix with no upper end.
    QTest::newRow("English, last character")
        << int(SearchMode::English) << false << QString::fromUcs4(U"\U0010FFFF") << false;
}

// Checks the statements that the window really runs, as SQLite's trace on
// its connection reports them, with the values bound to them inlined. SQLite
// plans a statement anew for a bound value where the value could change the
// plan, so the plan of the inlined text is the plan that ran.
void SampleTest::windowStatementsUseIndexes()
{
    QFETCH(int, mode);
    QFETCH(bool, substring);
    QFETCH(QString, text);
    QFETCH(bool, found);

    WorkingDirectory dir;
    QVERIFY(QFile::copy(QStringLiteral(SAMPLE_DATABASE), dir.databasePath()));
    QStringList statements;
    {
        Window window;
        sqlite3 *handle = defaultConnectionHandle();
        QVERIFY(handle);
        QCOMPARE(sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traceStatement, &statements),
                 SQLITE_OK);

        WindowDriver driver(&window);
        driver.comboBox->setCurrentIndex(mode);
        driver.substringCheckBox->setChecked(substring);
        for (const uint c : text.toUcs4())
            QTest::sendKeyEvent(QTest::Press, driver.searchEdit, Qt::Key_unknown,
                                QString::fromUcs4(&c, 1), Qt::NoModifier);
        QCOMPARE(driver.searchEdit->text(), text);
        const int count = driver.items().size();
        for (int i = 0; i < count; ++i)
            driver.pick(i);
        QCOMPARE(count > 0, found);
    }
    removeDefaultConnection();
    QVERIFY2(statements.size() >= text.toUcs4().size(), qPrintable(statements.join('\n')));

    for (const QString &statement : qAsConst(statements)) {
        // The trigram index reads its own small tables with statements of
        // its own, which the trace reports too. They name the schema as
        // 'main'., which the window's statements never do.
        if (statement.contains(QLatin1String("'main'.")))
            continue;
        // So does a pragma's table, as a comment of the pragma it runs.
        if (statement.startsWith(QLatin1String("-- PRAGMA ")))
            continue;
        QSqlQuery query(db);
        QVERIFY2(query.exec(QStringLiteral("explain query plan ") + statement),
                 qPrintable(statement + QLatin1Char('\n') + query.lastError().text()));
        QStringList steps;
        while (query.next())
            steps << query.value(3).toString();
        const QString plan = statement + QLatin1String("\n  ") + steps.join(QLatin1String("\n  "));
        QVERIFY2(!steps.isEmpty(), qPrintable(plan));

        const QString step = unindexedStep(statement, steps);
        QVERIFY2(step.isEmpty(), qPrintable(QStringLiteral("%1 in\n%2").arg(step, plan)));
    }
}

void SampleTest::contents_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("atLeast");

    QTest::newRow("headwords") << "select count(*) from dari" << 400;
    QTest::newRow("Glassman homographs")
        << "select count(*) from (select glassman from dari group by glassman "
           "having count(*) > 1)"
        << 2;
    QTest::newRow("IPA homographs")
        << "select count(*) from (select ipa from dari group by ipa having count(*) > 1)" << 1;
    QTest::newRow("English words of several headwords")
        << "select count(*) from (select eid from lr group by eid having count(*) > 1)" << 1;
    QTest::newRow("headwords with one equivalent")
        << "select count(*) from (select did from lr group by did having count(*) = 1)" << 1;
    QTest::newRow("headwords with several equivalents")
        << "select count(*) from (select did from lr group by did having count(*) > 1)" << 1;
    // The builder stores each English text once, whatever sense markers it had.
    QTest::newRow("each English text on one row")
        << "select count(*) = 0 from (select english from english group by english "
           "having count(*) > 1)"
        << 1;
    QTest::newRow("apostrophe") << "select count(*) from english where english like '%''%'" << 1;
    QTest::newRow("version") << "select count(*) from version where version <> '' and note <> ''"
                             << 1;
    // Every Dari suggestion leads to its entry.
    QTest::newRow("script forms agree")
        << "select count(*) = (select count(*) from dari) from dari where dari = persian" << 1;
    QTest::newRow("Dari suggestions have entries")
        << "select count(*) = 0 from dic where persian not in (select persian from dari)" << 1;
    QTest::newRow("every headword has an equivalent")
        << "select count(*) = 0 from dari where did not in (select did from lr)" << 1;
}

void SampleTest::contents()
{
    QFETCH(QString, statement);
    QFETCH(int, atLeast);

    QSqlQuery query(db);
    QVERIFY(query.exec(statement));
    QVERIFY(query.next());
    QVERIFY2(query.value(0).toInt() >= atLeast, qPrintable(query.value(0).toString()));
}

void SampleTest::dariSearch()
{
    WorkingDirectory dir;
    QVERIFY(QFile::copy(QStringLiteral(SAMPLE_DATABASE), dir.databasePath()));
    MessageLog log;
    {
        Window window;
        WindowDriver driver(&window);
        QLineEdit *searchEdit = driver.searchEdit;
        driver.substringCheckBox->setChecked(true);
        QTest::keyRelease(&window, Qt::Key_F4);
        QCOMPARE(searchEdit->alignment(), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);

        const QString word = QStringLiteral("خانه");
        for (const QChar c : word)
            QTest::sendKeyEvent(QTest::Press, searchEdit, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        QCOMPARE(searchEdit->text(), word);

        // The word and the words that begin with it, then the words that
        // hold it further in: kitchen, library, hospital...
        const QStringList items = driver.items();
        QVERIFY(items.size() >= 4);
        QCOMPARE(items.first(), word);
        int i = 1;
        while (i < items.size() && items.at(i).startsWith(word))
            ++i;
        const QStringList further = items.mid(i);
        for (const QString &item : further)
            QVERIFY2(item.indexOf(word) > 0, qPrintable(item));
        QVERIFY(further.size() >= 3);
        // In Persian alphabetical order, which the search form gives.
        QStringList sorted = further;
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return persianSearchForm(a).toUtf8() < persianSearchForm(b).toUtf8();
        });
        QCOMPARE(further, sorted);

        for (int i = 0; i < items.size(); ++i) {
            driver.pick(i);
            QCOMPARE(driver.view->toHtml().count(QLatin1String("<table")), 1);
        }
        QTest::keyRelease(&window, Qt::Key_F1);
        QCOMPARE(searchEdit->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
        QCOMPARE(searchEdit->text(), word);
    }
    removeDefaultConnection();
    QVERIFY(log.warnings().isEmpty());
}

QTEST_MAIN(SampleTest)
#include "tst_sample.moc"
