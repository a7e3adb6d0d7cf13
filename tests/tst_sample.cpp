#include "testsupport.h"
#include "window.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextEdit>
#include <QtTest>

// The sample dictionary that the build makes: its lookups use the indexes,
// and it holds the cases that the program has to show well.
class SampleTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void lookupsUseIndexes_data();
    void lookupsUseIndexes();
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

void SampleTest::lookupsUseIndexes_data()
{
    QTest::addColumn<QString>("statement");

    QTest::newRow("entry, English")
        << "select distinct glassman,ipa,persian,dari.did from dari,english,lr where "
           "english.english=? and english.eid=lr.eid and lr.did=dari.did;";
    QTest::newRow("entry, IPA")
        << "select distinct glassman,ipa,persian,did from dari where ipa=:string;";
    QTest::newRow("entry, Glassman")
        << "select distinct glassman,ipa,persian,did from dari where glassman=:string;";
    QTest::newRow("entry, Dari")
        << "select distinct glassman,ipa,persian,did from dari where persian=:string;";
    QTest::newRow("equivalents")
        << "select english from english,lr where lr.eid=english.eid and lr.did=?;";
    QTest::newRow("prefix, English")
        << "select english from english where english >= ? and english < ? order by english "
           "limit ?";
    QTest::newRow("prefix, IPA")
        << "select ipa from dari where ipa >= ? and ipa < ? order by ipa limit ?";
    QTest::newRow("prefix, Glassman")
        << "select glassman from dari where glassman >= ? and glassman < ? order by glassman "
           "limit ?";
    QTest::newRow("prefix, Dari")
        << "select persian from dic where persian >= ? and persian < ? order by persian limit ?";
    QTest::newRow("prefix, open-ended")
        << "select english from english where english >= ? order by english limit ?";
}

void SampleTest::lookupsUseIndexes()
{
    QFETCH(QString, statement);

    QSqlQuery query(db);
    QVERIFY(query.prepare(QStringLiteral("explain query plan ") + statement));
    for (int i = 0; i < statement.count(QLatin1Char('?')) + statement.count(QLatin1Char(':')); ++i)
        query.bindValue(i, QStringLiteral("a"));
    QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
    QStringList steps;
    while (query.next())
        steps << query.value(3).toString();
    QVERIFY(!steps.isEmpty());
    // Every table is reached through an index, and the suggestions come in
    // the index's order; only DISTINCT may need a small temporary tree.
    const QString plan = steps.join(QLatin1String("; "));
    for (const QString &step : qAsConst(steps)) {
        if (step == QLatin1String("USE TEMP B-TREE FOR DISTINCT"))
            continue;
        QVERIFY2(step.startsWith(QLatin1String("SEARCH")) && step.contains(QLatin1String("USING")),
                 qPrintable(plan));
    }
    QVERIFY2(!plan.contains(QLatin1String("ORDER BY")), qPrintable(plan));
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
    QTest::newRow("one English text on two rows")
        << "select count(*) from (select english from english group by english "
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
        auto *searchEdit = window.findChild<QLineEdit *>("searchEdit");
        auto *list = window.findChild<QListWidget *>("listWidget");
        auto *view = window.findChild<QTextEdit *>("textEdit");
        window.findChild<QCheckBox *>("substringCheckBox")->setChecked(true);
        QTest::keyRelease(&window, Qt::Key_F4);
        QCOMPARE(searchEdit->alignment(), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);

        const QString word = QStringLiteral("خانه");
        for (const QChar c : word)
            QTest::sendKeyEvent(QTest::Press, searchEdit, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        QCOMPARE(searchEdit->text(), word);

        // The word and the words that begin with it, then the words that
        // hold it further in: kitchen, library, hospital...
        QVERIFY(list->count() >= 4);
        QCOMPARE(list->item(0)->text(), word);
        int i = 1;
        while (i < list->count() && list->item(i)->text().startsWith(word))
            ++i;
        QStringList further;
        for (; i < list->count(); ++i) {
            QVERIFY2(list->item(i)->text().indexOf(word) > 0, qPrintable(list->item(i)->text()));
            further << list->item(i)->text();
        }
        QVERIFY(further.size() >= 3);
        QStringList sorted = further;
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
        QCOMPARE(further, sorted);

        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentRow(i);
            QCOMPARE(view->toHtml().count(QLatin1String("<table")), 1);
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
