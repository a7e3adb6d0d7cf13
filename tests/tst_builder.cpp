#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run
{
    int exitCode;
    QString out;
    QString err;
};

Run build(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(BUILDER_PATH), arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList rows(const QString &path, const QString &sql)
{
    QStringList result;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(sql, db);
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values << query.value(i).toString();
                result << values.join(QLatin1Char('|'));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

const QByteArray goodLines = "خانه\tkhaana\txɑna\thouse; home\n"
                             "منزل\tmanzel\tmanzel\thouse\n";

} // namespace

class BuilderTest : public QObject
{
    Q_OBJECT

private slots:
    void badSource_data();
    void badSource();
    void goodSource();
    void englishTexts_data();
    void englishTexts();
    void fuzzerFindings_data();
    void fuzzerFindings();
    void percentInFileName();
    void replacesExistingDatabase();
    void unreadableSource();
    void usage();
};

void BuilderTest::badSource_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("three fields") << goodLines + "بهار\tbahaar\tspring\n"
                                  << 3 << "expected 4 tab-separated fields";
    QTest::newRow("five fields") << "بهار\tbahaar\tbahɑr\tspring\textra\n" + goodLines << 1
                                 << "found 5";
    QTest::newRow("no tabs") << goodLines + "\n# fine\nbahaar spring\n" << 5 << "found 1";
    QTest::newRow("empty Persian") << goodLines + "\tbahaar\tbahɑr\tspring\n"
                                   << 3 << "the Persian field is empty";
    QTest::newRow("blank IPA") << goodLines + "بهار\tbahaar\t  \tspring\n"
                               << 3 << "the IPA field is empty";
    QTest::newRow("empty equivalent") << goodLines + "بهار\tbahaar\tbahɑr\tspring; ;season\n"
                                      << 3 << "an English equivalent is empty";
    QTest::newRow("sense marker alone") << goodLines + "بهار\tbahaar\tbahɑr\t#2\n"
                                        << 3 << "an English equivalent is empty";
    QTest::newRow("equivalent twice") << goodLines + "بهار\tbahaar\tbahɑr\tspring; spring\n"
                                      << 3 << "is listed twice";
    QTest::newRow("invalid byte") << goodLines + "\xff\tbahaar\tbahɑr\tspring\n"
                                  << 3 << "not valid UTF-8";
    QTest::newRow("truncated sequence") << goodLines + "\xd8\tbahaar\tbahɑr\tspring\n"
                                        << 3 << "not valid UTF-8";
    QTest::newRow("overlong encoding") << goodLines + "\xc0\xaf\tbahaar\tbahɑr\tspring\n"
                                       << 3 << "not valid UTF-8";
    QTest::newRow("encoded surrogate") << goodLines + "\xed\xa0\x80\tbahaar\tbahɑr\tspring\n"
                                       << 3 << "not valid UTF-8";
    QTest::newRow("NUL") << goodLines + QByteArray("بهار\tbahaar\0\tbahɑr\tspring\n", 31) << 3
                         << "control character";
    QTest::newRow("repeated headword") << goodLines + "خانه\tkhaana\txɑna\tdwelling\n"
                                       << 3 << "already listed";
    QTest::newRow("version without note")
        << "@version\t1.0\n" + goodLines << 1 << "expected @version, a label and a note";
}

void BuilderTest::badSource()
{
    QFETCH(QByteArray, source);
    QFETCH(int, line);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("bad.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, source));
    const QByteArray existing = "an existing dictionary";
    QVERIFY(writeFile(target, existing));

    const Run run = build({sourcePath, target});
    QCOMPARE(run.exitCode, 1);
    const QString where = QStringLiteral("%1:%2: ").arg(sourcePath).arg(line);
    QVERIFY2(run.err.contains(where + QStringLiteral("")), qPrintable(run.err));
    const QString reported = run.err.mid(run.err.indexOf(where));
    QVERIFY2(reported.section(QLatin1Char('\n'), 0, 0).contains(message), qPrintable(run.err));
    QVERIFY(run.err.contains(QLatin1String("nothing was written")));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(readFile(target), existing);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"bad.tsv", "orvantis2.db"}));
}

void BuilderTest::goodSource()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    // A byte order mark, CRLF line ends, comments and blank lines are all fine.
    QVERIFY(writeFile(sourcePath, "\xEF\xBB\xBF# Sample\r\n"
                                  "@version\t1.0\tA <i>small</i> test\r\n"
                                  "\r\n"
                                  "خانه\tkhaana\txɑna\thouse; home\r\n"
                                  "منزل\tmanzel\tmanzel\t house \r\n"
                                  "بهار\tbahaar\tbahɑr\tspring\r\n"
                                  "چشمه\tchashma\ttʃaʃma\tspring#2; mother's brother\r\n"
                                  "سد\tsad\tsad\tdam\n"
                                  "صد\tsad\tsad\thundred\n"));

    const Run run = build({sourcePath, target});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, target + QStringLiteral(": 6 headwords, 7 English words, 8 links\n"));
    QVERIFY(run.err.isEmpty());

    QCOMPARE(rows(target, "select did, glassman, ipa, persian, dari from dari order by did"),
             QStringList({"1|khaana|xɑna|خانه|خانه", "2|manzel|manzel|منزل|منزل",
                          "3|bahaar|bahɑr|بهار|بهار", "4|chashma|tʃaʃma|چشمه|چشمه",
                          "5|sad|sad|سد|سد", "6|sad|sad|صد|صد"}));
    QCOMPARE(rows(target, "select eid, english from english order by eid"),
             QStringList({"1|house", "2|home", "3|spring", "4|spring", "5|mother's brother",
                          "6|dam", "7|hundred"}));
    QCOMPARE(rows(target, "select eid, did from lr order by did, eid"),
             QStringList({"1|1", "2|1", "1|2", "3|3", "4|4", "5|4", "6|5", "7|6"}));
    QCOMPARE(rows(target, "select persian from dic order by persian"),
             QStringList({"بهار", "خانه", "سد", "صد", "منزل", "چشمه"}));
    QCOMPARE(rows(target, "select version, note from version"),
             QStringList({"1.0|A <i>small</i> test"}));
    QCOMPARE(rows(target, "select typeof(did) from dari group by 1"), QStringList({"integer"}));
    QVERIFY((QFile::permissions(target) & QFile::ReadOther));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"orvantis2.db", "words.tsv"}));
}

void BuilderTest::englishTexts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("sense markers")
        << "spring; spring#2; spring #3" << QStringList{"1|spring", "2|spring", "3|spring"};
    QTest::newRow("two spellings of one sense") << "spring#2; spring #2" << QStringList();
    QTest::newRow("no-break space before the marker")
        << QString::fromUtf8("spring\u00a0#2; spring\u3000#3")
        << QStringList{"1|spring", "2|spring"};
    QTest::newRow("only the last marker counts") << "a#1#2" << QStringList{"1|a#1"};
    QTest::newRow("no digits, no marker") << "C#; C#x" << QStringList{"1|C#", "2|C#x"};
    QTest::newRow("long run of spaces")
        << "h" + QString(60000, QLatin1Char(' ')) + "e#2"
        << QStringList{"1|h" + QString(60000, QLatin1Char(' ')) + "e"};
}

void BuilderTest::englishTexts()
{
    QFETCH(QString, field);
    QFETCH(QStringList, rows);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath,
                      "  # an indented comment\nبهار\tbahaar\tbahɑr\t" + field.toUtf8() + "\n"));
    const Run run = build({sourcePath, target});
    if (rows.isEmpty()) {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("is listed twice")), qPrintable(run.err));
        return;
    }
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(::rows(target, "select eid, english from english order by eid"), rows);
}

// Inputs that the parser once handled badly, kept where the fuzzer replays
// them; here they go through the real builder.
void BuilderTest::fuzzerFindings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("slow sense marker after a run of spaces")
        << QStringLiteral(FUZZ_REGRESSIONS "/slow-sense-marker-space-run.tsv") << 0;
}

void BuilderTest::fuzzerFindings()
{
    QFETCH(QString, path);
    QFETCH(int, exitCode);

    QVERIFY(QFile::exists(path));
    QTemporaryDir dir;
    const Run run = build({path, dir.filePath(QStringLiteral("orvantis2.db"))});
    QCOMPARE(run.exitCode, exitCode);
}

void BuilderTest::percentInFileName()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("dict%3 %1.tsv"));
    QVERIFY(writeFile(sourcePath, "x\ty\n"));
    const Run run = build({sourcePath, dir.filePath(QStringLiteral("orvantis2.db"))});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(sourcePath + QStringLiteral(":1: expected 4")),
             qPrintable(run.err));
}

void BuilderTest::replacesExistingDatabase()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, goodLines));
    QVERIFY(writeFile(target, "old"));

    QCOMPARE(build({sourcePath, target}).exitCode, 0);
    QCOMPARE(rows(target, "select count(*) from dari"), QStringList({"2"}));
    QCOMPARE(rows(target, "select count(*) from lr"), QStringList({"3"}));
}

void BuilderTest::unreadableSource()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    const Run run = build({dir.filePath(QStringLiteral("missing.tsv")), target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.contains(QLatin1String("cannot read")));
    QVERIFY(!QFile::exists(target));

    QVERIFY(writeFile(dir.filePath(QStringLiteral("words.tsv")), goodLines));
    const Run nowhere = build({dir.filePath(QStringLiteral("words.tsv")),
                               dir.filePath(QStringLiteral("no/such/dir/orvantis2.db"))});
    QCOMPARE(nowhere.exitCode, 1);
    QVERIFY(nowhere.err.contains(QLatin1String("cannot write")));
}

void BuilderTest::usage()
{
    const Run run = build({});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.startsWith(QLatin1String("usage: orvantis-build SOURCE TARGET")));
}

QTEST_GUILESS_MAIN(BuilderTest)
#include "tst_builder.moc"
