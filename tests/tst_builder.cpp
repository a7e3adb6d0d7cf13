// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionaryschema.h"
#include "dictionarysource.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <signal.h>

namespace {

struct Run
{
    int exitCode;
    QString out;
    QString err;
};

Run finished(QProcess &process)
{
    // Waits up to 120000 ms, two minutes; a crash or a kill by a signal gives exit code -1, so a
    // test that expects 0 or 1 fails plainly rather than reading a stale code.
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

Run build(const QStringList &arguments)
{
    QProcess process;
    // BUILDER_PATH names the builder under test; the arguments go to it directly, with no shell,
    // so paths with spaces or percent signs arrive whole.
    process.start(QStringLiteral(BUILDER_PATH), arguments);
    return finished(process);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure, so a fixture that did not land whole stops the test at its
    // QVERIFY.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList files(const QTemporaryDir &dir)
{
    // Every entry but . and .., hidden and system files and folders included, so a leftover
    // temporary file, journal or WAL shows up; QDir sorts by name, which is why the expected lists
    // are written in name order.
    return QDir(dir.path())
        .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
}

QStringList rows(const QString &path, const QString &sql)
{
    QStringList result;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        // Read-only, so that checking a file never changes it or leaves a journal beside it; a
        // file that cannot be opened, or a failing statement, yields an empty list.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(sql, db);
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values << query.value(i).toString();
                // Each row becomes its values joined by '|', a NULL showing as an empty text, e.g.
                // "1|khaana|xɑna|خانه|خانه".
                result << values.join(QLatin1Char('|'));
            }
        }
        db.close();
    }
    // The connection is removed only after its scope has ended db and query, so each call starts
    // afresh under the same name.
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

// The line of the builder's messages that starts at a place in the source.
QString messageAt(const QString &err, const QString &where)
{
    // Messages are one per line, each starting with its place, such as ".../words.tsv:3:19: ", so
    // the first line with that prefix is the message for that place; an empty text when no line
    // has it.
    for (const QString &line : err.split(QLatin1Char('\n'))) {
        if (line.startsWith(where))
            return line;
    }
    return QString();
}

// A valid source of COUNT headwords, each with a Glassman form of its own,
// the same as its IPA: none of the letters that the two write otherwise, nor
// the pairs that Glassman writes for one sound, which would give notes.
QByteArray manyHeadwords(int count)
{
    // Each word is w followed by the base-16 digits of i in these letters, lowest first, so every
    // line is a headword of its own: 0 gives "w", 16 gives "wbd", 17 gives "wdd".
    static const char letters[] = "bdfgiklmnpqrstuz";
    QByteArray source;
    for (int i = 0; i < count; ++i) {
        QByteArray word = "w";
        for (int n = i; n > 0; n /= 16)
            word += letters[n % 16];
        // Every line has the same Persian but a Glassman, IPA and English of its own, so 2000
        // lines give 2000 headwords, 2000 English words and 2000 links.
        source += "خانه\t" + word + '\t' + word + "\thouse " + word + '\n';
    }
    return source;
}

// UTF-16 without a byte order mark, which QTextCodec would add.
QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        // Each QChar is one UTF-16 code unit, letters beyond the BMP being two of them in QString
        // already, so writing its two bytes in the chosen order is the whole encoding.
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xff);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Counts what the parser hands on, as the builder would store it.
struct HeadwordCount : DictionarySource::Sink
{
    // Every headword is accepted and only counted, for the tests that run the parser without
    // writing a file.
    bool addHeadword(const DictionarySource::Headword &, int, int *, QString *) override
    {
        ++headwords;
        return true;
    }
    bool addVersion(const DictionarySource::Version &) override { return true; }
    int headwords = 0;
};

// Two headwords sharing the English house: a build of it reports 2 headwords, 2 English words and
// 3 links.
const QByteArray goodLines = "خانه\tkhaana\txɑna\thouse; home\n"
                             "منزل\tmanzel\tmanzɪl\thouse\n";

// Starts the builder and waits until its temporary file stands in DIR beside
// the source and the target. Windows skips the tests that stop it there.
[[maybe_unused]] bool startedWriting(QProcess &process, const QTemporaryDir &dir,
                                     const QStringList &arguments)
{
    // Three entries mean the source, the target and the builder's temporary file; polls every 2 ms
    // for up to 120 s and stops early if the builder has ended.
    process.start(QStringLiteral(BUILDER_PATH), arguments);
    if (!process.waitForStarted())
        return false;
    QElapsedTimer timer;
    timer.start();
    while (files(dir).size() < 3 && process.state() == QProcess::Running
           && timer.elapsed() < 120000)
        QTest::qWait(2);
    // False when the builder finished, or the time ran out, before a third entry appeared; the
    // callers then fail with a message of their own.
    return files(dir).size() == 3;
}

// Writes DICTIONARY to TARGET with the files that SQLite keeps beside it
// while a program changes it in JOURNALMODE: a hot journal ("delete"), a WAL
// ("wal"), or the journal that "persist" leaves after a change has ended. They
// are copied from a change under way, as a program that stops then leaves them.
bool writeWithSideFiles(const QByteArray &dictionary, const QString &target,
                        const QString &journalMode)
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("changed.db"));
    if (!writeFile(path, dictionary))
        return false;
    bool copied = false;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("change"));
        db.setDatabaseName(path);
        QSqlQuery query(db);
        // Only "delete" holds a transaction open, so its journal is hot when copied; in "wal" and
        // "persist" each statement is a transaction of its own, leaving changes in the WAL or a
        // journal whose transaction ended.
        const bool ongoing = journalMode == QLatin1String("delete");
        // A cache of one page makes SQLite write changed pages out early, so the copies hold the
        // change as it stands mid-way.
        copied = db.open() && query.exec(QStringLiteral("pragma journal_mode = ") + journalMode)
                 && query.exec(QStringLiteral("pragma cache_size = 1"))
                 && (!ongoing || db.transaction())
                 && query.exec(QStringLiteral("update english set english = 'changed'"))
                 && query.exec(QStringLiteral("insert into version values ('changed', 'x')"));
        // The target is removed first because QFile::copy does not write over an existing file;
        // each side file that exists is copied under the target's name with the same suffix.
        QFile::remove(target);
        for (const char *suffix : {"", "-journal", "-wal", "-shm"}) {
            if (copied && QFile::exists(path + QLatin1String(suffix)))
                copied = QFile::copy(path + QLatin1String(suffix), target + QLatin1String(suffix));
        }
        // The rollback comes only after the copies, so the copied journal is still hot; the
        // scratch file goes with its folder.
        if (ongoing)
            db.rollback();
        // The query is released first so that the connection holds no statement when it is closed
        // and removed.
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("change"));
    return copied;
}

// The rows of a dictionary that a reader sees, as texts: SAMENUMBERS adds the
// numbers of the headwords and the English rows.
QStringList dictionaryRows(const QString &path, bool sameNumbers)
{
    QStringList result;
    // Contents are read as a reader sees them, joined through lr by text, so they match however
    // the rows are numbered.
    const char *const contents[] = {
        "select persian, glassman, ipa, dari from dari order by did",
        "select english from english order by english",
        "select persian, glassman, ipa, english from lr join dari on dari.did = lr.did "
        "join english on english.eid = lr.eid order by 1, 2, 3, 4",
        "select version, note from version order by rowid"};
    const char *const numbers[] = {"select * from dari order by did",
                                   "select * from english order by eid",
                                   "select * from lr order by did, eid"};
    // Each statement goes ahead of its rows in the list, so a failed comparison shows which one
    // differs.
    for (const char *sql : contents)
        result << QLatin1String(sql) << rows(path, QLatin1String(sql));
    // The numbered tables are compared only when the rebuilt file must keep the same numbers,
    // which hand edits that renumber rows do not allow.
    if (sameNumbers) {
        for (const char *sql : numbers)
            result << QLatin1String(sql) << rows(path, QLatin1String(sql));
    }
    return result;
}

// One @version line ahead of goodLines, so a dump of its dictionary carries a version row as well
// as two headwords.
const QByteArray dumpedLines = "@version\t1.0\tA test\n" + goodLines;

} // namespace

class BuilderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedSource_data();
    void refusedSource();
    void acceptedSource_data();
    void acceptedSource();
    void goodSource();
    void englishTexts_data();
    void englishTexts();
    void manyAlike();
    void check();
    void refusedTarget_data();
    void refusedTarget();
    void replacedTarget_data();
    void replacedTarget();
    void killedBuild_data();
    void killedBuild();
    void failedWrite();
    void linearTime_data();
    void linearTime();
    void fuzzerFindings_data();
    void fuzzerFindings();
    void percentInFileName();
    void unreadableSource();
    void usage();
    void sideFiles_data();
    void sideFiles();
    void sideFileDuringBuild();
    void transactionUnderWay();
    void fileSizeLimit_data();
    void fileSizeLimit();
    void dumpRoundTrip_data();
    void dumpRoundTrip();
    void dumpRefused_data();
    void dumpRefused();
    void usageError_data();
    void usageError();
    void storedPersian_data();
    void storedPersian();
    void standardInput_data();
    void standardInput();
    void progress();
    void quiet();
    void oneOfEach();
    void swappedArguments();
    void schemaStatements();
    void sourceMessages_data();
    void sourceMessages();
    void ipaReadings_data();
    void ipaReadings();
    void persianLetters_data();
    void persianLetters();
    void changedTarget_data();
    void changedTarget();
    void readOnlyTarget();
    void secondBuild();
    void targetWrittenDuringBuild();
    void sourceSavedDuringBuild_data();
    void sourceSavedDuringBuild();
    void equivalentsInLineOrder();
    void bundledEquivalentsInLineOrder();
    void dumpToFile();
    void dumpRefusedFile_data();
    void dumpRefusedFile();
    void cutOffDump_data();
    void cutOffDump();
    void dumpReadBack();
    void dumpProgress();
    void killedDump();

private:
    QByteArray dictionary;    // an existing dictionary file, as the builder writes it
    QByteArray emptyDatabase; // an SQLite file that holds no table
    QByteArray dumpable;      // the dictionary of dumpedLines
};

void BuilderTest::initTestCase()
{
    // The fixtures are built once and kept as bytes, so each test writes its own copy into a fresh
    // folder.
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    // A one-line source gives the dictionary that refused, replaced and killed builds are compared
    // with.
    QVERIFY(writeFile(source, "بهار\tbahaar\tbahɑr\tspring\n"));
    QCOMPARE(build({source, target}).exitCode, 0);
    dictionary = readFile(target);
    // Every SQLite file begins with this text, so the check shows that the builder wrote a
    // database.
    QVERIFY(dictionary.startsWith("SQLite format 3"));
    const QString empty = dir.filePath(QStringLiteral("empty.db"));
    // SQLite writes nothing to a new file until something changes it, so setting user_version is
    // what gives emptyDatabase a header and no table.
    QVERIFY(createDatabase(empty, {"pragma user_version = 1"}));
    emptyDatabase = readFile(empty);
    QVERIFY(emptyDatabase.startsWith("SQLite format 3"));
    QVERIFY(writeFile(source, dumpedLines));
    // This build writes over the first target, whose bytes are already kept in dictionary.
    QCOMPARE(build({source, target}).exitCode, 0);
    dumpable = readFile(target);
}

void BuilderTest::refusedSource_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("location"); // LINE:COLUMN, LINE, or empty for the whole file
    QTest::addColumn<QString>("message");
    // fix is the advice the report must carry, found either on the message's own line or on a line
    // for the whole file.
    QTest::addColumn<QString>("fix");

    const QString tsv = QStringLiteral("words.tsv");
    const QString csv = QStringLiteral("words.csv");
    // In "بهار\tbahaar\tbahɑr\tspring" the Glassman field starts at column 6,
    // the IPA at 13 and the English at 19.
    const QByteArray bahaar = "بهار\tbahaar\tbahɑr\t";
    // Persian text encoded with this codec is not UTF-8, and the two rows that use it expect both
    // a message for the whole file and one for a line.
    QTextCodec *windows1256 = QTextCodec::codecForName("windows-1256");

    // Lines that are not four fields.
    QTest::newRow("three fields") << tsv << goodLines + "بهار\tbahaar\tspring\n"
                                  << "3"
                                  << "expected 4 tab-separated fields"
                                  << "one TAB each";
    QTest::newRow("five fields") << tsv << bahaar + "spring\textra\n" + goodLines << "1"
                                 << "found 5"
                                 << "one TAB each";
    QTest::newRow("no tabs") << tsv << goodLines + "\n# fine\nbahaar spring\n"
                             << "5"
                             << "found 1"
                             << "one TAB each";
    QTest::newRow("commas, no TAB") << tsv << goodLines + "بهار,bahaar,bahɑr,spring\n"
                                    << "3"
                                    << "no TAB, but commas"
                                    << "name ending in .csv";
    QTest::newRow("runs of spaces") << tsv << goodLines + "بهار    bahaar    bahɑr    spring\n"
                                    << "3"
                                    << "no TAB, but runs of spaces"
                                    << "one TAB each";
    QTest::newRow("quoted field") << tsv << goodLines + bahaar + "\"spring\"\n"
                                  << "3:19"
                                  << "the English field is in double quotes"
                                  << "remove them";
    QTest::newRow("empty Persian") << tsv << goodLines + "\tbahaar\tbahɑr\tspring\n"
                                   << "3:1"
                                   << "the Persian field is empty"
                                   << "all four";
    // Two spaces count as empty: the IPA begins at column 13, and the place reported is 15, the
    // TAB that ends the field.
    QTest::newRow("blank IPA") << tsv << goodLines + "بهار\tbahaar\t  \tspring\n"
                               << "3:15"
                               << "the IPA field is empty"
                               << "all four";
    // With no headword the message is for the whole file, so the location is empty.
    QTest::newRow("no headword") << tsv << QByteArray("# only a comment\n\n@version\t1\tnote\n")
                                 << ""
                                 << "the file holds no headword"
                                 << "write one a line";
    QTest::newRow("version without note") << tsv << "@version\t1.0\n" + goodLines << "1"
                                          << "expected @version, a label and a note"
                                          << "write the three";

    // English equivalents.
    QTest::newRow("empty equivalent") << tsv << goodLines + bahaar + "spring; ;season\n"
                                      << "3:27"
                                      << "an English equivalent is empty"
                                      << "remove the extra ;";
    // In the row before, spring fills columns 19 to 24, the first ; is 25, a space 26 and the
    // second ; 27, where the empty equivalent is reported; here #2 alone is an equivalent with
    // nothing before its marker, reported where the English begins.
    QTest::newRow("sense marker alone") << tsv << goodLines + bahaar + "#2\n"
                                        << "3:19"
                                        << "an English equivalent is empty"
                                        << "remove the extra ;";
    // The second spring begins at column 27: spring at 19 to 24, ; at 25 and a space at 26.
    QTest::newRow("equivalent twice") << tsv << goodLines + bahaar + "spring; spring\n"
                                      << "3:27"
                                      << "\"spring\" is listed twice"
                                      << "keep one";
    QTest::newRow("repeated headword") << tsv << goodLines + "خانه\tkhaana\txɑna\tdwelling\n"
                                       << "3"
                                       << "(khaana, xɑna) is already listed on line 1"
                                       << "on that line, separated by ;";
    // Spellings that the Dari search takes as one word, with the same
    // transcriptions, are one headword.
    QTest::newRow("the same headword with a ZWNJ")
        << tsv
        << goodLines
               + "کتابخانه\tketaabkhaana\tkɪtɑbxɑna\tlibrary\n"
                 "کتاب\u200cخانه\tketaabkhaana\tkɪtɑbxɑna\tpublic library\n"
        << "4"
        << "is the headword کتابخانه of line 3"
        << "give its English equivalents on line 3";
    QTest::newRow("the same headword with harakat")
        << tsv << goodLines + "کتاب\tketaab\tkɪtɑb\tbook\nکِتاب\tketaab\tkɪtɑb\tvolume\n"
        << "4"
        << "is the headword کتاب of line 3"
        << "give its English equivalents on line 3";
    QTest::newRow("the same headword without its hamza")
        << tsv << goodLines + "رئیس\tra'ees\traʔis\thead\nرییس\tra'ees\traʔis\tchief\n"
        << "4"
        << "is the headword رئیس of line 3"
        << "give its English equivalents on line 3";
    // Markup characters are refused in the English field: '<' here at column 26, after spring and
    // a space, and '&' at the same place in the next row.
    QTest::newRow("<") << tsv << goodLines + bahaar + "spring <season>\n"
                       << "3:26"
                       << "'<' (U+003C) in the English field"
                       << "write the words out";
    QTest::newRow("&") << tsv << goodLines + bahaar + "spring & summer\n"
                       << "3:26"
                       << "'&' (U+0026) in the English field"
                       << "write \"and\"";
    // Column 33: spring at 19 to 24, ; at 25, a space at 26, the second spring at 27 to 32, then
    // the # of its marker, whose digit is not ASCII.
    QTest::newRow("#۲") << tsv << goodLines + bahaar + "spring; spring#۲\n"
                        << "3:33"
                        << "the sense marker #۲ is not in ASCII digits"
                        << "write #2";

    // Letters and invisible characters.
    QTest::newRow("Arabic kaf") << tsv << goodLines + "كتاب\tketaab\tkɪtɑb\tbook\n"
                                << "3:1"
                                << "the Arabic letter ك (U+0643)"
                                << "ک (U+06A9)";
    // Reported at the letter itself, not at the field: ي is the third character of چاي.
    QTest::newRow("Arabic yeh") << tsv << goodLines + "چاي\tchaay\ttʃɑj\ttea\n"
                                << "3:3"
                                << "the Arabic letter ي (U+064A)"
                                << "ی (U+06CC)";
    QTest::newRow("alef maksura") << tsv << goodLines + "موسى\tmoosaa\tmusɑ\tMoses\n"
                                  << "3:4"
                                  << "the Arabic letter ى (U+0649)"
                                  << "ی (U+06CC)";
    QTest::newRow("teh marbuta") << tsv << goodLines + "ساعة\tsaa'at\tsɑʔat\thour\n"
                                 << "3:4"
                                 << "the Arabic letter ة (U+0629)"
                                 << "ه (U+0647)";
    // A ZWNJ is taken only between two Persian letters; at the start of the field, or before a
    // space in the next row, it is refused at its own column.
    QTest::newRow("ZWNJ before a word") << tsv << goodLines + "\u200cبهار\tbahaar\tbahɑr\tspring\n"
                                        << "3:1"
                                        << "not between two Persian letters"
                                        << "remove it";
    QTest::newRow("ZWNJ before a space")
        << tsv << goodLines + "کار\u200c کردن\tkaar kardan\tkɑr kardan\tto work\n"
        << "3:4"
        << "not between two Persian letters"
        << "remove it";
    QTest::newRow("LRM in Persian") << tsv << goodLines + "بهار\u200e\tbahaar\tbahɑr\tspring\n"
                                    << "3:5"
                                    << "left-to-right mark (LRM, U+200E) in the Persian"
                                    << "remove it";
    // Invisible characters are named with their column: this ZWNJ follows b and a, at 8; the ZWJ
    // of the next row follows bahaar, at 12.
    QTest::newRow("ZWNJ in Glassman") << tsv << goodLines + "بهار\tba\u200chaar\tbahɑr\tspring\n"
                                      << "3:8"
                                      << "non-joiner (ZWNJ, U+200C) in the Glassman field"
                                      << "remove it";
    QTest::newRow("ZWJ in Glassman") << tsv << goodLines + "بهار\tbahaar\u200d\tbahɑr\tspring\n"
                                     << "3:12"
                                     << "joiner (ZWJ, U+200D) in the Glassman field"
                                     << "remove it";
    QTest::newRow("BOM in Glassman") << tsv << goodLines + "بهار\t\ufeffbahaar\tbahɑr\tspring\n"
                                     << "3:6"
                                     << "byte order mark (BOM, U+FEFF) in the Glassman"
                                     << "remove it";
    QTest::newRow("RLM in IPA") << tsv << goodLines + "بهار\tbahaar\tbah\u200fɑr\tspring\n"
                                << "3:16"
                                << "right-to-left mark (RLM, U+200F) in the IPA field"
                                << "remove it";
    QTest::newRow("LRM in English") << tsv << goodLines + bahaar + "spring\u200e\n"
                                    << "3:25"
                                    << "left-to-right mark (LRM, U+200E) in the English"
                                    << "remove it";
    QTest::newRow("NBSP before a sense marker")
        << tsv << goodLines + bahaar + "spring\u00a0#2\n"
        << "3:25"
        << "no-break space (NBSP, U+00A0) in the English field"
        << "remove it";
    // The explicit length, 31 bytes, keeps the NUL that would otherwise end the literal: 8 for
    // بهار, 6 each for bahaar, bahɑr and spring, the NUL, three TABs and the newline.
    QTest::newRow("NUL") << tsv << goodLines + QByteArray("بهار\tbahaar\0\tbahɑr\tspring\n", 31)
                         << "3:12"
                         << "control character U+0000"
                         << "remove it";

    // Transcriptions.
    QTest::newRow("Glassman capital") << tsv << goodLines + "بهار\tBahaar\tbahɑr\tspring\n"
                                      << "3:6"
                                      << "a capital 'B' (U+0042) in the Glassman field"
                                      << "lower case: bahaar";
    // A capital is reported at 6, where the Glassman begins; the ā of bahār at 9, its fourth
    // character.
    QTest::newRow("Glassman macron") << tsv << goodLines + "بهار\tbahār\tbahɑr\tspring\n"
                                     << "3:9"
                                     << "'ā' (U+0101) is not in the Glassman alphabet"
                                     << "write long vowels double";
    // saa’at: s at 6, the two a at 7 and 8, so the curly apostrophe stands at 9.
    QTest::newRow("Glassman curly apostrophe") << tsv << goodLines + "ساعت\tsaa’at\tsɑʔat\thour\n"
                                               << "3:9"
                                               << "'’' (U+2019) is not in the Glassman alphabet"
                                               << "straight apostrophe";
    QTest::newRow("IPA slashes") << tsv << goodLines + "بهار\tbahaar\t/bahɑr/\tspring\n"
                                 << "3:13"
                                 << "'/' (U+002F) in the IPA field"
                                 << "leave out the slashes";
    QTest::newRow("IPA brackets") << tsv << goodLines + "بهار\tbahaar\t[bahɑr]\tspring\n"
                                  << "3:13"
                                  << "'[' (U+005B) in the IPA field"
                                  << "leave out the brackets";
    // The length mark follows bahɑ, at column 17; the stress mark of the next row stands before
    // the word, at 13, where the IPA begins.
    QTest::newRow("IPA length mark") << tsv << goodLines + "بهار\tbahaar\tbahɑːr\tspring\n"
                                     << "3:17"
                                     << "'ː' (U+02D0) in the IPA field"
                                     << "length is not marked";
    QTest::newRow("IPA stress mark") << tsv << goodLines + "بهار\tbahaar\tˈbahɑr\tspring\n"
                                     << "3:13"
                                     << "'ˈ' (U+02C8) in the IPA field"
                                     << "stress is not marked";
    QTest::newRow("IPA capital") << tsv << goodLines + "بهار\tbahaar\tbahɑR\tspring\n"
                                 << "3:17"
                                 << "'R' (U+0052) is not in the IPA inventory"
                                 << "lower case";
    // The Glassman khaab is five letters, so the IPA, and its χ, begin at column 12.
    QTest::newRow("IPA chi") << tsv << goodLines + "خواب\tkhaab\tχɑb\tsleep\n"
                             << "3:12"
                             << "'χ' (U+03C7) is not in the IPA inventory"
                             << "write x for خ";

    // Spreadsheet exports.
    QTest::newRow("CSV, five fields")
        << csv << QByteArray("بهار,bahaar,bahɑr,spring, season\n") << "1"
        << "expected 4 comma-separated fields"
        << "in double quotes";
    QTest::newRow("CSV, quote not closed")
        << csv << QByteArray("بهار,bahaar,bahɑr,\"spring\n") << "1:19"
        << "the quoted field is not closed"
        << "end it with a double quote";
    QTest::newRow("CSV, line break in a field")
        << csv << QByteArray("خانه,khaana,xɑna,house\nبهار,bahaar,bahɑr,\"spring\nseason\"\n")
        << "2:26"
        << "a line break inside the English field"
        << "on one line";
    QTest::newRow("CSV, line counted after a line break in a note")
        << csv << QByteArray("@version,1.0,\"first\nsecond\"\nبهار,Bahaar,bahɑr,spring\n") << "3:6"
        << "a capital 'B'"
        << "lower case";
    // A .csv file whose lines hold TABs instead of commas is named as such, with the name ending
    // to use.
    QTest::newRow("CSV holding TABs") << csv << QByteArray("بهار\tbahaar\tbahɑr\tspring\n") << "1"
                                      << "the line has TABs"
                                      << "name ending in .tsv";

    // Encodings.
    const QByteArray persian1256 = windows1256->fromUnicode(
        QStringLiteral("خانه\tkhaana\txana\thouse\nبهار\tbahaar\tbahar\tspring\n"));
    QTest::newRow("Windows-1256") << tsv << persian1256 << ""
                                  << "its bytes read as Persian letters in Windows-1256"
                                  << "Save it as UTF-8";
    QTest::newRow("Windows-1256, its lines") << tsv << persian1256 << "2:1"
                                             << "byte 0xC8 is not UTF-8"
                                             << "Save it as UTF-8";
    // An empty location: the encoding that the whole file seems to be in is named once, for the
    // file.
    QTest::newRow("Latin-1") << tsv << QByteArray("caf\xe9\tkafe\tkafe\tcafe\n") << ""
                             << "such as Windows-1252"
                             << "Save it as UTF-8";
    // A truncated sequence, an overlong encoding and an encoded surrogate, as the rows name them,
    // each reported where it stands; the last follows ab, at column 3.
    QTest::newRow("truncated sequence") << tsv << goodLines + "\xd8\tbahaar\tbahɑr\tspring\n"
                                        << "3:1"
                                        << "byte 0xD8 is not UTF-8"
                                        << "Save it as UTF-8";
    QTest::newRow("overlong encoding") << tsv << goodLines + "\xc0\xaf\tbahaar\tbahɑr\tspring\n"
                                       << "3:1"
                                       << "byte 0xC0 is not UTF-8"
                                       << "Save it as UTF-8";
    QTest::newRow("encoded surrogate") << tsv << goodLines + "ab\xed\xa0\x80\tbahaar\n"
                                       << "3:3"
                                       << "byte 0xED is not UTF-8"
                                       << "Save it as UTF-8";
    // goodLines as UTF-16 with no byte order mark is refused for the whole file.
    QTest::newRow("UTF-16 without BOM") << tsv << utf16(QString::fromUtf8(goodLines), false) << ""
                                        << "as UTF-16 without a byte order mark does"
                                        << "Save it as UTF-8";
    QTest::newRow("UTF-16 with BOM, a bad line")
        << tsv
        << "\xff\xfe" + utf16(QString::fromUtf8(goodLines + "كتاب\tketaab\tkɪtɑb\tbook\n"), false)
        << "3:1"
        << "the Arabic letter ك"
        << "ک (U+06A9)";

    // What a Persian keyboard does not type, or a search would not find.
    QTest::newRow("Latin in Persian") << tsv
                                      << goodLines
                                             + "بهار\tbahaar\tbahɑr\tspring\n"
                                               "ketaab\tketaab\tkɪtɑb\tbook\n"
                                      << "4:1"
                                      << "the Latin letter 'k' (U+006B) in the Persian field"
                                      << "Persian script only";
    // A first line of column names that are not the four known ones is read as a headword and
    // refused for its Latin letters, and the fix names the words a header must use.
    QTest::newRow("unknown header row")
        << tsv << "Farsi\tRoman\tIPA\tMeaning\n" + goodLines << "1:1"
        << "the Latin letter 'F' (U+0046) in the Persian field"
        << "if this line names the columns, write them as Persian, Glassman, IPA, English";
    QTest::newRow("header row lower-cased as once advised")
        << tsv << "farsi\troman\tipa\tmeaning\n" + goodLines << "1:1"
        << "the Latin letter 'f' (U+0066) in the Persian field"
        << "if this line names the columns";
    QTest::newRow("heh goal") << tsv << goodLines + "کوہ\tkoh\tkoh\tmountain\n"
                              << "3:3"
                              << "the Arabic letter ہ (U+06C1)"
                              << "ه (U+0647)";
    QTest::newRow("ae") << tsv << goodLines + "خانە\tkhaana\txɑna\tdwelling\n"
                        << "3:4"
                        << "the Arabic letter ە (U+06D5)"
                        << "ه (U+0647)";
    QTest::newRow("heh doachashmee") << tsv << goodLines + "ھوا\thawaa\thawɑ\tair\n"
                                     << "3:1"
                                     << "the Arabic letter ھ (U+06BE)"
                                     << "ه (U+0647)";
    // A presentation form and, in the next row, a ligature, given as their UTF-8 bytes, are
    // refused with the letters to write in their place.
    QTest::newRow("presentation form")
        << tsv << goodLines + "\xef\xbb\x9bتاب\tketaab\tkɪtɑb\tbook\n"
        << "3:1"
        << "the presentation form 'ﻛ' (U+FEDB)"
        << "write the letter ک";
    QTest::newRow("lam-alef ligature") << tsv << goodLines + "\xef\xbb\xbb\tlaa\tlɑ\tno\n"
                                       << "3:1"
                                       << "the presentation form 'ﻻ' (U+FEFB)"
                                       << "write the letters لا";
    QTest::newRow("Arabic-Indic digit") << tsv << goodLines + "٤\tchaar\ttʃɑr\tfour\n"
                                        << "3:1"
                                        << "the digit '٤' (U+0664) in the Persian field"
                                        << "write the Persian digit '۴' (U+06F4)";
    QTest::newRow("ASCII digit in Persian") << tsv << goodLines + "4\tchaar\ttʃɑr\tfour\n"
                                            << "3:1"
                                            << "the digit '4' (U+0034) in the Persian field"
                                            << "'۴' (U+06F4)";
    QTest::newRow("hamza apart from Persian yeh")
        << tsv << goodLines + "پای\xd9\x94یز\tpaa'eez\tpɑʔiz\tautumn\n"
        << "3:4"
        << "written apart from its letter"
        << "write ئ (U+0626)";
    // A haraka at the very start follows no letter and is reported at column 1.
    QTest::newRow("haraka before any letter") << tsv
                                              << goodLines
                                                     + "\xd9\x8e"
                                                       "بهار\tbahaar\tbahɑr\tspring\n"
                                              << "3:1"
                                              << "follows no letter in the Persian field"
                                              << "write it after the letter";
    // The second of the two spaces after آب, at column 4, is where the run is reported.
    QTest::newRow("two spaces in Persian")
        << tsv << goodLines + "آب  و هوا\tob-o-hawaa\tɑbʊhawɑ\tclimate\n"
        << "3:4"
        << "two spaces in a row in the Persian field"
        << "write one";
    QTest::newRow("ZWJ in Persian") << tsv << goodLines + "به\u200dار\tbahaar\tbahɑr\tspring\n"
                                    << "3:3"
                                    << "an invisible zero-width joiner (ZWJ, U+200D)"
                                    << "remove it";
    QTest::newRow("invisible character named once")
        << tsv << goodLines + "به\u2060ار\tbahaar\tbahɑr\tspring\n"
        << "3:3"
        << "an invisible character U+2060 in the Persian field"
        << "remove it";

    // Every problem of a line, not only the first.
    QTest::newRow("second fault in a field")
        << tsv << goodLines + "كتاب\u200e\tketaab\tkɪtɑb\tbook\n"
        << "3:5"
        << "left-to-right mark (LRM, U+200E)"
        << "remove it";
    // An empty Persian field does not end the line's checks: the capital of the Glassman is
    // reported too, at column 2, since the field starts right after the first TAB.
    QTest::newRow("fault after an empty field") << tsv << goodLines + "\tBahaar\tbahɑr\tspring\n"
                                                << "3:2"
                                                << "a capital 'B' (U+0042) in the Glassman field"
                                                << "lower case";
    // Each equivalent is checked, and a bad marker is reported at its #: in "spring#; son#2x" the
    // # of son#2x is column 31.
    QTest::newRow("second equivalent")
        << tsv << goodLines + bahaar + "spring#; son#2x\n"
        << "3:31"
        << "\"son#2x\": a # in the English field begins a sense marker"
        << "write the number, or leave the # out";

    // Sense markers other than # and digits at the end.
    QTest::newRow("# without digits")
        << tsv << goodLines + bahaar + "spring#\n"
        << "3:25"
        << "\"spring#\": a # in the English field begins a sense marker"
        << "as spring#2";
    QTest::newRow("# and letters") << tsv << goodLines + bahaar + "son#2x\n"
                                   << "3:22"
                                   << "\"son#2x\": a # in the English field"
                                   << "leave the # out";
    // Of two markers, the first #, at column 20, is the one reported.
    QTest::newRow("two markers") << tsv << goodLines + bahaar + "a#1#2\n"
                                 << "3:20"
                                 << "\"a#1#2\": a # in the English field"
                                 << "leave the # out";

    // Files that are not a source, or one saved another way.
    QTest::newRow("CSV with semicolons") << csv << goodLines + "بهار;bahaar;bahɑr;spring\n"
                                         << "3"
                                         << "the line has no comma but semicolons"
                                         << "save the file as CSV with commas";
    // Semicolons in place of the separator are named both in a .tsv and in a .csv, each with the
    // way to save it instead.
    QTest::newRow("semicolons, no TAB") << tsv << goodLines + "بهار;bahaar;bahɑr;spring\n"
                                        << "3"
                                        << "the line has no TAB but semicolons"
                                        << "or as text with TABs";
    // The explicit 33-byte length keeps the NULs inside the literal.
    QTest::newRow("spreadsheet")
        << QStringLiteral("words.xlsx")
        << QByteArray("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0[Content_Types].xml", 33) << ""
        << "the file is a ZIP archive, as a spreadsheet saved as .xlsx or .ods is"
        << "Save it as CSV";
    // refusedSource writes the dictionary's bytes as the source when this is empty, so the builder
    // is given an SQLite file to read.
    QTest::newRow("a dictionary as the source")
        << QStringLiteral("orvantis.db") << QByteArray() << ""
        << "the file is an SQLite database"
        << "orvantis-build SOURCE TARGET";
}

// Each bad source is refused with its place and its fix, and neither the
// source nor the dictionary it would have replaced is touched.
void BuilderTest::refusedSource()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, source);
    QFETCH(QString, location);
    QFETCH(QString, message);
    QFETCH(QString, fix);
    if (source.isEmpty())
        source = dictionary;

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(name);
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, source));
    // A sound dictionary is written as the target first, so the test shows that a refused source
    // leaves it byte for byte as it was.
    QVERIFY(writeFile(target, dictionary));

    const Run run = build({sourcePath, target});
    QCOMPARE(run.exitCode, 1);
    // The message is looked up by its place, e.g. ".../words.tsv:3:19: ", or ".../words.tsv: " for
    // the whole file when location is empty.
    const QString where = sourcePath
                          + (location.isEmpty() ? QString() : QLatin1Char(':') + location)
                          + QStringLiteral(": ");
    const QString reported = messageAt(run.err, where);
    // The message must be on the line at that place; only that line is searched, not the whole
    // error output.
    QVERIFY2(reported.contains(message), qPrintable(run.err));
    QVERIFY2(reported.contains(fix) || messageAt(run.err, sourcePath + ": ").contains(fix),
             qPrintable(run.err));
    // Every refusal ends with this phrase and writes nothing to standard output.
    QVERIFY(run.err.endsWith(QLatin1String("nothing was written\n")));
    QVERIFY(run.out.isEmpty());
    QCOMPARE(readFile(sourcePath), source);
    QCOMPARE(readFile(target), dictionary);
    // Only the source and the target may remain; the names are sorted to match files(), and a
    // leftover temporary file would fail the comparison.
    QStringList expected{name, "orvantis2.db"};
    expected.sort();
    QCOMPARE(files(dir), expected);
}

void BuilderTest::acceptedSource_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("note");

    const QString text = QStringLiteral("@version\t1.0\tA note\n"
                                        "خانه\tkhaana\txɑna\thouse; home\n"
                                        "سه‌شنبه\tseshamba\tsɪʃamba\tTuesday\n");
    const QByteArray utf8 = text.toUtf8();
    // crlf is the same text with CRLF line ends, used below with a byte order mark.
    QByteArray crlf = utf8;
    crlf.replace("\n", "\r\n");

    QTest::newRow("UTF-8") << "words.tsv" << utf8 << "A note";
    QTest::newRow("UTF-8 with BOM and CRLF") << "words.tsv"
                                             << "\xef\xbb\xbf" + crlf << "A note";
    QTest::newRow("UTF-16 LE with BOM") << "words.tsv"
                                        << "\xff\xfe" + utf16(text, false) << "A note";
    QTest::newRow("UTF-16 BE with BOM, CRLF")
        << "words.tsv"
        << "\xfe\xff" + utf16(QString(text).replace("\n", "\r\n"), true) << "A note";
    // A header row naming the four columns, in any case and after comments, is skipped rather than
    // read as a headword.
    QTest::newRow("header row") << "words.tsv"
                                << "Persian\tGlassman\tIPA\tEnglish\n" + utf8 << "A note";
    QTest::newRow("header row in capitals, after a comment")
        << "words.tsv"
        << "# my words\n\nPERSIAN\tglassman\tIpa\tENGLISH\r\n" + utf8 << "A note";
    // CSV is told by the name, here in capitals; quoted fields, spaces around a field and a last
    // line with no newline are all read.
    QTest::newRow("CSV") << "words.CSV"
                         << QByteArray("Persian,Glassman,IPA,English\r\n"
                                       "@version,1.0,A note\r\n"
                                       "خانه,khaana,xɑna,\"house; home\"\r\n"
                                       "\"سه‌شنبه\", seshamba ,sɪʃamba,Tuesday")
                         << "A note";
    QTest::newRow("CSV, doubled quotes and a line break in the note")
        << "words.csv"
        << QByteArray("@version,1.0,\"A \"\"quoted\"\"\r\nnote\"\n"
                      "# a comment, with commas\n"
                      "خانه,khaana,xɑna,house;home\n"
                      "سه‌شنبه,seshamba,sɪʃamba,Tuesday\n")
        << "A \"quoted\"\nnote";
    // Every newline becomes a lone CR.
    QTest::newRow("CR line ends") << "words.tsv" << QByteArray(utf8).replace('\n', '\r')
                                  << "A note";
    // Each line gains an empty fifth field, and the result is the same dictionary.
    QTest::newRow("trailing empty column")
        << "words.tsv" << QByteArray(utf8).replace("\n", "\t\n") << "A note";
    QTest::newRow("CSV, trailing empty column")
        << "words.csv"
        << QByteArray("Persian,Glassman,IPA,English,\r\n"
                      "@version,1.0,A note,\r\n"
                      "خانه,khaana,xɑna,\"house; home\",\r\n"
                      "سه‌شنبه,seshamba,sɪʃamba,Tuesday,,\r\n")
        << "A note";
}

// What editors and spreadsheets save reads as the same dictionary.
void BuilderTest::acceptedSource()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, source);
    QFETCH(QString, note);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(name);
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, source));
    const Run run = build({sourcePath, target});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Each row gives the same 2 headwords; house, home and Tuesday make 3 English words and 3
    // links.
    QCOMPARE(run.out, target + QStringLiteral(": 2 headwords, 3 English words, 3 links\n"));
    QCOMPARE(rows(target, "select glassman, ipa, persian, dari from dari order by did"),
             QStringList(
                 {"khaana|xɑna|خانه|خانه", "seshamba|sɪʃamba|سه‌شنبه|سه‌شنبه"}));
    QCOMPARE(rows(target, "select english from english order by eid"),
             QStringList({"house", "home", "Tuesday"}));
    // note is the version text as each row expects it stored, including a quoted note with a line
    // break from CSV.
    QCOMPARE(rows(target, "select version, note from version"), QStringList({"1.0|" + note}));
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
                                  "منزل\tmanzel\tmanzɪl\t house \r\n"
                                  "بهار\tbahaar\tbahɑr\tspring\r\n"
                                  "چشمه\tchashma\ttʃaʃma\tspring#2; mother's brother\r\n"
                                  "سد\tsad\tsad\tdam\n"
                                  "صد\tsad\tsad\thundred\n"));

    const Run run = build({sourcePath, target});
    QCOMPARE(run.exitCode, 0);
    // Six headwords: منزل's " house " is trimmed to house, shared with خانه, and spring#2 is
    // spring, shared with بهار; that leaves 6 English texts and 8 links.
    QCOMPARE(run.out, target + QStringLiteral(": 6 headwords, 6 English words, 8 links\n"));
    // The sense marker is taken off, with one note for the whole file.
    QCOMPARE(run.err, sourcePath
                          + QStringLiteral(": note: 1 line carries sense markers such as "
                                           "spring#2, which are no longer needed: each English "
                                           "text is stored once, with every headword that "
                                           "carries it, so spring and spring#2 are one text. You "
                                           "may remove them.\n"));

    // سد and صد share the transcription sad but differ in Persian, so both are headwords; the
    // numbers follow the order of the lines.
    QCOMPARE(rows(target, "select did, glassman, ipa, persian, dari from dari order by did"),
             QStringList({"1|khaana|xɑna|خانه|خانه", "2|manzel|manzɪl|منزل|منزل",
                          "3|bahaar|bahɑr|بهار|بهار", "4|chashma|tʃaʃma|چشمه|چشمه",
                          "5|sad|sad|سد|سد", "6|sad|sad|صد|صد"}));
    QCOMPARE(
        rows(target, "select eid, english from english order by eid"),
        QStringList({"1|house", "2|home", "3|spring", "4|mother's brother", "5|dam", "6|hundred"}));
    // eid|did pairs ordered by headword: house (1) and home (2) for headword 1, house again for 2,
    // and spring (3) for both 3 and 4.
    QCOMPARE(rows(target, "select eid, did from lr order by did, eid"),
             QStringList({"1|1", "2|1", "1|2", "3|3", "3|4", "4|4", "5|5", "6|6"}));
    QCOMPARE(rows(target, "select persian from dic order by persian"),
             QStringList({"بهار", "خانه", "سد", "صد", "منزل", "چشمه"}));
    // The version note is stored as written, markup and all.
    QCOMPARE(rows(target, "select version, note from version"),
             QStringList({"1.0|A <i>small</i> test"}));
    // Grouping by the type yields one row, so every did is stored as an integer.
    QCOMPARE(rows(target, "select typeof(did) from dari group by 1"), QStringList({"integer"}));
    // The trigram indexes are filled and answer as the tables do.
    QCOMPARE(rows(target, "select rowid from english_trigram where english like '%pri%' "
                          "order by rowid"),
             QStringList({"3"}));
    // The trigram tables give the rows that LIKE gives on the tables: haa is in khaana (1) and
    // bahaar (3).
    QCOMPARE(rows(target, "select rowid from dari_dari_trigram where dari like '%خان%'"),
             QStringList({"1"}));
    QCOMPARE(rows(target, "select rowid from dari_glassman_trigram where glassman like '%haa%'"),
             QStringList({"1", "3"}));
    QCOMPARE(rows(target, "select rowid from dari_ipa_trigram where ipa like '%tʃa%'"),
             QStringList({"4"}));
    // The new file can be read by other users.
    QVERIFY((QFile::permissions(target) & QFile::ReadOther));
    QCOMPARE(files(dir), QStringList({"orvantis2.db", "words.tsv"}));
}

void BuilderTest::englishTexts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("rows");

    // Each text is stored once, whatever sense markers it carries.
    QTest::newRow("sense markers") << "spring; spring#2; spring #3" << QStringList{"1|spring"};
    // Markers are taken off before texts are compared: spring and spring#2 are one text, but the
    // same marker twice, written spring#2 and spring #2, is one equivalent listed twice and
    // refuses the line, which the empty rows mark.
    QTest::newRow("two spellings of one sense") << "spring#2; spring #2" << QStringList();
    QTest::newRow("ideographic space before the marker")
        << QString::fromUtf8("spring #2; spring\u3000#3") << QStringList{"1|spring"};
    // Sixty thousand spaces shrink to one and the marker is taken off, leaving "h e".
    QTest::newRow("long run of spaces")
        << "h" + QString(60000, QLatin1Char(' ')) + "e#2" << QStringList{"1|h e"};
    QTest::newRow("runs of spaces")
        << "big  house;  old   town" << QStringList{"1|big house", "2|old town"};
    QTest::newRow("curly apostrophe")
        << QString::fromUtf8("mother\u2019s brother") << QStringList{"1|mother's brother"};
    QTest::newRow("curly quotes") << QString::fromUtf8("\u201cgood\u201d day; \u2018hi\u2019")
                                  << QStringList{"1|\"good\" day", "2|'hi'"};
    QTest::newRow("Arabic semicolon")
        << QString::fromUtf8("spring\u061b season") << QStringList{"1|spring", "2|season"};
    QTest::newRow("fullwidth semicolon")
        << QString::fromUtf8("spring\uff1bseason") << QStringList{"1|spring", "2|season"};
}

void BuilderTest::englishTexts()
{
    QFETCH(QString, field);
    QFETCH(QStringList, rows);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    // An indented comment line goes ahead of the headword and must be skipped.
    QVERIFY(writeFile(sourcePath,
                      "  # an indented comment\nبهار\tbahaar\tbahɑr\t" + field.toUtf8() + "\n"));
    const Run run = build({sourcePath, target});
    // An empty rows list marks a field the builder must refuse, with its message.
    if (rows.isEmpty()) {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QLatin1String("is listed twice")), qPrintable(run.err));
        return;
    }
    QCOMPARE(run.exitCode, 0);
    // ::rows names the helper, which the fetched rows variable hides here.
    QCOMPARE(::rows(target, "select eid, english from english order by eid"), rows);
}

// A file saved the wrong way is wrong on every line: twenty messages of a
// kind are shown, the rest counted, and the other kinds still show.
void BuilderTest::manyAlike()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    QByteArray source;
    for (int i = 0; i < 50; ++i)
        source += "بهار,bahaar,bahɑr,spring\n";
    source += "كتاب\tketaab\tkɪtɑb\tbook\n";
    QVERIFY(writeFile(sourcePath, source));

    const Run run = build({QStringLiteral("--check"), sourcePath});
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 22);
    for (int i = 0; i < 20; ++i)
        QVERIFY2(lines.at(i).startsWith(sourcePath
                                        + QStringLiteral(":%1: the line has no TAB, "
                                                         "but commas")
                                              .arg(i + 1)),
                 qPrintable(lines.at(i)));
    QCOMPARE(lines.at(20), sourcePath
                               + QStringLiteral(": …and 30 more of this kind (lines without "
                                                "the field separator)"));
    QVERIFY2(lines.at(21).startsWith(sourcePath + QStringLiteral(":51:1: the Arabic letter")),
             qPrintable(lines.at(21)));

    QByteArray latin1;
    for (int i = 0; i < 10; ++i)
        latin1 += "caf\xe9\tkafe\tkafe\tcafe\n";
    QVERIFY(writeFile(sourcePath, latin1));
    const QStringList encoding = build({QStringLiteral("--check"), sourcePath})
                                     .err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(encoding.size(), 5);
    // The message for the whole file comes first, before any line's.
    QVERIFY(encoding.at(0).startsWith(sourcePath + QStringLiteral(": the file is not UTF-8")));
    QCOMPARE(encoding.at(3), sourcePath
                                 + QStringLiteral(":3:4: byte 0xE9 is not UTF-8 "
                                                  "(byte column 4)"));
    QCOMPARE(encoding.at(4), sourcePath + QStringLiteral(": …and 7 more lines that are not UTF-8"));

    // One more is one line, and a line that is not UTF-8 is counted once.
    latin1.truncate(latin1.size() / 10 * 3);
    // Each line is 20 bytes, so size / 10 * 3 keeps the first three, 60 bytes; this fourth line
    // has two bad bytes but is counted as one more line.
    latin1 += "caf\xe9 caf\xe9\tkafe\tkafe\tcafe\n";
    QVERIFY(writeFile(sourcePath, latin1));
    QCOMPARE(build({QStringLiteral("--check"), sourcePath}).err.split(QLatin1Char('\n')).at(4),
             sourcePath + QStringLiteral(": …and 1 more line that is not UTF-8"));
}

void BuilderTest::check()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    // Two problems on one line, the kaf at column 1 and the capital K at 6, are both reported.
    QVERIFY(writeFile(sourcePath, goodLines + "كتاب\tKetaab\tkɪtɑb\tbook\n"));
    const Run bad = build({QStringLiteral("--check"), sourcePath});
    QCOMPARE(bad.exitCode, 1);
    QVERIFY2(bad.err.startsWith(sourcePath + QStringLiteral(":3:1: the Arabic letter ك")),
             qPrintable(bad.err));
    QVERIFY2(bad.err.contains(sourcePath + QStringLiteral(":3:6: a capital 'K'")),
             qPrintable(bad.err));
    QVERIFY(bad.out.isEmpty());

    QVERIFY(writeFile(sourcePath, goodLines));
    const Run good = build({QStringLiteral("--check"), sourcePath});
    QCOMPARE(good.exitCode, 0);
    // goodLines: 2 headwords, house and home as 2 English words, and 3 links.
    QCOMPARE(good.out,
             sourcePath + QStringLiteral(": no problems; 2 headwords, 2 English words, 3 links\n"));
    QVERIFY(good.err.isEmpty());
    // --check writes no dictionary: the folder still holds only the source.
    QCOMPARE(files(dir), QStringList({"words.tsv"}));

    // An IPA that the transcription rules do not make is a note: the source
    // has no problem.
    QVERIFY(writeFile(sourcePath, goodLines + "دل\tdel\tdel\theart\n"));
    // A note does not fail the source: exit code 0 and "no problems" on standard output, with the
    // note on standard error at the IPA, column 8.
    const Run noted = build({QStringLiteral("--check"), sourcePath});
    QCOMPARE(noted.exitCode, 0);
    QVERIFY2(noted.out.startsWith(sourcePath + QStringLiteral(": no problems;")),
             qPrintable(noted.out));
    QVERIFY2(noted.err.contains(sourcePath
                                + QStringLiteral(":3:8: note: the IPA \"del\" does not read as "
                                                 "the Glassman \"del\": the transcription rules "
                                                 "make it \"dɪl\"")),
             qPrintable(noted.err));

    // The bundled dictionary follows the rules on every line.
    const Run bundled = build({QStringLiteral("--check"), QStringLiteral(SAMPLE_SOURCE)});
    // The bundled source must pass --check with no message at all, notes included.
    QCOMPARE(bundled.exitCode, 0);
    QCOMPARE(bundled.err, QString());
}

void BuilderTest::refusedTarget_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");

    // Each row aims the build at one of the entries that refusedTarget sets up in the folder.
    QTest::newRow("the source") << "words.tsv"
                                << "is the source file itself";
    QTest::newRow("the source by another path") << "sub/../words.tsv"
                                                << "is the source file itself";
    QTest::newRow("a link to the source") << "source-link.db"
                                          << "is the source file itself";
    QTest::newRow("a text file") << "notes.txt"
                                 << "it is neither an SQLite database nor empty";
    QTest::newRow("a folder") << "sub"
                              << "it is a folder";
    QTest::newRow("a link to nothing") << "dangling.db"
                                       << "which does not exist";
    // Another program's database is named with its own tables and with those a dictionary has.
    QTest::newRow("another program's database")
        << "contacts.db"
        << "it is an SQLite database of another kind, with the tables contacts, and a dictionary "
           "has the tables dari, english, lr, version. Name the dictionary";
    QTest::newRow("a damaged SQLite file") << "damaged.db"
                                           << "but SQLite cannot read it (file is not a database)";
}

// Only a dictionary or an empty file is ever replaced.
void BuilderTest::refusedTarget()
{
    QFETCH(QString, target);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    QVERIFY(writeFile(sourcePath, goodLines));
    // A text file, a folder, a link to the source, a link to nothing, another program's database
    // and a damaged SQLite file are all set up beside the source; each row aims the build at one
    // of them.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("notes.txt")), "my notes\n"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::link(sourcePath, dir.filePath(QStringLiteral("source-link.db"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("missing.db")),
                        dir.filePath(QStringLiteral("dangling.db"))));
    const QString contacts = dir.filePath(QStringLiteral("contacts.db"));
    QVERIFY(createDatabase(contacts, {"create table contacts (name text, phone text)",
                                      "insert into contacts values ('Ann', '0700 123')"}));
    const QByteArray contactsBytes = readFile(contacts);
    // The 16 bytes that begin every SQLite file, then 4080 bytes of x, 4096 in all: a file that
    // claims to be SQLite but cannot be read as one.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("damaged.db")),
                      QByteArray("SQLite format 3\0", 16) + QByteArray(4080, 'x')));
    // The listing before the build, compared after it, shows that no file was added or removed.
    const QStringList before = files(dir);

    const Run run = build({sourcePath, dir.filePath(target)});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("orvantis-build: ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // Every refusal of a target must carry advice containing "Name ".
    QVERIFY2(run.err.contains(QLatin1String("Name ")), qPrintable(run.err));
    QCOMPARE(readFile(sourcePath), goodLines);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("notes.txt"))), QByteArray("my notes\n"));
    QCOMPARE(readFile(contacts), contactsBytes);
    QCOMPARE(files(dir), before);
    // The link is still a link, and the folder stays empty.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("source-link.db"))).isSymLink());
    QVERIFY(QDir(dir.filePath(QStringLiteral("sub"))).isEmpty());
}

void BuilderTest::replacedTarget_data()
{
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<bool>("link");

    QTest::newRow("a dictionary") << dictionary << false;
    QTest::newRow("an empty file") << QByteArray() << false;
    QTest::newRow("a link to a dictionary") << dictionary << true;
    QTest::newRow("an SQLite database with no table") << emptyDatabase << false;
}

// A link is kept and the file it points to replaced, with the permissions it had.
void BuilderTest::replacedTarget()
{
    QFETCH(QByteArray, existing);
    QFETCH(bool, link);

    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    // For the link row the real file lies in another folder and the target is a link to it, so the
    // build must write through the link.
    const QString file = link ? elsewhere.filePath(QStringLiteral("real.db")) : target;
    QVERIFY(writeFile(sourcePath, goodLines));
    QVERIFY(writeFile(file, existing));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    if (link)
        QVERIFY(QFile::link(file, target));

    const Run run = build({sourcePath, target});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // The target is still a link after the build when it was one, and a plain file when it was
    // not.
    QCOMPARE(QFileInfo(target).isSymLink(), link);
    // The rows are read through the real file: 2 headwords and 3 links from goodLines.
    QCOMPARE(rows(file, "select count(*) from dari"), QStringList({"2"}));
    QCOMPARE(rows(file, "select count(*) from lr"), QStringList({"3"}));
    // 0x7077 keeps the owner, group and other bits of QFile's permissions and drops those for the
    // user running the test; the owner read-write and group read set above must survive the
    // replacement.
    QCOMPARE(QFile::permissions(file) & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(files(dir), QStringList({"orvantis2.db", "words.tsv"}));
    // The other folder still holds only the real file, with no temporary file beside it.
    if (link)
        QCOMPARE(files(elsewhere), QStringList({"real.db"}));
}

void BuilderTest::killedBuild_data()
{
    QTest::addColumn<int>("signalNumber");

    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
#ifdef SIGHUP
    // SIGHUP is tested only where the platform defines it.
    QTest::newRow("SIGHUP") << SIGHUP;
#endif
}

// A build stopped while it writes leaves no temporary file or journal.
void BuilderTest::killedBuild()
{
    QFETCH(int, signalNumber);
#ifdef Q_OS_WIN
    Q_UNUSED(signalNumber)
    QSKIP("Windows sends no signal to another process");
#else
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    // 300000 headwords make the build long enough to be caught while it writes its temporary file.
    QVERIFY(writeFile(sourcePath, manyHeadwords(300000)));
    QVERIFY(writeFile(target, dictionary));

    QProcess process;
    QVERIFY2(startedWriting(process, dir, {sourcePath, target}),
             "the build wrote no temporary file to stop it in");
    // The signal is sent once the temporary file is there, so the build is caught mid-write.
    QCOMPARE(kill(pid_t(process.processId()), signalNumber), 0);
    QVERIFY(process.waitForFinished(60000));
    // The builder ends by the signal, so Qt reports a crash exit; still only the source and the
    // old target remain, and the target is unchanged.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(files(dir), QStringList({"orvantis2.db", "words.tsv"}));
    QCOMPARE(readFile(target), dictionary);
#endif
}

// A write that SQLite cannot make, here past the largest file the process may
// write, fails the build with SQLite's text and leaves the dictionary as it was.
void BuilderTest::failedWrite()
{
    if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
        QSKIP("bash is needed to limit the size of the files the builder writes");
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    // 5000 headwords make a dictionary larger than the 65536 bytes allowed below.
    QVERIFY(writeFile(sourcePath, manyHeadwords(5000)));
    QVERIFY(writeFile(target, dictionary));

    QProcess process;
    // bash ignores SIGXFSZ with trap so that a write past the limit fails with an error rather
    // than killing the builder; ulimit -f 64 caps each file at 64 blocks of 1024 bytes, and exec
    // runs the builder as $0 with the source and target as the rest.
    process.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"),
                   QStringLiteral("trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\""),
                   QStringLiteral(BUILDER_PATH), sourcePath, target});
    const Run run = finished(process);
    QCOMPARE(run.exitCode, 1);
    // SQLite's text for the failed write may be either of these two; the message must end by
    // saying nothing was written.
    QVERIFY2(run.err.startsWith(QLatin1String("orvantis-build: "))
                 && (run.err.contains(QLatin1String("disk I/O error"))
                     || run.err.contains(QLatin1String("database or disk is full")))
                 && run.err.endsWith(QLatin1String("; nothing was written\n")),
             qPrintable(run.err));
    QCOMPARE(readFile(target), dictionary);
    QCOMPARE(files(dir), QStringList({"orvantis2.db", "words.tsv"}));
}

void BuilderTest::linearTime_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // Each row puts the run of spaces in another place of the English field: inside an equivalent
    // that ends in a marker, right before a marker, and before a ; separator.
    QTest::newRow("spaces inside an equivalent with a sense marker") << "h"
                                                                     << "e#2";
    QTest::newRow("spaces before a sense marker") << "spring"
                                                  << "#2";
    QTest::newRow("spaces before the separator") << "spring"
                                                 << "; season";
}

// The time to read one line grows with its length, not with its square: ten
// times the text may take about ten times as long, nowhere near a hundred.
void BuilderTest::linearTime()
{
    QFETCH(QString, before);
    QFETCH(QString, after);

    // The best of seven parses keeps other load on the machine out of the measure; -1 marks a
    // parse that failed or did not give exactly one headword.
    const auto bestTime = [&](int spaces) {
        const QByteArray source =
            ("بهار\tbahaar\tbahɑr\t" + before + QString(spaces, QLatin1Char(' ')) + after + "\n")
                .toUtf8();
        qint64 best = std::numeric_limits<qint64>::max();
        for (int run = 0; run < 7; ++run) {
            HeadwordCount count;
            // The parser runs in this process with a counting sink, so only reading is timed, not
            // writing a file.
            DictionarySource parser(&count);
            QElapsedTimer timer;
            timer.start();
            const bool parsed = parser.parse(source, QStringLiteral("words.tsv"));
            best = std::min(best, timer.nsecsElapsed());
            if (!parsed || count.headwords != 1)
                return qint64(-1);
        }
        return best;
    };
    const qint64 small = bestTime(20000);
    const qint64 large = bestTime(200000);
    // Both times must be positive, so the -1 of a failed parse fails here.
    QVERIFY(small > 0 && large > 0);
    // 20000 and 200000 spaces: a linear reader takes about 10 times as long, a quadratic one about
    // 100; 25 leaves room for noise.
    const double ratio = double(large) / double(small);
    qInfo("20 KB in %.2f ms, 200 KB in %.2f ms: %.1f times as long", small / 1e6, large / 1e6,
          ratio);
    QVERIFY2(
        ratio < 25,
        qPrintable(QStringLiteral("200 KB took %1 times as long as 20 KB").arg(ratio, 0, 'f', 1)));
}

// Inputs that the parser once handled badly, kept where the fuzzer replays
// them; here they go through the real builder.
void BuilderTest::fuzzerFindings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("exitCode");

    // FUZZ_REGRESSIONS names the folder of saved inputs; each row gives a file and the exit code
    // the builder must give for it.
    QTest::newRow("slow sense marker after a run of spaces")
        << QStringLiteral(FUZZ_REGRESSIONS "/slow-sense-marker-space-run.tsv") << 0;
}

void BuilderTest::fuzzerFindings()
{
    QFETCH(QString, path);
    QFETCH(int, exitCode);

    // A missing file fails here rather than as an unreadable source with exit code 1.
    QVERIFY(QFile::exists(path));
    QTemporaryDir dir;
    const Run run = build({path, dir.filePath(QStringLiteral("orvantis2.db"))});
    QCOMPARE(run.exitCode, exitCode);
}

void BuilderTest::percentInFileName()
{
    QTemporaryDir dir;
    // %3 and %1 in the name are what QString::arg would replace if the path went into a message as
    // a template; the message must show the name as it is.
    const QString sourcePath = dir.filePath(QStringLiteral("dict%3 %1.tsv"));
    QVERIFY(writeFile(sourcePath, "x\ty\n"));
    const Run run = build({sourcePath, dir.filePath(QStringLiteral("orvantis2.db"))});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(sourcePath + QStringLiteral(":1: expected 4")),
             qPrintable(run.err));
}

void BuilderTest::unreadableSource()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    // A missing source fails with exit code 1 and creates no target; a target in a missing folder
    // fails with "cannot write".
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
    const Run help = build({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    // --help prints the usage to standard output and exits 0, with nothing on standard error.
    QVERIFY(help.out.startsWith(QLatin1String("usage: orvantis-build [--csv] [--quiet] "
                                              "[--replace] SOURCE TARGET")));
    QVERIFY(help.out.contains(QLatin1String("Exit status")));
    QVERIFY(help.err.isEmpty());
}

void BuilderTest::usageError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    // Exit code 2 marks a wrong command line, apart from the 1 of a refused source or target.
    QTest::newRow("nothing") << QStringList() << "no SOURCE and no TARGET given";
    QTest::newRow("no target") << QStringList({"a.tsv"}) << "no TARGET given after a.tsv";
    QTest::newRow("three names") << QStringList({"a.tsv", "b.db", "c"})
                                 << "expected SOURCE and TARGET, found 3 names";
    QTest::newRow("--check alone")
        << QStringList({"--check"}) << "--check takes one SOURCE, found 0";
    QTest::newRow("unknown option")
        << QStringList({"--bogus", "a.tsv"}) << "unknown option --bogus";
}

// A wrong command line is named before the usage is printed.
void BuilderTest::usageError()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    const Run run = build(arguments);
    QCOMPARE(run.exitCode, 2);
    // The message comes first, then a blank line and the usage.
    QVERIFY2(run.err.startsWith(QStringLiteral("orvantis-build: ") + message
                                + QStringLiteral("\n\nusage: orvantis-build")),
             qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
}

void BuilderTest::storedPersian_data()
{
    QTest::addColumn<QString>("persian");
    QTest::addColumn<QString>("stored");

    // A madda written apart from its alef, or a hamza apart from the Arabic yeh, is stored as the
    // one composed letter; harakat, tatweel and Persian digits are stored as written.
    QTest::newRow("alef and madda apart")
        << QString::fromUtf8("ا\u0653ب") << QString::fromUtf8("آب");
    QTest::newRow("Arabic yeh and hamza apart")
        << QString::fromUtf8("پاي\u0654یز") << QString::fromUtf8("پائیز");
    QTest::newRow("harakat") << QString::fromUtf8("بَهار") << QString::fromUtf8("بَهار");
    QTest::newRow("tatweel") << QString::fromUtf8("بـهار") << QString::fromUtf8("بـهار");
    QTest::newRow("Persian digits") << QString::fromUtf8("۱۲") << QString::fromUtf8("۱۲");
}

// Letters written in two parts are stored as the one a keyboard types; the
// harakat are kept for display.
void BuilderTest::storedPersian()
{
    QFETCH(QString, persian);
    QFETCH(QString, stored);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(
        writeFile(sourcePath, (persian + QStringLiteral("\tbahaar\tbahɑr\tspring\n")).toUtf8()));
    const Run run = build({sourcePath, target});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // Both the persian and the dari column hold the stored form.
    QCOMPARE(rows(target, "select persian, dari from dari"), QStringList{stored + '|' + stored});
}

void BuilderTest::standardInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("source");

    // Standard input has no name to tell its format by, so TSV is read by default and CSV needs
    // --csv.
    QTest::newRow("TSV") << QStringList({"-"}) << goodLines;
    QTest::newRow("CSV with --csv")
        << QStringList({"--csv", "-"})
        << QByteArray("خانه,khaana,xɑna,\"house; home\"\nمنزل,manzel,manzɪl,house\n");
}

// "-" reads standard input, which has no name to tell CSV by.
void BuilderTest::standardInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, source);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QProcess process;
    // The target follows the other arguments, e.g. "--csv - .../orvantis2.db"; closing the write
    // channel gives the builder the end of its input.
    process.start(QStringLiteral(BUILDER_PATH), arguments + QStringList{target});
    QVERIFY(process.waitForStarted());
    process.write(source);
    process.closeWriteChannel();
    const Run run = finished(process);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(run.out, target + QStringLiteral(": 2 headwords, 2 English words, 3 links\n"));
    // The headwords are stored in the order of the input.
    QCOMPARE(rows(target, "select persian, glassman from dari order by did"),
             QStringList({"خانه|khaana", "منزل|manzel"}));

    // The same process object runs again, for --check with no target and a bad third line.
    process.start(QStringLiteral(BUILDER_PATH), QStringList{"--check"} + arguments);
    QVERIFY(process.waitForStarted());
    process.write(source + "كتاب\tketaab\tkɪtɑb\tbook\n");
    process.closeWriteChannel();
    const Run bad = finished(process);
    QCOMPARE(bad.exitCode, 1);
    // Messages name standard input where a file's path would stand.
    QVERIFY2(bad.err.startsWith(QStringLiteral("standard input:3:")), qPrintable(bad.err));
}

// On a terminal one line on stderr tells how far the build is; a log gets
// only the summary.
void BuilderTest::progress()
{
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        QSKIP("needs script(1) from util-linux to give the builder a terminal");
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, manyHeadwords(2000)));

    QProcess process;
    // script -qfec runs the command under a pseudo-terminal, quietly, flushing, with the command's
    // exit code and its record thrown away; the redirections send the builder's standard error to
    // the terminal and drop its standard output, so run.out holds only the progress.
    process.start(script, {"-qfec",
                           QStringLiteral("'%1' '%2' '%3' 2>&1 >/dev/null")
                               .arg(QStringLiteral(BUILDER_PATH), sourcePath, target),
                           "/dev/null"});
    const Run run = finished(process);
    QCOMPARE(run.exitCode, 0);
    // Each progress line starts with a carriage return so that it overwrites the one before; the
    // last clears the line with an escape sequence.
    QVERIFY2(run.out.contains(QStringLiteral("\rorvantis-build: reading %1: ").arg(sourcePath)),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(QLatin1String("\rorvantis-build: indexing: step 1 of ")),
             qPrintable(run.out));
    QVERIFY2(run.out.endsWith(QLatin1String("\r\x1b[K")), qPrintable(run.out));

    // Without a terminal standard error stays empty, and standard output gets only the summary.
    const Run logged = build({sourcePath, target});
    QCOMPARE(logged.exitCode, 0);
    QVERIFY(logged.err.isEmpty());
    QCOMPARE(logged.out,
             target + QStringLiteral(": 2000 headwords, 2000 English words, 2000 links\n"));
}

void BuilderTest::quiet()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    // The spring#2 line would give the sense-marker note; --quiet drops it along with the summary.
    QVERIFY(writeFile(sourcePath, goodLines + "بهار\tbahaar\tbahɑr\tspring#2\n"));
    const Run run = build({QStringLiteral("--quiet"), sourcePath, target});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.isEmpty());
    // The build still happens: three headwords are stored.
    QCOMPARE(rows(target, "select count(*) from dari"), QStringList{"3"});
}

void BuilderTest::oneOfEach()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    QVERIFY(writeFile(sourcePath, "بهار\tbahaar\tbahɑr\tspring\n"));
    // One of each is written in the singular: headword, English word, link.
    QCOMPARE(build({QStringLiteral("--check"), sourcePath}).out,
             sourcePath + QStringLiteral(": no problems; 1 headword, 1 English word, 1 link\n"));
}

// A dictionary given first and its source second: both are named as such.
void BuilderTest::swappedArguments()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, goodLines));
    QVERIFY(writeFile(target, dictionary));
    // The dictionary given as the source and the text as the target: the message names the swap,
    // and both files stay as they were.
    const Run run = build({target, sourcePath});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(target
                              + QStringLiteral(" is an SQLite database, such as a "
                                               "dictionary: were the two swapped?")),
             qPrintable(run.err));
    QCOMPARE(readFile(sourcePath), goodLines);
    QCOMPARE(readFile(target), dictionary);
}

void BuilderTest::sideFiles_data()
{
    QTest::addColumn<QString>("journalMode");
    QTest::addColumn<bool>("targetThere");
    QTest::addColumn<QString>("message"); // empty when the target is to be replaced

    // %1 is the folder's path, filled in by sideFiles, since the journal is named by its full
    // path.
    const QString journal = QStringLiteral(
        "orvantis2.db was left as it is: beside it, %1/orvantis2.db-journal holds a transaction "
        "that did not end");
    QTest::newRow("a hot journal") << "delete" << true << journal;
    QTest::newRow("a hot journal beside no target") << "delete" << false << journal;
    QTest::newRow("a WAL") << "wal" << true
                           << "orvantis2.db was left as it is: beside it, "
                              "%1/orvantis2.db-wal holds changes that are not yet in";
    // A persist journal whose transaction ended is not hot, so the build goes ahead.
    QTest::newRow("a journal whose transaction ended") << "persist" << true << QString();
}

// SQLite would read a hot journal or a WAL beside the target into the new
// dictionary: it would open damaged, or mix old rows with new.
void BuilderTest::sideFiles()
{
    QFETCH(QString, journalMode);
    QFETCH(bool, targetThere);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, goodLines));
    QVERIFY(writeWithSideFiles(dictionary, target, journalMode));
    // Removing the target leaves only the journal, which must keep the build from writing on its
    // own.
    if (!targetThere)
        QVERIFY(QFile::remove(target));
    const QStringList before = files(dir);
    // At least one side file must be there for the row to test anything.
    QVERIFY2(!before.filter(QStringLiteral("orvantis2.db-")).isEmpty(),
             qPrintable(before.join(QLatin1Char(' '))));
    QList<QByteArray> hashes;
    // The hashes of every file before the build, compared after it, show that a refused build
    // changed nothing.
    for (const QString &file : before)
        hashes << fileHash(dir.filePath(file));

    // The change under way was made to a dictionary the builder wrote, which
    // it would keep as a dictionary changed since; --replace lets the side
    // files alone decide.
    const Run run = build({QStringLiteral("--replace"), sourcePath, target});
    if (message.isEmpty()) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The new file passes SQLite's integrity check and holds only the source's rows: the
        // copied change to english and its added version row are gone.
        QCOMPARE(rows(target, "pragma integrity_check"), QStringList({"ok"}));
        QCOMPARE(rows(target, "select english from english order by eid"),
                 QStringList({"house", "home"}));
        // goodLines has no version line, so the new file has no version row.
        QCOMPARE(rows(target, "select count(*) from version"), QStringList({"0"}));
        return;
    }
    QCOMPARE(run.exitCode, 1);
    // message begins with orvantis2.db, so the folder and a slash ahead of it make the target's
    // full path; %1 inside it is the folder again.
    QVERIFY2(run.err.startsWith(QStringLiteral("orvantis-build: ") + dir.path() + QLatin1Char('/')
                                + message.arg(dir.path())),
             qPrintable(run.err));
    // The message gives the sqlite3 command that checks the target.
    QVERIFY2(run.err.contains(QLatin1String("sqlite3 ") + target
                              + QLatin1String(" \"pragma integrity_check\"")),
             qPrintable(run.err));
    // The listing and every file's hash match those from before the build.
    QCOMPARE(files(dir), before);
    for (int i = 0; i < before.size(); ++i)
        QCOMPARE(fileHash(dir.filePath(before.at(i))), hashes.at(i));
}

// A journal that appears beside the target while the build runs keeps the
// target as it was, too.
void BuilderTest::sideFileDuringBuild()
{
#ifdef Q_OS_WIN
    QSKIP("Windows has no signal that holds another process");
#else
    QTemporaryDir dir;
    QTemporaryDir scratch;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    // The changed copy lives in another folder, so that only its journal is brought beside the
    // target.
    const QString changed = scratch.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, manyHeadwords(20000)));
    QVERIFY(writeFile(target, dictionary));
    QVERIFY(writeWithSideFiles(dictionary, changed, QStringLiteral("delete")));

    // The build is held while the journal appears, so that it cannot finish
    // first.
    QProcess process;
    QVERIFY2(startedWriting(process, dir, {sourcePath, target}),
             "the build wrote no temporary file");
    // SIGSTOP holds the builder while the journal is copied in; SIGCONT comes before the copy is
    // checked, so a failed copy never leaves the builder stopped.
    QCOMPARE(kill(pid_t(process.processId()), SIGSTOP), 0);
    const bool copied =
        QFile::copy(changed + QStringLiteral("-journal"), target + QStringLiteral("-journal"));
    QCOMPARE(kill(pid_t(process.processId()), SIGCONT), 0);
    QVERIFY(copied);
    const Run run = finished(process);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("orvantis-build: ") + target
                                + QStringLiteral(" was left as it is: beside it, ") + target
                                + QStringLiteral("-journal holds a transaction")),
             qPrintable(run.err));
    QCOMPARE(readFile(target), dictionary);
    // The journal stays: the builder leaves it, and the target, alone.
    QCOMPARE(files(dir), QStringList({"orvantis2.db", "orvantis2.db-journal", "words.tsv"}));
#endif
}

// A program in the middle of a change has a journal whose header SQLite
// writes only later; its lock tells that it is there.
void BuilderTest::transactionUnderWay()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, goodLines));
    QVERIFY(writeFile(target, dictionary));
    Run run;
    QByteArray journal;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("change"));
        db.setDatabaseName(target);
        QSqlQuery query(db);
        QVERIFY(db.open() && db.transaction());
        QVERIFY(query.exec(QStringLiteral("update english set english = 'changed'")));
        // The journal is read while the transaction is still open; a first byte of 0 shows that
        // its header is not written yet.
        journal = readFile(target + QStringLiteral("-journal"));
        // The build runs while this connection holds the transaction, so only the lock can tell it
        // that a change is under way.
        run = build({sourcePath, target});
        // Rolling back removes the journal, so afterwards only the source and the target remain.
        db.rollback();
        query = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("change"));
    QVERIFY(!journal.isEmpty() && journal.at(0) == 0);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("orvantis-build: ") + target
                                + QStringLiteral(" was left as it is: beside it, ") + target
                                + QStringLiteral("-journal holds a transaction")),
             qPrintable(run.err));
    QCOMPARE(readFile(target), dictionary);
    QCOMPARE(files(dir), QStringList({"orvantis2.db", "words.tsv"}));
}

void BuilderTest::fileSizeLimit_data()
{
    QTest::addColumn<bool>("dumping");

    QTest::newRow("building") << false;
    QTest::newRow("dumping") << true;
}

// At the file-size limit the system stops a process with SIGXFSZ unless it
// ignores the signal; the builder reports the failed write with the system's
// text, removes what it wrote and keeps the old dictionary.
void BuilderTest::fileSizeLimit()
{
    QFETCH(bool, dumping);

    if (QStandardPaths::findExecutable(QStringLiteral("bash")).isEmpty())
        QSKIP("bash is needed to limit the size of the files the builder writes");
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    const QString dumped = dir.filePath(QStringLiteral("dumped.tsv"));
    QVERIFY(writeFile(sourcePath, manyHeadwords(5000)));
    // For the dump the target must first be built large, so that its source outgrows the limit;
    // for a build, the small dictionary is the one to keep.
    if (dumping)
        QCOMPARE(build({sourcePath, target}).exitCode, 0);
    else
        QVERIFY(writeFile(target, dictionary));
    // The bytes before the run, compared at the end, show that the old file was kept.
    const QByteArray old = readFile(target);

    QProcess process;
    // No trap here: the builder must survive SIGXFSZ by itself; the dump form redirects standard
    // output to dumped.tsv, so the limit hits the dump, and $1, the source, goes unused.
    process.start(QStringLiteral("bash"),
                  {QStringLiteral("-c"),
                   dumping ? QStringLiteral("ulimit -f 64; exec \"$0\" --dump \"$2\" > \"$3\"")
                           : QStringLiteral("ulimit -f 64; exec \"$0\" \"$1\" \"$2\""),
                   QStringLiteral(BUILDER_PATH), sourcePath, target, dumped});
    const Run run = finished(process);
    // A normal exit with code 1, not a kill by SIGXFSZ, shows that the builder survived the
    // signal.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QLatin1String("orvantis-build: ")), qPrintable(run.err));
    // The build gives the limit in bytes, 64 blocks of 1024 being 65536; the dump gives the
    // system's text.
    QVERIFY2(run.err.contains(dumping ? QStringLiteral(": File too large; ")
                                      : QStringLiteral("(File too large: 65536 bytes is the "
                                                       "most this process may write to a file, "
                                                       "ulimit -f); nothing was written\n")),
             qPrintable(run.err));
    QCOMPARE(readFile(target), old);
    // dumped.tsv stays in the dump case, since the shell created it for the redirection.
    QCOMPARE(files(dir), dumping ? QStringList({"dumped.tsv", "orvantis2.db", "words.tsv"})
                                 : QStringList({"orvantis2.db", "words.tsv"}));
}

void BuilderTest::dumpRoundTrip_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("edits"); // made by hand after the build
    // False for the hand-edited row: its edits multiply each did by 10, turn each eid into 100
    // minus itself and add abode as English row 5 linked to headwords 50 and 10, numbers that a
    // fresh build would not give.
    QTest::addColumn<bool>("sameNumbers");

    // The bundled source keeps its numbering through the round trip, so the numbered tables are
    // compared too.
    QTest::newRow("the bundled dictionary")
        << readFile(QStringLiteral(SAMPLE_SOURCE)) << QStringList() << true;
    // Texts with commas, quotes, apostrophes and markup, homographs, a ZWNJ,
    // headwords numbered with gaps, and English rows numbered in another order
    // than their first use.
    QTest::newRow("a dictionary edited by hand")
        << QByteArray("@version\t1.0\tFirst <i>row</i>; with a # and a, comma\n"
                      "@version\t1.1 beta\tSecond \"row\"\n"
                      "خانه\tkhaana\txɑna\thouse; home\n"
                      "سه‌شنبه\tseshamba\tsɪʃamba\tTuesday\n"
                      "شیر\tsheer\tʃir\tmilk\n"
                      "شیر\tshayr\tʃer\tlion\n"
                      "منزل\tmanzel\tmanzɪl\thouse; the \"big\" house, mother's\n")
        << QStringList({"update dari set did = did * 10", "update lr set did = did * 10",
                        "update english set eid = 100 - eid", "update lr set eid = 100 - eid",
                        "insert into english values (5, 'abode')",
                        "insert into lr values (5, 50), (5, 10)"})
        << false;
}

// A dumped dictionary builds the same dictionary again.
void BuilderTest::dumpRoundTrip()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, edits);
    QFETCH(bool, sameNumbers);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString original = dir.filePath(QStringLiteral("original.db"));
    const QString dumpPath = dir.filePath(QStringLiteral("dumped.tsv"));
    const QString rebuilt = dir.filePath(QStringLiteral("rebuilt.db"));
    QVERIFY(!source.isEmpty());
    QVERIFY(writeFile(sourcePath, source));
    QCOMPARE(build({sourcePath, original}).exitCode, 0);
    // createDatabase opens the built file and applies the edits to it in place.
    QVERIFY(createDatabase(original, edits));
    // The original's bytes are kept to show that the dump only reads it.
    const QByteArray before = readFile(original);

    const Run dump = build({QStringLiteral("--dump"), original});
    QVERIFY2(dump.exitCode == 0, qPrintable(dump.err));
    // A sound dictionary dumps with nothing on standard error, and the dump rebuilds without a
    // note.
    QVERIFY(dump.err.isEmpty());
    QVERIFY(writeFile(dumpPath, dump.out.toUtf8()));
    const Run run = build({dumpPath, rebuilt});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());

    const QStringList expected = dictionaryRows(original, sameNumbers);
    // More than ten entries show that the queries returned rows, so an empty comparison cannot
    // pass.
    QVERIFY(expected.size() > 10);
    // The rebuilt file must give the same rows, statement by statement.
    QCOMPARE(dictionaryRows(rebuilt, sameNumbers), expected);
    QCOMPARE(readFile(original), before);
    // Only the four files named remain, so neither the dump nor the builds left a temporary file.
    QCOMPARE(files(dir), QStringList({"dumped.tsv", "original.db", "rebuilt.db", "words.tsv"}));
}

void BuilderTest::dumpRefused_data()
{
    QTest::addColumn<QStringList>("edits"); // made by hand to a dictionary of dumpedLines
    QTest::addColumn<QString>("message");

    QTest::newRow("an English row without links")
        << QStringList({"insert into english values (9, 'abode')"})
        << "English row 9 \"abode\" leads to no headword";
    // The six values fill the columns of a built dari table, the last being its searchform.
    QTest::newRow("a headword without English")
        << QStringList({"insert into dari values (9, 'ketaab', 'kɪtɑb', 'کتاب', 'کتاب', 'x')"})
        << "headword 9 (کتاب) has no English equivalent";
    // Control characters in values show escaped in the message, as \t here and \n and \r below.
    QTest::newRow("a TAB in an English text")
        << QStringList({"update english set english = 'ho' || char(9) || 'use' where eid = 1"})
        << "English row 1 \"ho\\tuse\" holds a TAB";
    QTest::newRow("a ; in an English text")
        << QStringList({"update english set english = 'home; abode' where eid = 2"})
        << "English row 2 \"home; abode\" holds a ;";
    QTest::newRow("a line break in a transcription")
        << QStringList({"update dari set glassman = 'khaa' || char(10) || 'na' where did = 1"})
        << "headword 1 (خانه): its Glassman form \"khaa\\nna\" holds a line break";
    QTest::newRow("a carriage return in a version note")
        << QStringList({"update version set note = 'A' || char(13) || 'test'"})
        << "version row 1: its note \"A\\rtest\" holds a line break";
    QTest::newRow("a space around an English text")
        << QStringList({"update english set english = ' house' where eid = 1"})
        << "English row 1 \" house\" begins or ends with a space";
    QTest::newRow("an English text ending in a sense marker")
        << QStringList({"update english set english = 'house#2' where eid = 1"})
        << "English row 1 \"house#2\" ends in a sense marker";
    QTest::newRow("an Arabic semicolon in an English text")
        << QStringList({"update english set english = 'home؛ abode' where eid = 2"})
        << "English row 2 \"home؛ abode\" holds a ؛ or ；";
    QTest::newRow("a curly apostrophe in an English text")
        << QStringList({"update english set english = 'mother’s house' where eid = 1"})
        << "English row 1 \"mother’s house\" holds a curly quote";
    QTest::newRow("a run of spaces in an English text")
        << QStringList({"update english set english = 'big  house' where eid = 1"})
        << "English row 1 \"big  house\" holds a run of spaces";
    QTest::newRow("a decomposed letter in a Persian form")
        << QStringList({"update dari set persian = 'ا' || char(1619) || 'ب', dari = 'ا' || "
                        "char(1619) || 'ب' where did = 1"})
        << "holds decomposed letters";
    QTest::newRow("an empty English text")
        << QStringList({"update english set english = '' where eid = 2"})
        << "English row 2 \"\" is empty";
    QTest::newRow("a Persian form beginning with #")
        << QStringList({"update dari set persian = '#خانه', dari = '#خانه' where did = 1"})
        << "headword 1 (#خانه): its Persian form begins with #";
    QTest::newRow("a Persian form that reads as a version line")
        << QStringList({"update dari set persian = '@version', dari = '@version' where did = 2"})
        << "headword 2 (@version): its Persian form is @version";
    QTest::newRow("a dari column apart from the persian")
        << QStringList({"update dari set dari = 'خانه‌ها' where did = 1"})
        << "headword 1 (خانه): its dari column \"خانه‌ها\" is not its persian column";
    // A copy of headword 1 spelled with a kasra is one headword to the Dari search, and is refused
    // as such.
    QTest::newRow("two spellings the Dari search takes as one")
        << QStringList({"insert into dari select 9, glassman, ipa, 'خانِه', 'خانِه', searchform "
                        "from dari where did = 1",
                        "insert into lr values (1, 9)"})
        << "the headwords 1, 9 (خانه, خانِه) differ only in what the Dari search does not tell "
           "apart";
    // An exact copy of headword 1, linked to the same English row, is named with its
    // transcriptions.
    QTest::newRow("the same headword twice") << QStringList(
        {"insert into dari select 9, glassman, ipa, persian, dari, searchform from dari "
         "where did = 1",
         "insert into lr values (1, 9)"}) << "the headwords 1, 9 are all خانه (khaana, xɑna)";
    QTest::newRow("a link to a missing row")
        << QStringList({"insert into lr values (7, 1)"})
        << "the link of English row 7 to headword 1 leads to a row that is not there";
    // Linking English row 1 to headword 1 again makes that link stand twice.
    QTest::newRow("the same link twice") << QStringList({"insert into lr values (1, 1)"})
                                         << "English row 1 is linked to headword 1 2 times";
    QTest::newRow("a version row without a label")
        << QStringList({"update version set version = null"})
        << "version row 1: its label \"\" is empty";
    // Twenty-five new English rows with no link: twenty are named and the rest counted as "…and 5
    // more".
    QTest::newRow("many of a kind")
        << QStringList({"insert into english (english) with recursive n(i) as (select 1 union "
                        "all select i + 1 from n where i < 25) select 'word ' || i from n"})
        << "…and 5 more rows with no link";
    // Without the version table the file is no dictionary at all.
    QTest::newRow("not a dictionary")
        << QStringList({"drop table version"}) << "is not a dictionary: it has no table version";
}

// What a source cannot hold is named, and no source is written that would
// build another dictionary.
void BuilderTest::dumpRefused()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(target, dumpable));
    // The edits are made in place, on a copy of the dumpable dictionary.
    QVERIFY(createDatabase(target, edits));
    const QByteArray before = readFile(target);

    const Run run = build({QStringLiteral("--dump"), target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A message may begin with the dictionary's path, or with the program's name and then the
    // path.
    QVERIFY2(run.err.startsWith(target + QStringLiteral(": "))
                 || run.err.startsWith(QStringLiteral("orvantis-build: ") + target),
             qPrintable(run.err));
    QCOMPARE(readFile(target), before);
    // No output file and no temporary file appear beside the dictionary.
    QCOMPARE(files(dir), QStringList({"orvantis2.db"}));
}

// The scripts are split where SQLite finds a statement complete: a ; in a
// literal or a comment, and -- in a literal, stay in their statement.
void BuilderTest::schemaStatements()
{
    // In the example the ; inside 'x;y' does not split, the comment "-- one; two" goes with the
    // statement after it, and the last comment, with no statement, is dropped.
    QCOMPARE(DictionarySchema::statementsOf("create table t (a text default 'x;y'); -- one; two\n"
                                            "insert into t values ('--;');\n-- the end\n"),
             QStringList({"create table t (a text default 'x;y');",
                          "-- one; two\ninsert into t values ('--;');"}));
    const QStringList statements = DictionarySchema::statements();
    QVERIFY(statements.size() > 10);
    // Every bundled schema statement ends with ;, as a complete statement does.
    QVERIFY(std::all_of(statements.cbegin(), statements.cend(),
                        [](const QString &statement) { return statement.endsWith(';'); }));
}

void BuilderTest::sourceMessages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("messages"); // every problem and note, as printed

    const QString tsv = QStringLiteral("words.tsv");
    // A version note starts at column 14 of "@version\t1.0\t".
    QTest::newRow("a version note's tag not closed")
        << tsv << "@version\t1.0\tA <b>bold note\n" + goodLines
        << QStringList({"words.tsv:1:16: the version note's markup: <b> is not closed, so the "
                        "rest of the version box would be in it too; end it with </b>"});
    // Columns count from the note's start at 14: in <b><i>x</b></i> the </b> stands at 21.
    QTest::newRow("a version note's tags crossed")
        << tsv << "@version\t1.0\t<b><i>x</b></i>\n" + goodLines
        << QStringList({"words.tsv:1:21: the version note's markup: </b> comes while <i> is "
                        "open; close <i> first"});
    // In "See <a href=x" the < stands at 18, after See and a space.
    QTest::newRow("a version note's < not closed")
        << tsv << "@version\t1.0\tSee <a href=x and more\n" + goodLines
        << QStringList({"words.tsv:1:18: the version note's markup: a < that no > closes; end "
                        "the tag with >, or write &lt; for the sign itself"});
    // In "Words & more" the & stands at 20.
    QTest::newRow("a version note's bare &")
        << tsv << "@version\t1.0\tWords & more<br/>\n" + goodLines
        << QStringList({"words.tsv:1:20: the version note's markup: a & that begins no entity "
                        "such as &amp; or &lt;; write &amp; for the sign itself, or \"and\""});
    QTest::newRow("an English problem, once")
        << tsv << QByteArray("خانه\tkhaana\txɑna\thouse & home\n")
        << QStringList({"words.tsv:1:24: '&' (U+0026) in the English field, which the entry view "
                        "would read as markup; write \"and\""});
    QByteArray manyAmpersands;
    QStringList ampersandMessages;
    // Twenty-five lines, each with & at column 24: twenty messages, then one line counting the
    // other 5.
    for (int line = 1; line <= 25; ++line) {
        manyAmpersands += "خانه\tkhaana\txɑna\thouse & home " + QByteArray::number(line) + '\n';
        if (line <= 20)
            ampersandMessages << QStringLiteral("words.tsv:%1:24: '&' (U+0026) in the English "
                                                "field, which the entry view would read as "
                                                "markup; write \"and\"")
                                     .arg(line);
    }
    ampersandMessages << "words.tsv: …and 5 more of this kind (markup characters in the English "
                         "field)";
    QTest::newRow("many English problems, each counted once")
        << tsv << manyAmpersands << ampersandMessages;
    QTest::newRow("every Arabic letter of a Persian field")
        << tsv << QByteArray("كتابي\tketaab\tkɪtɑb\tbook\n")
        << QStringList({"words.tsv:1:1: the Arabic letter ك (U+0643) in the Persian field; write "
                        "the Persian letter ک (U+06A9)",
                        "words.tsv:1:5: the Arabic letter ي (U+064A) in the Persian field; write "
                        "the Persian letter ی (U+06CC)"});
    QTest::newRow("a Pashto letter")
        << tsv << QByteArray("ګل\tgol\tgʊl\tflower\n")
        << QStringList({"words.tsv:1:1: the Pashto letter ګ (U+06AB) in the Persian field; write "
                        "the Persian letter گ (U+06AF)"});
    // Question marks for every letter are read as letters lost in saving, with how to save as
    // UTF-8.
    QTest::newRow("Persian letters saved as ?")
        << tsv << QByteArray("????\tkhaana\txɑna\thouse\n")
        << QStringList({"words.tsv:1:1: the Persian field is \"????\": the letters were lost "
                        "when the file was saved in an encoding without Persian letters (such as "
                        "ANSI or Windows-1252). Type them again, and save the file as UTF-8: in "
                        "Notepad, File > Save As with Encoding \"UTF-8\"; in Excel, Save As "
                        "\"CSV UTF-8 (Comma delimited)\"; in LibreOffice, Character set "
                        "\"Unicode (UTF-8)\""});
    QTest::newRow("a column of notes without a header")
        << tsv << QByteArray("خانه\tkhaana\txɑna\thouse\tnoun\n")
        << QStringList({"words.tsv:1: expected 4 tab-separated fields (Persian, Glassman, IPA, "
                        "English), found 5; if the further fields are columns of your own, such "
                        "as notes, name the columns in a first line (Persian, Glassman, IPA, "
                        "English and a name for each of yours), and yours are ignored; otherwise "
                        "separate the fields with one TAB each"});
    // A header naming an extra column makes that column ignored, with a note saying which columns
    // are read.
    QTest::newRow("a column of notes that a header names")
        << QStringLiteral("words.csv")
        << QByteArray("Persian,Glassman,IPA,English,Notes\nخانه,khaana,xɑna,house,\"a noun, "
                      "common\"\n")
        << QStringList({"words.csv:1:1: note: the first line names the columns: Persian, "
                        "Glassman, IPA and English are read from columns 1, 2, 3, 4, and Notes "
                        "is ignored"});
    QTest::newRow("columns in another order that a header names")
        << tsv << QByteArray("Glassman\tPersian\tIPA\tEnglish\nkhaana\tخانه\txɑna\thouse\n")
        << QStringList({"words.tsv:1:1: note: the first line names the columns: Persian, "
                        "Glassman, IPA and English are read from columns 2, 1, 3, 4"});
    // Persian script in column 2 of every line, with no header, is reported once for each line.
    QTest::newRow("columns in another order")
        << tsv << QByteArray("khaana\tخانه\txɑna\thouse\nkhaana\tخانه\txɑna\thome\n")
        << QStringList({"words.tsv:1: the columns are in another order: the Persian script "
                        "stands in column 2. Put them in the order Persian, Glassman, IPA, "
                        "English, or name them in a first line, in the order they stand (such "
                        "as Glassman, Persian, IPA, English)",
                        "words.tsv:2: the columns are in another order: the Persian script "
                        "stands in column 2. Put them in the order Persian, Glassman, IPA, "
                        "English, or name them in a first line, in the order they stand (such "
                        "as Glassman, Persian, IPA, English)"});
    // Rows of empty fields, as a spreadsheet saves them, give no message at all.
    QTest::newRow("a spreadsheet's blank row")
        << QStringLiteral("words.csv") << QByteArray("خانه,khaana,xɑna,house\n,,,\n\t,\n")
        << QStringList();
    // Each of these files is named by its kind, with the steps to turn it into a source; explicit
    // lengths keep the NULs in the literals.
    QTest::newRow("an Excel 97-2003 workbook")
        << QStringLiteral("words.xls") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest", 12)
        << QStringList({"words.xls: the file is an Excel 97-2003 workbook (.xls) or another "
                        "Office document, not a text file. Save it as CSV: in Excel, File > Save "
                        "As \"CSV UTF-8 (Comma delimited)\"; in LibreOffice, File > Save As, "
                        "Text CSV (.csv), with Character set \"Unicode (UTF-8)\"."});
    QTest::newRow("a gzip file")
        << QStringLiteral("words.tsv.gz") << QByteArray("\x1F\x8B\x08\0rest", 8)
        << QStringList({"words.tsv.gz: the file is compressed with gzip (.gz), not a text file. "
                        "Unpack it first (gunzip FILE, or on Windows 7-Zip: Extract Here) and "
                        "build from the file inside."});
    QTest::newRow("a PDF document")
        << QStringLiteral("words.pdf") << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n")
        << QStringList({"words.pdf: the file is a PDF document, not a text file. Copy its words "
                        "into a spreadsheet or a text editor, four columns a headword, and save "
                        "that as CSV or as UTF-8 text."});

    // Notes name the line and the fix, and build all the same.
    QTest::newRow("English joined by a comma")
        << tsv << QByteArray("پسر\tpesar\tpɪsar\tson, boy\n")
        << QStringList({"words.tsv:1:17: note: \"son, boy\" looks like 2 English equivalents "
                        "joined by commas, of which a search finds only the first; if they are, "
                        "separate them with ; (son; boy)"});
    QTest::newRow("English joined by a slash")
        << tsv << QByteArray("او\too\tu\the/she; they\n")
        << QStringList({"words.tsv:1:9: note: \"he/she\" looks like 2 English equivalents "
                        "joined by \"/\", of which a search finds only the first; if they are, "
                        "separate them with ; (he; she)"});
    // A comma inside a longer phrase or in brackets gives no note, unlike "son, boy" above.
    QTest::newRow("a comma in a phrase or in brackets")
        << tsv
        << QByteArray("پلو\tpalaw\tpalaw\trice with lamb, carrots and raisins; to open (of "
                      "a door, a shop)\n")
        << QStringList();
    QTest::newRow("Glassman in the IPA field")
        << tsv << QByteArray("خانه\tkhaana\tkhaana\thouse\n")
        << QStringList({"words.tsv:1:13: note: the IPA \"khaana\" looks like a Glassman "
                        "transcription (kh, aa); the IPA writes خ x, ش ʃ, چ tʃ, غ ɣ, ژ ʒ, long a "
                        "ɑ, ee i, oo u, short e ɪ, short o ʊ and ی j: check that this field is "
                        "the IPA"});
    // When the IPA is the same as the Glassman, the note says so instead of naming Glassman
    // letters.
    QTest::newRow("an IPA field that is its Glassman")
        << tsv << QByteArray("دل\tdel\tdel\theart\nسر\tsar\tsar\thead\n")
        << QStringList({"words.tsv:1:8: note: the IPA \"del\" looks like a Glassman "
                        "transcription (the same as its Glassman field); the IPA writes خ x, ش "
                        "ʃ, چ tʃ, غ ɣ, ژ ʒ, long a ɑ, ee i, oo u, short e ɪ, short o ʊ and ی j: "
                        "check that this field is the IPA"});
    // Markup that opens and closes in order, with a known entity, passes without a message.
    QTest::newRow("a version note's markup that parses")
        << tsv << "@version\t1.0\tA <i>small</i> note<br/>&amp; <b>more</b>\n" + goodLines
        << QStringList();
}

// What a maker sees for a source, in full, from the reader itself.
void BuilderTest::sourceMessages()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, source);
    QFETCH(QStringList, messages);

    // The reader runs in this process, so every message is compared whole: errors first, then
    // notes, in order.
    HeadwordCount sink;
    DictionarySource reader(&sink);
    const bool sound = reader.parse(source, name);
    QCOMPARE(reader.errors() + reader.notes(), messages);
    // Notes never make a source unsound; only errors do.
    QCOMPARE(sound, reader.errors().isEmpty());
}

void BuilderTest::ipaReadings_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("notes");

    // Spellings whose IPA hangs on the letter after them, and an ezafe.
    const QByteArray byTheRules = goodLines
                                  + "حیات\thayaat\thajɑt\tlife\n"
                                    "طیاره\ttayyaara\ttajjɑra\taeroplane\n"
                                    "بلی\tbalay\tbale\tyes\n"
                                    "خیر\tkhair\txajr\tgoodness\n"
                                    "بادنجان رومی\tbaadenjaan-e roomee\tbɑdɪndʒɑnɪ rumi\ttomato\n";
    QTest::newRow("IPA by the rules") << byTheRules << QStringList();
    QTest::newRow("an IPA that the rules do not make")
        << byTheRules + "شیر\tshayr\tʃir\tlion\n"
        << QStringList({"words.tsv:8:11: note: the IPA \"ʃir\" does not read as the Glassman "
                        "\"shayr\": the transcription rules make it \"ʃer\"; write that in the "
                        "IPA field, or mend the Glassman if it is the IPA that is right"});
    // For ویتامین the note falls at the Glassman's v, column 9.
    QTest::newRow("a Glassman letter that the rules do not read")
        << byTheRules + "ویتامین\tvitaamin\twitɑmin\tvitamin\n"
        << QStringList({"words.tsv:8:9: note: the transcription rules do not read 'v' (U+0076) "
                        "in the Glassman \"vitaamin\", so its IPA \"witɑmin\" is not checked; "
                        "write the word with the spellings of the rules in "
                        "writing-a-dictionary.md"});
    // Two-letter names of lines, in letters that both transcriptions write alike.
    const auto name = [](int i) {
        // i % 12 picks the first letter and i / 12 the second, so names run bb, db, fb and on, and
        // i = 13 gives dd; every i under 144 gives a name of its own.
        static const char letters[] = "bdfklmnpqrst";
        return QByteArray(1, letters[i % 12]) + letters[i / 12];
    };
    QByteArray manyWrong;
    for (int i = 0; i < 25; ++i)
        manyWrong += "سر\tsa" + name(i) + "\tsa" + name(i) + "\thead\n";
    for (int i = 0; i < 22; ++i)
        manyWrong += "سر\tta" + name(i) + "\ttɑ" + name(i) + "\thead\n";
    QStringList wrongNotes;
    for (int i = 0; i < 20; ++i)
        wrongNotes << QStringLiteral("words.tsv:%1:9: note: the IPA \"tɑ%2\" does not read as "
                                     "the Glassman \"ta%2\": the transcription rules make it "
                                     "\"ta%2\"; write that in the IPA field, or mend the "
                                     "Glassman if it is the IPA that is right")
                          .arg(26 + i)
                          .arg(QLatin1String(name(i)));
    // 22 wrong lines: twenty notes, then the other 2 counted.
    wrongNotes << QStringLiteral("words.tsv: note: …and 2 more of this kind (IPA fields that do "
                                 "not read as their Glassman)");
    QTest::newRow("twenty notes, and the rest counted") << manyWrong << wrongNotes;
    // Another convention writes long vowels with ː: one note, and no line's.
    QTest::newRow("IPA by rules of its own")
        << QByteArray("خانه\tkhaana\txɑna\thouse\n"
                      "منزل\tmanzel\tmanzil\thouse\n"
                      "دل\tdel\tdil\theart\n")
        << QStringList({"words.tsv: note: the IPA of 2 of 3 headword lines is not what the "
                        "transcription rules of writing-a-dictionary.md make of their Glassman, "
                        "so this dictionary is taken to write its IPA by rules of its own, and "
                        "its IPA is not checked against them"});
}

// With --check, the IPA of each line is read against its Glassman where the
// dictionary follows the transcription rules.
void BuilderTest::ipaReadings()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, notes);

    HeadwordCount sink;
    DictionarySource reader(&sink);
    // With readings checked, as --check does, each IPA is read against its Glassman; the plain
    // reader below, as a build uses it, gives no note.
    reader.setReadingsChecked(true);
    QVERIFY2(reader.parse(source, QStringLiteral("words.tsv")),
             qPrintable(reader.errors().join('\n')));
    QCOMPARE(reader.notes(), notes);

    // A build leaves the check out.
    DictionarySource builder(&sink);
    QVERIFY(builder.parse(source, QStringLiteral("words.tsv")));
    QCOMPARE(builder.notes(), QStringList());
}

void BuilderTest::persianLetters_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("messages"); // empty when the headword is taken

    // The Afghan alphabet has the Pashto letters ځ and څ; other Pashto,
    // Arabic and Urdu letters are named with the Persian letter to write.
    QTest::newRow("ځ") << QByteArray("پوهنځی\tpohanzay\tpʊhanzaj\tfaculty\n") << QStringList();
    // The Afghan alphabet's ځ and څ are taken, as is a kasra after its letter.
    QTest::newRow("څ") << QByteArray("څارنوال\tsaarnawaal\tsɑrnawɑl\tprosecutor\n")
                       << QStringList();
    QTest::newRow("a kasra after its letter")
        << QByteArray("خانِه\tkhaana\txɑna\thouse\n") << QStringList();
    QTest::newRow("Pashto gaf")
        << QByteArray("ګل\tgol\tgʊl\tflower\n")
        << QStringList({"words.tsv:1:1: the Pashto letter ګ (U+06AB) in the Persian field; write "
                        "the Persian letter گ (U+06AF)"});
    // For ښ the message offers two letters, to be chosen by how the word is said.
    QTest::newRow("Pashto shin")
        << QByteArray("ښار\tshaar\tʃɑr\tcity\n")
        << QStringList({"words.tsv:1:1: the Pashto letter ښ (U+069A) in the Persian field; write "
                        "the Persian letter ش (U+0634) or س (U+0633), as the word is said in "
                        "Dari"});
    QTest::newRow("Pashto ye")
        << QByteArray("شېر\tsher\tʃer\tlion\n")
        << QStringList({"words.tsv:1:2: the Pashto letter ې (U+06D0) in the Persian field; write "
                        "the Persian letter ی (U+06CC)"});
    QTest::newRow("Arabic kaf")
        << QByteArray("كتاب\tketaab\tkɪtɑb\tbook\n")
        << QStringList({"words.tsv:1:1: the Arabic letter ك (U+0643) in the Persian field; write "
                        "the Persian letter ک (U+06A9)"});
    // Each refused letter is reported at its own column: ي of سيب at 2, ة of رحمة at 4.
    QTest::newRow("Arabic ye")
        << QByteArray("سيب\tseeb\tsib\tapple\n")
        << QStringList({"words.tsv:1:2: the Arabic letter ي (U+064A) in the Persian field; write "
                        "the Persian letter ی (U+06CC)"});
    QTest::newRow("teh marbuta")
        << QByteArray("رحمة\trahmat\trahmat\tmercy\n")
        << QStringList({"words.tsv:1:4: the Arabic letter ة (U+0629) in the Persian field; write "
                        "the Persian letter ه (U+0647), or ت (U+062A) where it is said t"});
    QTest::newRow("a presentation form")
        << QByteArray("\xEF\xBB\x9Bتاب\tketaab\tkɪtɑb\tbook\n")
        << QStringList({"words.tsv:1:1: the presentation form 'ﻛ' (U+FEDB) in the Persian "
                        "field, which no Persian keyboard types; write the letter ک"});
    QTest::newRow("a fatha before any letter")
        << QByteArray("\xD9\x8Eخانه\tkhaana\txɑna\thouse\n")
        << QStringList({"words.tsv:1:1: 'َ' (U+064E) follows no letter in the Persian field; "
                        "remove it, or write it after the letter it belongs to"});
}

// The Persian field takes the letters of lib/dari/letters.tsv and names the
// letter to write for each of their look-alikes.
void BuilderTest::persianLetters()
{
    QFETCH(QByteArray, line);
    QFETCH(QStringList, messages);

    HeadwordCount sink;
    DictionarySource reader(&sink);
    const bool sound = reader.parse(line, QStringLiteral("words.tsv"));
    QCOMPARE(reader.errors() + reader.notes(), messages);
    QCOMPARE(sound, messages.isEmpty());
    // A refused line is not handed to the sink, so the count is 0 for it and 1 for an accepted
    // line.
    QCOMPARE(sink.headwords, messages.isEmpty() ? 1 : 0);
}

void BuilderTest::changedTarget_data()
{
    QTest::addColumn<QStringList>("edits"); // made by hand to a dictionary of dumpedLines
    QTest::addColumn<QString>("change");    // empty when it is replaced as any other

    // Edited rows, a changed row count, and a table of the maker's own are each found and named.
    QTest::newRow("a row edited with sqlite3")
        << QStringList({"update english set english = 'abode' where eid = 2"})
        << "rows of english were edited";
    QTest::newRow("a link added") << QStringList({"insert into lr values (2, 2)"})
                                  << "lr has 4 rows where it was built with 3";
    // Deleting the version row shows as a row count that differs from the one built.
    QTest::newRow("a version row removed")
        << QStringList({"delete from version"}) << "version has 0 rows where it was built with 1";
    QTest::newRow("a table of the maker's own")
        << QStringList({"create table notes (word text, note text)"})
        << "notes is a table or view of its own";
    QTest::newRow("a column of the maker's own")
        << QStringList({"alter table dari add column note text"}) << "rows of dari were edited";
    // Without the build table there is nothing to compare the file with, so even edited rows are
    // replaced.
    QTest::newRow("an older builder's file, without the record")
        << QStringList({"drop table build", "update english set english = 'abode' where eid = 2"})
        << QString();
    // A new index alone is not counted as a change.
    QTest::newRow("a file changed only in its indexes")
        << QStringList({"create index mine on english(english, eid)"}) << QString();
}

// What a maker changed inside a dictionary is never replaced unseen: the
// message names it and the two ways on, and --replace replaces it.
void BuilderTest::changedTarget()
{
    QFETCH(QStringList, edits);
    QFETCH(QString, change);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, goodLines));
    QVERIFY(writeFile(target, dumpable));
    QVERIFY(createDatabase(target, edits));
    const QByteArray before = readFile(target);

    const Run run = build({sourcePath, target});
    if (change.isEmpty()) {
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // dumpable had a version row and goodLines has none, so 0 version rows show the file was
        // replaced.
        QCOMPARE(rows(target, "select count(*) from version"), QStringList({"0"}));
        return;
    }
    QCOMPARE(run.exitCode, 1);
    // The refusal opens with the target and why it was kept.
    QVERIFY2(run.err.startsWith(QStringLiteral("orvantis-build: %1 was left as it is: it was "
                                               "changed since orvantis-build wrote it (")
                                    .arg(target)),
             qPrintable(run.err));
    QVERIFY2(run.err.contains(change), qPrintable(run.err));
    // The message offers both ways on: dumping the file to a source, and --replace.
    QVERIFY2(
        run.err.contains(QStringLiteral("orvantis-build --dump %1 -o my-words.tsv").arg(target))
            && run.err.contains(QLatin1String("--replace")),
        qPrintable(run.err));
    QCOMPARE(readFile(target), before);
    QCOMPARE(files(dir), QStringList({"orvantis2.db", "words.tsv"}));

    const Run replaced = build({QStringLiteral("--replace"), sourcePath, target});
    QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
    // 0 version rows show the replaced file came from goodLines; the plain build after it succeeds
    // without --replace, so the new file counts again as one the builder wrote.
    QCOMPARE(rows(target, "select count(*) from version"), QStringList({"0"}));
    // The replaced file is a dictionary as built, which the next build replaces.
    QCOMPARE(build({sourcePath, target}).exitCode, 0);
}

// A read-only dictionary is kept from changes; --replace replaces it and
// keeps its permissions.
void BuilderTest::readOnlyTarget()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, goodLines));
    QVERIFY(writeFile(target, dumpable));
    // Read-only for everyone, compared below through the 0x7077 mask after the replacement.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    QVERIFY(QFile::setPermissions(target, readOnly));

    const Run run = build({sourcePath, target});
    QCOMPARE(run.exitCode, 1);
    // Without --replace a read-only target is refused with exactly this message.
    QCOMPARE(run.err, QStringLiteral("orvantis-build: %1 was left as it is: it is read-only, as a "
                                     "file kept from changes is. To replace it all the same, "
                                     "build again with --replace.\n")
                          .arg(target));
    // The refused target keeps its bytes.
    QCOMPARE(readFile(target), dumpable);

    const Run replaced = build({QStringLiteral("--replace"), sourcePath, target});
    QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
    QCOMPARE(rows(target, "select count(*) from dari"), QStringList({"2"}));
    // Replaced, the file keeps the read-only permissions it had.
    QCOMPARE(QFile::permissions(target) & 0x7077, readOnly);
}

// Two builds into one target: the second is refused while the first writes,
// naming it, and the first ends as it would alone.
void BuilderTest::secondBuild()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    const QString otherSource = dir.filePath(QStringLiteral("other.tsv"));
    // 300000 headwords keep the first build writing long enough for the second to meet it.
    QVERIFY(writeFile(sourcePath, manyHeadwords(300000)));
    QVERIFY(writeFile(target, dictionary));

    QProcess first;
    QVERIFY2(startedWriting(first, dir, {sourcePath, target}),
             "the build wrote no temporary file to meet it in");
    // The first builder's process id is taken while it runs, to match the one the refusal names.
    const qint64 firstProcess = first.processId();
    QVERIFY(writeFile(otherSource, goodLines));
    const Run second = build({otherSource, target});
    const Run firstRun = finished(first);
    // The second build is refused at once, with a message naming the target and the first
    // builder's process.
    QCOMPARE(second.exitCode, 1);
    QCOMPARE(second.err, QStringLiteral("orvantis-build: %1 was left as it is: another "
                                        "orvantis-build (process %2) is writing it now. Wait for "
                                        "it to end, then build again.\n")
                             .arg(target)
                             .arg(firstProcess));
    QVERIFY2(firstRun.exitCode == 0, qPrintable(firstRun.err));
    // The first build ends as it would alone: all 300000 headwords are there.
    QCOMPARE(rows(target, "select count(*) from dari"), QStringList({"300000"}));
}

// What was found sound to replace is what is replaced: a target written while
// the build runs is kept, and the build says why.
void BuilderTest::targetWrittenDuringBuild()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, manyHeadwords(300000)));
    QVERIFY(writeFile(target, dictionary));

    QProcess process;
    QVERIFY2(startedWriting(process, dir, {sourcePath, target}),
             "the build wrote no temporary file to meet it in");
    // The target is written over with the other dictionary while the build runs, and the build
    // must find that and keep it.
    QVERIFY(writeFile(target, dumpable));
    const Run run = finished(process);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("%1 was left as it is: it was written by another "
                                             "program or build while this one ran")
                                  .arg(target)),
             qPrintable(run.err));
    // What the other write left is kept, and no temporary file remains.
    QCOMPARE(readFile(target), dumpable);
    QCOMPARE(files(dir), QStringList({"orvantis2.db", "words.tsv"}));
}

void BuilderTest::sourceSavedDuringBuild_data()
{
    QTest::addColumn<bool>("inPlace");

    QTest::newRow("written over in place") << true;
    QTest::newRow("saved as a new file renamed over it") << false;
}

// An editor that saves the source while it is read: the build is refused,
// and the dictionary kept.
void BuilderTest::sourceSavedDuringBuild()
{
    QFETCH(bool, inPlace);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    const QByteArray source = manyHeadwords(300000);
    QVERIFY(writeFile(sourcePath, source));
    QVERIFY(writeFile(target, dictionary));

    QProcess process;
    QVERIFY2(startedWriting(process, dir, {sourcePath, target}),
             "the build wrote no temporary file to meet it in");
    // Half the source, written either over the file itself or as a new file renamed over it.
    const QByteArray saved = source.left(source.size() / 2);
    if (inPlace) {
        QVERIFY(writeFile(sourcePath, saved));
    } else {
        const QString savedPath = dir.filePath(QStringLiteral("words.tsv~"));
        QVERIFY(writeFile(savedPath, saved));
        // std::rename replaces the existing file in one step, which QFile::rename does not do when
        // the new name exists.
        QVERIFY(std::rename(QFile::encodeName(savedPath).constData(),
                            QFile::encodeName(sourcePath).constData())
                == 0);
    }
    const Run run = finished(process);
    QCOMPARE(run.exitCode, 1);
    // The refusal names the source and asks for another build.
    QVERIFY2(run.err.startsWith(QStringLiteral("orvantis-build: %1 changed while it was read (a "
                                               "program saved it during the build), so what was "
                                               "read is neither the old text nor the new; build "
                                               "again\n")
                                    .arg(sourcePath)),
             qPrintable(run.err));
    QCOMPARE(readFile(target), dictionary);
}

// The entry view lists a headword's English equivalents as its line gives
// them, with the window's own statement, also where a text stood on an
// earlier line first.
void BuilderTest::equivalentsInLineOrder()
{
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, "پسر\tpesar\tpɪsar\tson; boy\n"
                                  "بچه\tbacha\tbatʃa\tchild; son; boy\n"
                                  "کاکا\tkaakaa\tkɑkɑ\tuncle; paternal uncle\n"
                                  "ماما\tmaamaa\tmɑmɑ\tmaternal uncle; uncle\n"));
    QCOMPARE(build({sourcePath, target}).exitCode, 0);
    const QStringList expected[] = {{"son", "boy"},
                                    {"child", "son", "boy"},
                                    {"uncle", "paternal uncle"},
                                    {"maternal uncle", "uncle"}};
    // The query has no ORDER BY, like the window's statement, so the order checked is the one
    // SQLite returns for it.
    for (int did = 1; did <= 4; ++did)
        QCOMPARE(rows(target, QStringLiteral("select english from english,lr where "
                                             "lr.eid=english.eid and lr.did=%1;")
                                  .arg(did)),
                 expected[did - 1]);
}

// Every headword of the bundled dictionary, built, shows its English in the
// order of its line.
void BuilderTest::bundledEquivalentsInLineOrder()
{
    // A sink that keeps each headword's English in the order of its line, joined by |.
    struct Lines : DictionarySource::Sink
    {
        bool addHeadword(const DictionarySource::Headword &headword, int, int *, QString *) override
        {
            english << headword.english.join(QLatin1Char('|'));
            return true;
        }
        bool addVersion(const DictionarySource::Version &) override { return true; }
        QStringList english;
    };
    Lines lines;
    DictionarySource source(&lines);
    // The parser reads the bundled source in this process to give each headword's English in line
    // order.
    QVERIFY(source.parse(readFile(QStringLiteral(SAMPLE_SOURCE)), QStringLiteral("sample.tsv")));
    QVERIFY(lines.english.size() > 1000);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QCOMPARE(build({QStringLiteral(SAMPLE_SOURCE), target}).exitCode, 0);
    QStringList shown;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("order"));
        db.setDatabaseName(target);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.prepare(QStringLiteral(
            "select english from english,lr where lr.eid=english.eid and lr.did=?;")));
        // Headword numbers run from 1 in line order, so did i is entry i - 1 of the parser's list.
        for (int did = 1; did <= lines.english.size(); ++did) {
            query.bindValue(0, did);
            QVERIFY(query.exec());
            QStringList english;
            while (query.next())
                english << query.value(0).toString();
            shown << english.join(QLatin1Char('|'));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("order"));
    int differ = 0;
    for (int i = 0; i < shown.size(); ++i)
        differ += shown.at(i) != lines.english.at(i);
    // The count of headwords that differ, rather than a first mismatch, is what a failure shows.
    QCOMPARE(differ, 0);
}

// --dump -o writes a new file, whole, that builds the same dictionary; an
// existing file is written over only with --replace.
void BuilderTest::dumpToFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    const QString dumpPath = dir.filePath(QStringLiteral("my-words.tsv"));
    const QString rebuilt = dir.filePath(QStringLiteral("rebuilt.db"));
    QVERIFY(writeFile(target, dumpable));

    const Run run = build({QStringLiteral("--dump"), target, QStringLiteral("-o"), dumpPath});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(run.err.isEmpty());
    // The summary goes to standard output: the file written, the dictionary read, and its counts.
    QCOMPARE(run.out, QStringLiteral("%1: the source of %2, 2 headwords, 2 English words, 3 "
                                     "links\n")
                          .arg(dumpPath, target));
    const QByteArray dumped = readFile(dumpPath);
    // The dump's last line counts its headwords, so a dump cut off would lack it.
    QVERIFY2(dumped.endsWith("\n# end of the dump: 2 headwords\n"), dumped.constData());
    // 0x7077 leaves out the bits for the user running the test; the dump is readable by all and
    // writable by its owner.
    QCOMPARE(QFile::permissions(dumpPath) & 0x7077,
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    QCOMPARE(build({dumpPath, rebuilt}).exitCode, 0);
    QCOMPARE(dictionaryRows(rebuilt, true), dictionaryRows(target, true));

    // Standard output gets the same text, for pipes.
    QCOMPARE(build({QStringLiteral("--dump"), target}).out.toUtf8(), dumped);

    const QByteArray mine = "# my words, with my comments\n" + goodLines;
    QVERIFY(writeFile(dumpPath, mine));
    const Run again = build({QStringLiteral("--dump"), target, QStringLiteral("-o"), dumpPath});
    QCOMPARE(again.exitCode, 1);
    // An existing file may be a source with comments of its own, so it is not written over without
    // --replace.
    QCOMPARE(again.err, QStringLiteral("orvantis-build: %1 exists, and may be a source with "
                                       "comments of your own; name a new file, or give "
                                       "--replace to write over it; nothing was written.\n")
                            .arg(dumpPath));
    QCOMPARE(readFile(dumpPath), mine);
    const Run replaced = build({QStringLiteral("--replace"), QStringLiteral("--dump"), target,
                                QStringLiteral("-o"), dumpPath});
    QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.err));
    QCOMPARE(readFile(dumpPath), dumped);
    // Nothing else is left, so neither dump left a temporary file.
    QCOMPARE(files(dir), QStringList({"my-words.tsv", "orvantis2.db", "rebuilt.db"}));
}

void BuilderTest::dumpRefusedFile_data()
{
    QTest::addColumn<QStringList>("arguments"); // {dict} is the dictionary, {src} a source
    QTest::addColumn<QString>("message");

    QTest::newRow("the names swapped")
        << QStringList({"--dump", "{src}", "-o", "{dict}"})
        << "{src} is not a dictionary but a text file, such as a source: were the names swapped? "
           "Write orvantis-build --dump DICTIONARY -o SOURCE; nothing was written.";
    QTest::newRow("over a dictionary, even with --replace")
        << QStringList({"--replace", "--dump", "{dict}", "-o", "{other}"})
        << "{other} is an SQLite database, such as a dictionary, and a dump is a text file; name "
           "a new file for the source, such as my-words.tsv; nothing was written.";
    QTest::newRow("over the dictionary itself")
        << QStringList({"--replace", "--dump", "{dict}", "-o", "{dict}"})
        << "the source to write, {dict}, is the dictionary itself";
}

// A dump never writes over a dictionary, nor over a source it was not told
// to, whatever the order of the names.
void BuilderTest::dumpRefusedFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString dictionaryPath = dir.filePath(QStringLiteral("orvantis2.db"));
    const QString sourcePath = dir.filePath(QStringLiteral("my-words.tsv"));
    const QString other = dir.filePath(QStringLiteral("other.db"));
    QVERIFY(writeFile(dictionaryPath, dumpable));
    QVERIFY(writeFile(sourcePath, goodLines));
    QVERIFY(writeFile(other, dictionary));
    // Replaces each placeholder with its path in the arguments and in the expected message;
    // {other} is a copy of the first dictionary.
    const auto named = [&](QString text) {
        return text.replace(QLatin1String("{dict}"), dictionaryPath)
            .replace(QLatin1String("{src}"), sourcePath)
            .replace(QLatin1String("{other}"), other);
    };
    QStringList args;
    for (const QString &arg : arguments)
        args << named(arg);

    const Run run = build(args);
    QCOMPARE(run.exitCode, 1);
    // The message names the paths as given, once the placeholders are filled.
    QVERIFY2(run.err.startsWith(QStringLiteral("orvantis-build: ") + named(message)),
             qPrintable(run.err));
    QCOMPARE(readFile(dictionaryPath), dumpable);
    QCOMPARE(readFile(sourcePath), goodLines);
    QCOMPARE(readFile(other), dictionary);
    // None of the three files changed and no new one appeared.
    QCOMPARE(files(dir), QStringList({"my-words.tsv", "orvantis2.db", "other.db"}));
}

void BuilderTest::cutOffDump_data()
{
    QTest::addColumn<int>("cut"); // bytes taken off the end, or -1 for a line taken out
    QTest::addColumn<QString>("message");

    const QString missing = QStringLiteral(
        "the dump was cut off: it ends here, without its last line \"# end of the dump: ");
    // sizeof a literal counts its closing NUL, so this is 31: the last line's 30 characters plus
    // its newline.
    QTest::newRow("its last line missing")
        << int(sizeof "# end of the dump: 3 headwords") << missing;
    // 33 characters plus one, 34: the last line, its newline, the newline before it and the ng of
    // spring, so the dump ends inside that line at spri.
    QTest::newRow("cut inside a line")
        << int(sizeof "ng\n# end of the dump: 3 headwords") << missing;
    // -1 takes out the منزل line instead, leaving the last line's count of 3 wrong.
    QTest::newRow("a line taken out")
        << -1 << "the dump's last line counts 3 headwords, but it holds 2: it was cut off";
}

// A dump that was stopped, or lost lines, is never built.
void BuilderTest::cutOffDump()
{
    QFETCH(int, cut);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    QVERIFY(writeFile(sourcePath, goodLines + "بهار\tbahaar\tbahɑr\tspring\n"));
    QCOMPARE(build({sourcePath, target}).exitCode, 0);
    QByteArray dumped = build({QStringLiteral("--dump"), target}).out.toUtf8();
    // The dump of three headwords ends in its count line, which each row then cuts off or makes
    // wrong.
    QVERIFY(dumped.endsWith("# end of the dump: 3 headwords\n"));
    if (cut > 0) {
        dumped.chop(cut);
    } else {
        // The line removed runs from منزل to its newline, inclusive.
        const int line = dumped.indexOf("منزل");
        dumped.remove(line, dumped.indexOf('\n', line) + 1 - line);
    }
    QVERIFY(writeFile(sourcePath, dumped));
    const QByteArray before = readFile(target);

    const Run run = build({sourcePath, target});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    // A dump refused as a source leaves the target as it was.
    QCOMPARE(readFile(target), before);
}

// The dump reads its source back through the builder's reader: a row that
// the builder would refuse is named, and no source written.
void BuilderTest::dumpReadBack()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    const QString dumpPath = dir.filePath(QStringLiteral("my-words.tsv"));
    QVERIFY(writeFile(target, dumpable));
    // An Arabic kaf in headword 2 makes the dump a source the builder would refuse.
    QVERIFY(
        createDatabase(target, {"update dari set persian = 'منزك', dari = 'منزك' where did = 2"}));

    // Both ways of dumping, to a file with -o and to standard output, refuse it the same way and
    // write nothing.
    for (const bool toFile : {true, false}) {
        const Run run = build(toFile ? QStringList({"--dump", target, "-o", dumpPath})
                                     : QStringList({"--dump", target}));
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty());
        // The message names the dictionary and the headword number, with the fault as the builder
        // states it for a source.
        QVERIFY2(run.err.startsWith(target
                                    + QStringLiteral(": headword 2: the Arabic letter ك "
                                                     "(U+0643) in the Persian field")),
                 qPrintable(run.err));
        // It ends by saying that no source was written and how to go on.
        QVERIFY2(run.err.endsWith(QLatin1String("orvantis-build: no source was written, since "
                                                "the builder would refuse it; change the rows "
                                                "named (with the sqlite3 shell, for example) and "
                                                "dump again.\n")),
                 qPrintable(run.err));
        QCOMPARE(files(dir), QStringList({"orvantis2.db"}));
    }
}

// A dump of a large dictionary shows on a terminal how far it is.
void BuilderTest::dumpProgress()
{
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        QSKIP("needs script(1) from util-linux to give the builder a terminal");
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    const QString dumpPath = dir.filePath(QStringLiteral("dumped.tsv"));
    // 20000 headwords make the dump long enough for progress to show, counted here at 4096.
    QVERIFY(writeFile(sourcePath, manyHeadwords(20000)));
    QCOMPARE(build({sourcePath, target}).exitCode, 0);

    QProcess process;
    process.start(script, {"-qfec",
                           QStringLiteral("'%1' --dump '%2' -o '%3' 2>&1 >/dev/null")
                               .arg(QStringLiteral(BUILDER_PATH), target, dumpPath),
                           "/dev/null"});
    const Run run = finished(process);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(
        run.out.contains(QStringLiteral("\rorvantis-build: writing the source of %1: 4096 of 20000 "
                                        "headwords")
                             .arg(target)),
        qPrintable(run.out));
    QVERIFY2(run.out.endsWith(QLatin1String("\r\x1b[K")), qPrintable(run.out));
    QVERIFY(readFile(dumpPath).endsWith("# end of the dump: 20000 headwords\n"));
}

// A dump stopped while it writes leaves no file behind, and no source.
void BuilderTest::killedDump()
{
#ifdef Q_OS_WIN
    QSKIP("Windows sends no signal to another process");
#else
    QTemporaryDir dir;
    const QString sourcePath = dir.filePath(QStringLiteral("words.tsv"));
    const QString target = dir.filePath(QStringLiteral("orvantis2.db"));
    const QString dumpPath = dir.filePath(QStringLiteral("dumped.tsv"));
    QVERIFY(writeFile(sourcePath, manyHeadwords(300000)));
    QCOMPARE(build({sourcePath, target}).exitCode, 0);
    // The source is removed so the folder holds only the dictionary, and a second entry can only
    // be the dump's output appearing.
    QVERIFY(QFile::remove(sourcePath));

    QProcess process;
    process.start(QStringLiteral(BUILDER_PATH), {"--dump", target, "-o", dumpPath});
    QVERIFY(process.waitForStarted());
    QElapsedTimer timer;
    timer.start();
    // Waits up to 120 s for that second entry before the dump is stopped.
    while (files(dir).size() < 2 && process.state() == QProcess::Running
           && timer.elapsed() < 120000)
        QTest::qWait(2);
    QCOMPARE(files(dir).size(), 2);
    QCOMPARE(kill(pid_t(process.processId()), SIGINT), 0);
    QVERIFY(process.waitForFinished(60000));
    // Stopped by SIGINT the dump ends as a crash, and its partial file is gone.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(files(dir), QStringList({"orvantis2.db"}));
#endif
}

// No GUI is needed: the builder and the parser are all these tests run.
QTEST_GUILESS_MAIN(BuilderTest)
#include "tst_builder.moc"
