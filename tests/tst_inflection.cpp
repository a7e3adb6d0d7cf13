// SPDX-License-Identifier: GPL-3.0-or-later
// A Dari word is found as it stands in a text: the Dari list of a dictionary
// that orvantis-build wrote leads from plurals, endings and verb forms to
// their headword, and a file whose search forms follow other rules is
// searched by its plain Dari statements.
#include "plainsuggestions.h"
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QComboBox>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace {

// Made-up headwords beside real ones, so that a typed text has several
// headwords among its dictionary forms.
const char source[] = "کتاب\tketaab\tkɪtɑb\tbook\n"
                      "کتابها\tketaabhaa\tkɪtɑbhɑ\tbooks\n"
                      "کتابهای\tketaabhaay\tkɪtɑbhɑj\tbooks of\n"
                      "کتابهایش\tketaabhaayash\tkɪtɑbhɑjaʃ\this books\n"
                      "کتابخانه\tketaabkhaana\tkɪtɑbxɑna\tlibrary\n"
                      "گفتن\tgoftan\tgʊftan\tto say\n"
                      "گفتار\tgoftaar\tgʊftɑr\tspeech\n"
                      "زن\tzan\tzan\twoman\n"
                      "زنانه\tzanaana\tzanɑna\tfemale\n"
                      "شدن\tshodan\tʃʊdan\tto become\n"
                      "شدید\tshadeed\tʃadid\tsevere\n"
                      "کرد\tkord\tkʊrd\tKurd\n"
                      "کردن\tkardan\tkardan\tto do\n"
                      "مرد\tmard\tmard\tman\n"
                      "مردن\tmordan\tmʊrdan\tto die\n"
                      "مردم\tmardom\tmardʊm\tpeople\n"
                      "آمدن\taamadan\tɑmadan\tto come\n"
                      "کار کردن\tkaar kardan\tkɑr kardan\tto work\n";

// A window on a copy of a dictionary, in the Dari search key, made in this
// order: the folder, the copy, the window that opens it.
struct DariWindow
{
    explicit DariWindow(const QString &dictionary)
        : copied(QFile::copy(dictionary, dir.databasePath()))
        , driver(&window)
    {
        driver.comboBox->setCurrentIndex(int(SearchMode::Dari));
    }

    WorkingDirectory dir;
    const bool copied;
    Window window;
    WindowDriver driver;
};

} // namespace

class InflectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void wordFormsOfTheBundledDictionary();
    void list_data();
    void list();
    void otherRules_data();
    void otherRules();

private:
    QTemporaryDir built;
};

void InflectionTest::initTestCase()
{
    QVERIFY(built.isValid());
    const QString error = buildDictionary(QStringLiteral(BUILDER_PATH), source, built.path());
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void InflectionTest::cleanup()
{
    removeDefaultConnection();
}

// Every word form of the table reaches its headword among the first three
// items of the list, and the headword, typed as it is, comes first.
void InflectionTest::wordFormsOfTheBundledDictionary()
{
    QFile table(QStringLiteral(WORD_FORMS));
    QVERIFY(table.open(QIODevice::ReadOnly));
    MessageLog log;
    DariWindow dari(QStringLiteral(SAMPLE_DATABASE));
    QVERIFY(dari.copied);
    WindowDriver &driver = dari.driver;
    int rows = 0;
    QStringList missed;
    for (const QString &line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('#')) || fields.size() != 3)
            continue;
        ++rows;
        const QString &form = fields.at(0);
        const QString &headword = fields.at(1);
        driver.type(headword);
        if (driver.items().value(0) != headword) {
            missed << QStringLiteral("the headword %1 does not come first").arg(headword);
            continue;
        }
        driver.type(form);
        const QStringList items = driver.items();
        if (!items.mid(0, 3).contains(headword))
            missed << QStringLiteral("%1 (%2): %3 not among %4")
                          .arg(form, fields.at(2), headword, items.mid(0, 3).join(' '));
    }
    QVERIFY(rows > 150);
    QVERIFY2(missed.isEmpty(),
             qPrintable(QStringLiteral("%1 of %2 rows: ").arg(missed.size()).arg(rows)
                        + missed.join(QStringLiteral("; "))));
    QVERIFY(log.warnings().isEmpty());
}

void InflectionTest::list_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a dictionary form, then the beginnings")
        << QStringLiteral(u"گفت") << QStringList{QStringLiteral(u"گفتن"), QStringLiteral(u"گفتار")};
    QTest::newRow("the plural's noun before the word it begins")
        << QStringLiteral(u"زنان") << QStringList{QStringLiteral(u"زن"), QStringLiteral(u"زنانه")};
    QTest::newRow("شد leads to شدن")
        << QStringLiteral(u"شد") << QStringList{QStringLiteral(u"شدن"), QStringLiteral(u"شدید")};
    QTest::newRow("a headword spelt as typed comes first")
        << QStringLiteral(u"کرد") << QStringList{QStringLiteral(u"کرد"), QStringLiteral(u"کردن")};
    QTest::newRow("the verb before the noun, after the headword typed")
        << QStringLiteral(u"مردم")
        << QStringList{QStringLiteral(u"مردم"), QStringLiteral(u"مردن"), QStringLiteral(u"مرد")};
    QTest::newRow("no form that is no headword")
        << QStringLiteral(u"کتاب")
        << QStringList{QStringLiteral(u"کتاب"), QStringLiteral(u"کتابخانه"),
                       QStringLiteral(u"کتابها"), QStringLiteral(u"کتابهای"),
                       QStringLiteral(u"کتابهایش")};
    QTest::newRow("at most three forms, the fewest endings first")
        << QStringLiteral(u"کتاب‌هایشان")
        << QStringList{QStringLiteral(u"کتابها"), QStringLiteral(u"کتابهای"),
                       QStringLiteral(u"کتابهایش")};
    QTest::newRow("ا for آ, and a verb's form")
        << QStringLiteral(u"امد") << QStringList{QStringLiteral(u"آمدن")};
    QTest::newRow("a compound verb, then its light verb")
        << QStringLiteral(u"کار می‌کنم")
        << QStringList{QStringLiteral(u"کار کردن"), QStringLiteral(u"کردن")};
    QTest::newRow("pasted punctuation")
        << QStringLiteral(u"«کتاب‌ها»،")
        << QStringList{QStringLiteral(u"کتابها"), QStringLiteral(u"کتاب"),
                       QStringLiteral(u"کتابهای"), QStringLiteral(u"کتابهایش")};
    QTest::newRow("nothing for punctuation alone") << QStringLiteral(u"؟") << QStringList();
}

// The whole list at the starting limit, which the plain statements give too.
void InflectionTest::list()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);

    MessageLog log;
    DariWindow dari(built.filePath(QStringLiteral("orvantis2.db")));
    QVERIFY(dari.copied);
    dari.driver.type(typed);
    QCOMPARE(dari.driver.items(), expected);
    QString error;
    QCOMPARE(plainSuggestions(SearchMode::Dari, typed, false, 25, &error), expected);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(log.warnings().isEmpty());
}

void InflectionTest::otherRules_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("searchForm");

    QTest::newRow("this program's rules") << QString() << true;
    QTest::newRow("other rules") << QStringLiteral(
        "update build set value = value || '.1' where name = 'searchform'")
                                 << false;
    QTest::newRow("no record of the rules")
        << QStringLiteral("delete from build where name = 'searchform'") << false;
}

// A file of today's builder whose search forms another version of the rules
// wrote is searched by its plain Dari columns: an Arabic kaf no longer finds
// کتاب, nor does an inflected form lead to it.
void InflectionTest::otherRules()
{
    QFETCH(QString, change);
    QFETCH(bool, searchForm);

    const QString path = built.filePath(QStringLiteral("other.db"));
    QFile::remove(path);
    QVERIFY(QFile::copy(built.filePath(QStringLiteral("orvantis2.db")), path));
    if (!change.isEmpty()) {
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("change"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY2(query.exec(change), qPrintable(query.lastError().text()));
            QCOMPARE(query.numRowsAffected(), 1);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("change"));
    }

    MessageLog log;
    DariWindow dari(path);
    QVERIFY(dari.copied);
    const QStringList found = {QStringLiteral(u"کتاب")};
    for (const QString &typed : {QStringLiteral(u"كتاب"), QStringLiteral(u"کتابم")}) {
        dari.driver.type(typed);
        const QStringList items = dari.driver.items().mid(0, 1);
        QCOMPARE(items, searchForm ? found : QStringList());
    }
    QVERIFY(log.warnings().isEmpty());
}

QTEST_MAIN(InflectionTest)
#include "tst_inflection.moc"
