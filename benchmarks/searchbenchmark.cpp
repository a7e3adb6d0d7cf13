// searchbenchmark: times the suggestions that one keystroke brings up.
//
//     searchbenchmark PATH
//
// PATH is a dictionary named orvantis2.db, usually written by makedictionary.
// The benchmark runs in its directory, because the window opens orvantis2.db
// from the current directory, and drives a real Window through its widgets.

#include "window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVariant>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Runs of each case after the warm-up, unless the time budget runs out first:
// a substring search that scans the whole table can take a tenth of a second.
const int warmUpRuns = 5;
const int maximumRuns = 200;
const int minimumRuns = 10;
const qint64 budgetNanoseconds = 2000000000;

const int limit = 25;
const double targetMilliseconds = 2.0;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

struct Source
{
    const char *table;
    const char *column;
};

// What Window::updateSuggestions searches; keep these in step with window.cpp.
Source prefixSource(Window::SearchMode mode)
{
    switch (mode) {
    case Window::English:
        return {"english", "english"};
    case Window::IPA:
        return {"dari", "ipa"};
    case Window::Dari:
        return {"dic", "persian"};
    case Window::Glassman:
        break;
    }
    return {"dari", "glassman"};
}

Source substringSource(Window::SearchMode mode)
{
    if (mode == Window::Dari)
        return {"dari", "dari"};
    return prefixSource(mode);
}

QString modeName(Window::SearchMode mode)
{
    switch (mode) {
    case Window::English:
        return QStringLiteral("English");
    case Window::IPA:
        return QStringLiteral("IPA");
    case Window::Dari:
        return QStringLiteral("Dari");
    case Window::Glassman:
        break;
    }
    return QStringLiteral("Glassman");
}

QString sql(const char *pattern, Source source)
{
    return QString::fromLatin1(pattern).arg(QLatin1String(source.table),
                                            QLatin1String(source.column));
}

struct Case
{
    Window::SearchMode mode;
    QString text;
};

// Texts of one to five characters for each key: first prefixes that match
// thousands or hundreds of the headwords makedictionary writes, then prefixes
// that match only a few, so that the substring search has room to run.
QVector<Case> cases()
{
    const QStringList english = {"s", "st", "str", "stre", "strea",
                                 "x", "ex", "kiq", "omur", "mourd"};
    const QStringList ipa = {"k", "kɑ", "kɑr", "kɑra", "dʒatʃ", "ʒ", "uʒ", "ʒul", "fumu", "qɑbʊk"};
    const QStringList glassman = {"a", "ka", "sha", "shaa", "shaar",
                                  "u", "ew", "ezq", "yong", "gholo"};
    const QStringList dari = {"ا", "کا", "کار", "کارا", "کارنا", "ژ", "ژغ", "ژشگ", "زنیم", "بیکله"};

    QVector<Case> all;
    for (const QString &text : english)
        all.append({Window::English, text});
    for (const QString &text : ipa)
        all.append({Window::IPA, text});
    for (const QString &text : glassman)
        all.append({Window::Glassman, text});
    for (const QString &text : dari)
        all.append({Window::Dari, text});
    return all;
}

struct Timing
{
    double median = 0;
    double percentile95 = 0;
    int runs = 0;
    int items = 0;
};

Timing measure(const std::function<int()> &once, const std::function<void()> &between)
{
    Timing timing;
    for (int i = 0; i < warmUpRuns; ++i) {
        once();
        between();
    }

    QVector<double> milliseconds;
    QElapsedTimer budget;
    budget.start();
    while (milliseconds.size() < maximumRuns
           && (milliseconds.size() < minimumRuns || budget.nsecsElapsed() < budgetNanoseconds)) {
        QElapsedTimer timer;
        timer.start();
        timing.items = once();
        milliseconds.append(timer.nsecsElapsed() / 1e6);
        between();
    }

    std::sort(milliseconds.begin(), milliseconds.end());
    const int n = milliseconds.size();
    timing.runs = n;
    timing.median =
        n % 2 ? milliseconds.at(n / 2) : (milliseconds.at(n / 2 - 1) + milliseconds.at(n / 2)) / 2;
    timing.percentile95 = milliseconds.at(int(std::ceil(0.95 * n)) - 1);
    return timing;
}

QString queryPlan(const QString &statement)
{
    QSqlQuery query;
    if (!query.exec(QStringLiteral("explain query plan ") + statement))
        return query.lastError().text();
    QStringList steps;
    while (query.next())
        steps << query.value(3).toString();
    return steps.join(QStringLiteral("; "));
}

QVariant scalar(const QString &statement, const QVariantList &values = {})
{
    QSqlQuery query;
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next()) {
        err() << "searchbenchmark: " << query.lastError().text() << '\n';
        return QVariant();
    }
    return query.value(0);
}

QString number(double value)
{
    return QString::number(value, 'f', value < 10 ? 3 : 1);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The IPA and Persian texts in the table print whatever the locale.
    out().setCodec("UTF-8");

    const QStringList args = app.arguments();
    if (args.size() != 2) {
        err() << "usage: searchbenchmark PATH\n"
                 "Times the suggestions of a Window on the dictionary PATH, which must be named "
                 "orvantis2.db.\n";
        return 2;
    }
    const QFileInfo file(args.at(1));
    if (!file.isFile() || file.fileName() != QLatin1String("orvantis2.db")) {
        // SQLite would quietly make an empty dictionary of a missing file.
        err() << "searchbenchmark: " << args.at(1) << " is not a file named orvantis2.db\n";
        return 1;
    }
    QDir::setCurrent(file.absolutePath());

    Window window;
    if (window.hasStartupFailed())
        return 1;
    window.show();
    QApplication::processEvents();

    auto *searchEdit = window.findChild<QLineEdit *>(QStringLiteral("searchEdit"));
    auto *numberEdit = window.findChild<QLineEdit *>(QStringLiteral("numberEdit"));
    auto *comboBox = window.findChild<QComboBox *>(QStringLiteral("comboBox"));
    auto *substringCheckBox = window.findChild<QCheckBox *>(QStringLiteral("substringCheckBox"));
    auto *listWidget = window.findChild<QListWidget *>(QStringLiteral("listWidget"));
    if (!searchEdit || !numberEdit || !comboBox || !substringCheckBox || !listWidget) {
        err() << "searchbenchmark: the window lacks a widget it is driven through\n";
        return 1;
    }
    numberEdit->setText(QString::number(limit));
    emit numberEdit->textEdited(numberEdit->text());

    const qlonglong headwords = scalar(QStringLiteral("select count(*) from dari")).toLongLong();
    out() << "Dictionary " << file.absoluteFilePath() << ": " << headwords << " headwords\n"
          << "Qt " << qVersion() << ", SQLite "
          << scalar(QStringLiteral("select sqlite_version()")).toString() << ", limit " << limit
          << ", up to " << maximumRuns << " runs a case after " << warmUpRuns
          << " warm-up runs\n\n";

    out() << "Query plans of the suggestion statements:\n";
    for (int mode = Window::English; mode <= Window::Dari; ++mode) {
        const auto searchMode = Window::SearchMode(mode);
        const Source prefix = prefixSource(searchMode);
        const Source substring = substringSource(searchMode);
        out() << "  " << modeName(searchMode).leftJustified(9) << "prefix:    "
              << queryPlan(sql("select %2 from %1 where %2 >= 'a' and %2 < 'b' order by %2 "
                               "limit 25",
                               prefix))
              << '\n'
              << "  " << QString().leftJustified(9) << "substring: "
              << queryPlan(sql("select distinct %2 from %1 where %2 like '%_a%' order by %2 "
                               "limit 25",
                               substring))
              << '\n'
              << "  " << QString().leftJustified(9) << "full scan: "
              << queryPlan(
                     sql("select %2 from %1 where substr(%2,1,1)='a' order by %2 limit 25", prefix))
              << '\n';
    }
    out() << '\n';

    const QStringList header = {"mode",   "text",  "substring", "runs",         "median ms",
                                "p95 ms", "items", "matches",   "full scan ms", "full/indexed"};
    const QVector<int> widths = {9, 8, 10, 5, 10, 9, 6, 8, 13, 12};
    const auto printRow = [&](const QStringList &cells) {
        QString line;
        for (int i = 0; i < cells.size(); ++i)
            line += i < 2 ? cells.at(i).leftJustified(widths.at(i)) + QLatin1Char(' ')
                          : cells.at(i).rightJustified(widths.at(i)) + QLatin1Char(' ');
        out() << line.trimmed() << '\n';
        out().flush();
    };
    printRow(header);

    // Lets the list lay itself out between keystrokes, as it would while the
    // user types, without counting that as part of the keystroke.
    const auto settle = [] { QApplication::processEvents(); };

    double worstMedian = -1;
    QString worstCase;
    double worstSubstringMedian = -1;
    QString worstSubstringCase;
    for (const Case &c : cases()) {
        comboBox->setCurrentIndex(c.mode);
        const Source prefix = prefixSource(c.mode);

        const qlonglong matches =
            scalar(sql("select count(*) from %1 where substr(%2,1,?)=?", prefix),
                   {c.text.size(), c.text})
                .toLongLong();

        // The prefix statement written without a range on the column, which
        // SQLite can answer only by reading every row until it has enough. A
        // QSqlQuery runs on the default connection, which is the window's.
        const QString fullScanSql =
            sql("select %2 from %1 where substr(%2,1,?)=? order by %2 limit ?", prefix);
        const Timing fullScan = measure(
            [&] {
                QSqlQuery query;
                query.prepare(fullScanSql);
                query.addBindValue(c.text.size());
                query.addBindValue(c.text);
                query.addBindValue(limit);
                if (!query.exec())
                    err() << "searchbenchmark: " << query.lastError().text() << '\n';
                int rows = 0;
                while (query.next())
                    ++rows;
                return rows;
            },
            [] {});

        for (const bool substring : {false, true}) {
            substringCheckBox->setChecked(substring);
            settle();
            const Timing keystroke = measure(
                [&] {
                    searchEdit->setText(c.text);
                    emit searchEdit->textEdited(c.text);
                    return listWidget->count();
                },
                settle);

            QStringList cells = {modeName(c.mode),
                                 c.text,
                                 substring ? QStringLiteral("on") : QStringLiteral("off"),
                                 QString::number(keystroke.runs),
                                 number(keystroke.median),
                                 number(keystroke.percentile95),
                                 QString::number(keystroke.items),
                                 QString::number(matches)};
            const QString name =
                modeName(c.mode) + QStringLiteral(" \"") + c.text + QLatin1Char('"');
            if (substring) {
                cells << QStringLiteral("") << QStringLiteral("");
                if (keystroke.median > worstSubstringMedian) {
                    worstSubstringMedian = keystroke.median;
                    worstSubstringCase = name;
                }
            } else {
                cells << number(fullScan.median)
                      << QString::number(fullScan.median / keystroke.median, 'f', 1);
                if (fullScan.items != keystroke.items) {
                    err() << "searchbenchmark: the window listed " << keystroke.items
                          << " items for " << c.text << ", the full scan " << fullScan.items
                          << '\n';
                }
                if (keystroke.median > worstMedian) {
                    worstMedian = keystroke.median;
                    worstCase = name;
                }
            }
            printRow(cells);
        }
    }

    out() << "\nWorst prefix-only median: " << number(worstMedian) << " ms (" << worstCase
          << "), against a target of " << targetMilliseconds
          << " ms per keystroke at 1 000 000 headwords, on " << headwords
          << " headwords: " << (worstMedian <= targetMilliseconds ? "within" : "over")
          << " the target\n"
          << "Worst median with the substring box ticked: " << number(worstSubstringMedian)
          << " ms (" << worstSubstringCase << ")\n";
    return 0;
}
