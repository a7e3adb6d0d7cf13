// SPDX-License-Identifier: GPL-3.0-or-later
#include "testsupport.h"
#include "window.h"
#include "windowdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextEdit>
#include <QtTest>

// Whatever file stands in for the dictionary, a whole session with it must
// neither crash nor show anything but what the failure rules say, and must
// leave the file as it was.

namespace {

// One column of the one-word dictionary: its table, its name, its SQL type and the literal
// inserted into it.
struct Column
{
    const char *table;
    const char *name;
    const char *type;
    const char *value;
};

// Each table's columns in order; dictionaryWithout makes one create and one insert per table from
// them, and the later inserts that name no columns fill them in this order.
const Column columns[] = {
    {"dari", "did", "integer", "1"},
    {"dari", "glassman", "text", "'khaana'"},
    {"dari", "ipa", "text", "'xɑna'"},
    {"dari", "persian", "text", "'خانه'"},
    {"dari", "dari", "text", "'خانه'"},
    {"english", "eid", "integer", "1"},
    {"english", "english", "text", "'house'"},
    {"lr", "eid", "integer", "1"},
    {"lr", "did", "integer", "1"},
    {"version", "version", "text", "'1'"},
    {"version", "note", "text", "'note'"},
};

// A one-word dictionary without the named table or column ("dari",
// "dari.ipa", "dic", ...).
QStringList dictionaryWithout(const QString &omitted = QString())
{
    // For an omitted "dari.ipa" the table dari is made without ipa and its insert names only its
    // four other columns; for an omitted "english" neither statement is made for that table.
    QStringList statements;
    for (const char *table : {"dari", "english", "lr", "version"}) {
        if (omitted == QLatin1String(table))
            continue;
        QStringList definitions;
        QStringList names;
        QStringList values;
        for (const Column &column : columns) {
            const QString name = QStringLiteral("%1.%2").arg(column.table, column.name);
            if (qstrcmp(column.table, table) != 0 || name == omitted)
                continue;
            definitions << QStringLiteral("%1 %2").arg(column.name, column.type);
            names << column.name;
            values << column.value;
        }
        statements << QStringLiteral("create table %1 (%2)").arg(table, definitions.join(", "))
                   << QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(table, names.join(", "), values.join(", "));
    }
    // Without dic.persian the view still exists but shows dari under another name; without dic,
    // dari or dari.persian no view is made at all.
    if (omitted == QLatin1String("dic.persian"))
        statements << "create view dic as select dari as word from dari";
    else if (omitted != QLatin1String("dic") && omitted != QLatin1String("dari")
             && omitted != QLatin1String("dari.persian"))
        statements << "create view dic as select persian from dari";
    return statements;
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    // A fixed seed gives the same bytes on every run, so a failing row can be repeated as it was.
    QRandomGenerator generator(20261216);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString shortened(const QString &text)
{
    // Megabyte values are recorded by length alone: 'kh' and a million characters give "<1000002
    // characters>".
    return text.size() > 40 ? QStringLiteral("<%1 characters>").arg(text.size()) : text;
}

// What the four searches record when every table is sound: one suggestion in each mode, and each
// picked entry showing one table.
const QString good = "English: house[1] | IPA: xɑna[1] | Glassman: khaana[1] | Dari: خانه[1]";
const QString version = "<b>Version 1</b><br/>note<p>";
// A file SQLite cannot read: all four suggestion queries fail (S4), nothing is picked (D0) and the
// version box is empty.
const QString nothing = "English: | IPA: | Glassman: | Dari: | S4 D0 | ";

} // namespace

class BadFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void session_data();
    void session();
};

void BadFilesTest::cleanup()
{
    // Each row's window leaves the default connection registered; removing it lets the next row's
    // window add it again.
    removeDefaultConnection();
}

void BadFilesTest::session_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("statements");
    // expected is the session's record joined by " | ": for each mode the suggestions shown, each
    // with the number of tables its entry showed in brackets, then the counts of suggestion and
    // definition warnings, then the version box text.
    QTest::addColumn<QString>("expected");

    const QByteArray none;
    const QStringList sql;

    QTest::newRow("good") << none << dictionaryWithout() << good + " | S0 D0 | " + version;
    QTest::newRow("text file") << QByteArray("This is not a dictionary.\n") << sql << nothing;
    // The rows with bytes write them as the file; their statements list is empty and is used only
    // when bytes is null.
    QTest::newRow("random bytes") << randomBytes(8192) << sql << nothing;
    QTest::newRow("zero-length") << QByteArray("") << sql << nothing;

    // Without dari the three modes that read it fail (S3); English still suggests house, but its
    // entry fails (D1) and shows no table.
    QTest::newRow("no dari") << none << dictionaryWithout("dari")
                             << "English: house[0] | IPA: | Glassman: | Dari: | S3 D1 | " + version;
    QTest::newRow("no english")
        << none << dictionaryWithout("english")
        << "English: | IPA: xɑna[1] | Glassman: khaana[1] | Dari: خانه[1] | S1 D3 | " + version;
    QTest::newRow("no lr")
        << none << dictionaryWithout("lr")
        << "English: house[0] | IPA: xɑna[1] | Glassman: khaana[1] | Dari: خانه[1] | S0 D4 | "
               + version;
    QTest::newRow("no version") << none << dictionaryWithout("version") << good + " | S0 D0 | ";
    QTest::newRow("no dic")
        << none << dictionaryWithout("dic")
        << "English: house[1] | IPA: xɑna[1] | Glassman: khaana[1] | Dari: | S1 D0 | " + version;

    // Without dari.did suggestions still come, but each of the four picked entries fails (D4) and
    // shows no table.
    QTest::newRow("no dari.did")
        << none << dictionaryWithout("dari.did")
        << "English: house[0] | IPA: xɑna[0] | Glassman: khaana[0] | Dari: خانه[0] | S0 D4 | "
               + version;
    QTest::newRow("no dari.glassman")
        << none << dictionaryWithout("dari.glassman")
        << "English: house[0] | IPA: xɑna[0] | Glassman: | Dari: خانه[0] | S1 D3 | " + version;
    QTest::newRow("no dari.ipa")
        << none << dictionaryWithout("dari.ipa")
        << "English: house[0] | IPA: | Glassman: khaana[0] | Dari: خانه[0] | S1 D3 | " + version;
    QTest::newRow("no dari.persian")
        << none << dictionaryWithout("dari.persian")
        << "English: house[0] | IPA: xɑna[0] | Glassman: khaana[0] | Dari: | S1 D3 | " + version;
    QTest::newRow("no dari.dari") << none << dictionaryWithout("dari.dari")
                                  << good + " | S1 D0 | " + version;
    QTest::newRow("no english.eid")
        << none << dictionaryWithout("english.eid")
        << "English: house[0] | IPA: xɑna[1] | Glassman: khaana[1] | Dari: خانه[1] | S0 D4 | "
               + version;
    QTest::newRow("no english.english")
        << none << dictionaryWithout("english.english")
        << "English: | IPA: xɑna[1] | Glassman: khaana[1] | Dari: خانه[1] | S1 D3 | " + version;
    for (const char *column : {"lr.eid", "lr.did"}) {
        QTest::newRow(qPrintable(QStringLiteral("no ") + column))
            << none << dictionaryWithout(column)
            << "English: house[0] | IPA: xɑna[1] | Glassman: khaana[1] | Dari: خانه[1] | S0 D4 "
               "| " + version;
    }
    for (const char *column : {"version.version", "version.note"}) {
        QTest::newRow(qPrintable(QStringLiteral("no ") + column))
            << none << dictionaryWithout(column) << good + " | S0 D0 | ";
    }
    QTest::newRow("no dic.persian")
        << none << dictionaryWithout("dic.persian")
        << "English: house[1] | IPA: xɑna[1] | Glassman: khaana[1] | Dari: | S1 D0 | " + version;

    // Rows of NULLs add no suggestion; the version box lists the NULL row with an empty label and
    // note.
    QTest::newRow("NULL in every column")
        << none
        << dictionaryWithout()
               + QStringList{"insert into dari values (NULL, NULL, NULL, NULL, NULL)",
                             "insert into english values (NULL, NULL)",
                             "insert into lr values (NULL, NULL)",
                             "insert into version values (NULL, NULL)"}
        << good + " | S0 D0 | " + version + "<b>Version </b><br/><p>";
    // A text did and a link to a headword 0 that is not there still let the new headword be
    // suggested and its entry show one table; numbers in the version's text columns show as their
    // digits.
    QTest::newRow("text in did, numbers in text columns")
        << none
        << dictionaryWithout()
               + QStringList{"insert into dari values ('x', 'khaanum', 'xɑnum', 'خانم', 'خانم')",
                             "insert into lr values (1, 0)", "insert into version values (2, 3)"}
        << "English: house[1] | IPA: xɑna[1], xɑnum[1] | Glassman: khaana[1], khaanum[1] | "
           "Dari: خانم[1], خانه[1] | S0 D0 | "
               + version + "<b>Version 2</b><br/>3<p>";
    // hex(zeroblob(250000)) is 500000 '0's; replacing each with a two-character text gives a
    // million characters, and the two-letter prefix makes 1000002.
    QTest::newRow("megabyte values")
        << none
        << dictionaryWithout()
               + QStringList{"create temp view half as select hex(zeroblob(250000)) as zeros",
                             "insert into dari select 2, 'kh' || replace(zeros, '0', 'a '), "
                             "'xɑ' || replace(zeros, '0', 'ɑ '), 'خا' || replace(zeros, '0', 'ب "
                             "'), "
                             "'خا' from half",
                             "insert into lr values (1, 2)"}
        << "English: house[2] | IPA: xɑna[1], <1000002 characters>[1] | Glassman: <1000002 "
           "characters>[1], khaana[1] | Dari: <1000002 characters>[1], خانه[1] | S0 D0 | "
               + version;
    // Markup in values is listed in the suggestions as it stands, and the version box carries the
    // label and the note unescaped.
    QTest::newRow("markup and script in values")
        << none
        << dictionaryWithout()
               + QStringList{"insert into dari values (2, 'kh<script>alert(1)</script>', "
                             "'xɑ<b>', 'خا<i>', 'خا<i>')",
                             "insert into english values (2, 'ho<img src=\"x.png\">')",
                             "insert into lr values (2, 2)",
                             "insert into version values ('<script>x()</script>', '<i>')"}
        << "English: ho<img src=\"x.png\">[1], house[1] | IPA: xɑ<b>[1], xɑna[1] | Glassman: "
           "kh<script>alert(1)</script>[1], khaana[1] | Dari: خا<i>[1], خانه[1] | S0 D0 | "
               + version + "<b>Version <script>x()</script></b><br/><i><p>";
    // Links whose English or headword row does not exist add no table and no warning.
    QTest::newRow("links to nothing")
        << none << dictionaryWithout() + QStringList{"insert into lr values (7, 1), (1, 99)"}
        << good + " | S0 D0 | " + version;
}

void BadFilesTest::session()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, statements);
    QFETCH(QString, expected);

    WorkingDirectory dir;
    // A null array marks the rows built from SQL; the zero-length row's QByteArray("") is empty
    // but not null, so it writes an empty file.
    if (bytes.isNull()) {
        QVERIFY(createDatabase(dir.databasePath(), statements));
    } else {
        QFile file(dir.databasePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QByteArray before = readFile(dir.databasePath());
    // The bytes and the modification time are taken now to show at the end that the session
    // neither wrote the file nor touched it.
    const QDateTime modified = QFileInfo(dir.databasePath()).lastModified();

    QStringList parts;
    // The log and the answerer are made before the window, so messages and boxes from its start
    // are caught too.
    MessageLog log;
    MessageBoxAnswerer answerer;
    {
        // The window lives only in this scope, so it is gone before the file and the folder are
        // checked.
        Window window;
        QVERIFY(!window.hasStartupFailed());
        WindowDriver driver(&window);
        driver.substringCheckBox->setChecked(true);

        const QStringList texts = {"ho", "xɑ", "kh", "خا"};
        // The mode index follows the combo box, English, IPA, Glassman and Dari, and texts gives
        // the start of each mode's value in the one-word dictionary.
        for (int mode = 0; mode < texts.size(); ++mode) {
            driver.searchEdit->clear();
            driver.comboBox->setCurrentIndex(mode);
            driver.type(texts.at(mode));
            const QStringList suggestions = driver.items();
            QVERIFY(suggestions.size() <= 25);
            QStringList items;
            for (int i = 0; i < suggestions.size(); ++i) {
                driver.pick(i);
                // The count of "<table" in the view's HTML after picking tells whether the entry
                // loaded: 1 for a sound one, 0 when its query failed.
                items << QStringLiteral("%1[%2]")
                             .arg(shortened(suggestions.at(i)))
                             .arg(driver.view->toHtml().count(QLatin1String("<table")));
            }
            parts << driver.comboBox->currentText() + QLatin1Char(':')
                         + (items.isEmpty() ? QString() : QLatin1Char(' ') + items.join(", "));
        }

        int suggestionWarnings = 0;
        int definitionWarnings = 0;
        // Every warning must be a QSqlError logged from window.cpp in the default category by one
        // of the two update functions; a warning from any other function fails the row.
        for (const MessageLog::Entry &warning : log.warnings()) {
            QVERIFY(warning.file.endsWith(QLatin1String("window.cpp")));
            QCOMPARE(warning.category, QStringLiteral("default"));
            QVERIFY(warning.message.startsWith(QLatin1String("QSqlError(")));
            if (warning.function == QLatin1String("void Window::updateSuggestions()"))
                ++suggestionWarnings;
            else if (warning.function
                     == QLatin1String("void Window::updateDefinition(const QString&)"))
                ++definitionWarnings;
            else
                QFAIL(qPrintable(warning.function));
        }
        parts << QStringLiteral("S%1 D%2").arg(suggestionWarnings).arg(definitionWarnings);

        window.findChild<QPushButton *>("versionButton")->click();
        // Exactly one box must appear; its text, as the answerer recorded it, joins the record.
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.first().title, QStringLiteral("Version Information"));
        parts << answerer.boxes.first().text;
    }

    QCOMPARE(parts.join(QLatin1String(" | ")), expected);
    QVERIFY(readFile(dir.databasePath()) == before);
    QCOMPARE(QFileInfo(dir.databasePath()).lastModified(), modified);
    // Hidden files are listed too, so a journal or WAL left beside the dictionary would fail the
    // row.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"orvantis2.db"});
}

QTEST_MAIN(BadFilesTest)
#include "tst_badfiles.moc"
