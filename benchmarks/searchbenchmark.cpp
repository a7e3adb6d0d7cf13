// SPDX-License-Identifier: GPL-3.0-or-later
// searchbenchmark: times what the user waits for at each keystroke and pick.
//
//     searchbenchmark PATH
//
// PATH is a dictionary named orvantis2.db. The benchmark runs in its
// directory, because the window opens orvantis2.db from the current
// directory, and drives a real Window through its widgets. Every list the
// window shows is checked against the plain statements that define it; a
// difference, or a warning from the window, makes the benchmark fail.

#include "plainsuggestions.h"
#include "window.h"
#include "windowdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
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
#include <cstdlib>
#include <functional>
#include <random>

#include <sys/resource.h>

namespace {

// Texts drawn for each key and kind of keystroke; each is typed once to check
// the list and warm the cache, then timed this many times.
const int timedRuns = 3;
// Prefix texts for each key; the first `picks` of them are each followed by one timed pick, but
// only when their list is not empty, so the pick column may have fewer than 60 samples.
const int prefixTexts = 100;
const int shortSubstringTexts = 40;
const int substringTexts = 60;
const int picks = 60;
// Texts for each kind of long-list keystroke, typed with `largestLimit`. The `longListPicks` are
// spread over them as 10 / 4 + 1 = 3 picks a text, so up to 12 picks are timed, not exactly 10.
const int longListTexts = 4;
const int longListPicks = 10;
// Inflected texts are drawn only for the Dari key.
const int inflectedTexts = 60;

// The list limit for ordinary keystrokes; `largestLimit` is the one the "100000:" columns of the
// table are named after.
const int limit = 25;
const int largestLimit = 100000;

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Flushes the table printed so far before the message goes to stderr, then ends the process with
// status 1 without returning to the event loop.
[[noreturn]] void fail(const QString &message)
{
    out().flush();
    QTextStream(stderr) << "searchbenchmark: " << message << '\n';
    std::exit(1);
}

// Replaces Qt's handler, so any message not handled here is dropped silently. Only warnings
// beginning with "QSqlError" fail the benchmark; a fatal message still aborts, as it would under
// Qt's own handler.
void failOnWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QSqlError")))
        fail(QStringLiteral("the window warned: ") + message);
    if (type == QtFatalMsg)
        std::abort();
}

// Runs on the default connection, binding `values` positionally in order. Any failure ends the
// benchmark, so callers read the result without checking it.
QSqlQuery run(const QString &statement, const QVariantList &values)
{
    QSqlQuery query;
    query.prepare(statement);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(statement + QStringLiteral(": ") + query.lastError().text());
    return query;
}

// Fills %1 with the key's table and %2 with its column, so "select %2 from %1 where rowid = ?"
// selects the substring column of that table.
QString sql(const char *pattern, PlainColumn key)
{
    return QString::fromLatin1(pattern).arg(QLatin1String(key.table), QLatin1String(key.column));
}

struct Figures
{
    QVector<double> milliseconds;
    qint64 items = 0;

    // Nearest-rank percentile on a sorted copy. With 60 times, p = 0.95 gives ceil(57) - 1 = index
    // 56 and p = 0.5 gives index 29; the max guards p = 0, which would give -1. An empty series
    // gives 0.
    double percentile(double p) const
    {
        if (milliseconds.isEmpty())
            return 0;
        QVector<double> sorted = milliseconds;
        std::sort(sorted.begin(), sorted.end());
        return sorted.at(std::max(0, int(std::ceil(p * sorted.size())) - 1));
    }
    // Median and 95th percentile as "a / b", with two decimals below 10 ms and none above.
    QString cell() const
    {
        const auto number = [](double value) {
            return QString::number(value, 'f', value < 10 ? 2 : 0);
        };
        return number(percentile(0.5)) + QStringLiteral(" / ") + number(percentile(0.95));
    }
};

// Takes its argument by value so the caller's series keeps its order; with the three timed runs it
// returns the middle one, index 1.
double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

class Benchmark
{
public:
    // The driver finds its widgets in `window`; without all of them no measurement could be taken.
    Benchmark(Window &window)
        : window(window)
        , driver(&window)
    {
        if (!driver.isValid())
            fail(QStringLiteral("the window lacks a widget it is driven through"));
    }

    // The combo box index is taken to be the SearchMode value, so the modes must be listed in enum
    // order.
    void setMode(SearchMode mode) { driver.comboBox->setCurrentIndex(int(mode)); }
    QString modeName(SearchMode mode) const { return driver.comboBox->itemText(int(mode)); }

    void setLimit(int value) { driver.setLimit(QString::number(value)); }

    // Values of the key's substring column at random rows, and pieces of them.
    QString randomValue(SearchMode mode)
    {
        const PlainColumn key = plainSubstringColumn(mode);
        const QString table = QLatin1String(key.table);
        // The highest rowid of each table is looked up once and cached in `lastRow`.
        if (!lastRow.contains(table)) {
            QSqlQuery max = run(sql("select max(rowid) from %1", key), {});
            max.next();
            lastRow.insert(table, max.value(0).toLongLong());
        }
        std::uniform_int_distribution<qint64> row(1, lastRow.value(table));
        // Rowids are drawn uniformly up to the highest one; a rowid with no row is drawn again, so
        // every value comes from an existing row.
        for (;;) {
            QSqlQuery query =
                run(sql("select %2 from %1 where rowid = ?", key), {QVariant(row(random))});
            if (query.next())
                return query.value(0).toString();
        }
    }

    // With `inside`, the piece never starts at the value's first character, so it tests substring
    // matching rather than a prefix; the value then needs length + 1 characters. For "abcdef" with
    // length 3 the start is drawn from 1 to 3. Pieces made only of spaces are drawn again.
    QString randomPiece(SearchMode mode, int length, bool inside)
    {
        for (;;) {
            const QString value = randomValue(mode);
            if (value.size() < length + (inside ? 1 : 0))
                continue;
            const int first = inside ? 1 : 0;
            std::uniform_int_distribution<int> start(first, value.size() - length);
            const QString piece = value.mid(start(random), length);
            if (!piece.trimmed().isEmpty())
                return piece;
        }
    }

    // A piece of a value with one letter swapped for a letter of another
    // value: a typing mistake, which usually matches nothing.
    QString mistyped(SearchMode mode, int length)
    {
        QString piece = randomPiece(mode, length, true);
        const QString other = randomPiece(mode, 1, false);
        // The position runs from 1 to length - 1, so the first character is kept and `length` must
        // be at least 2; the new letter may happen to equal the old one.
        std::uniform_int_distribution<int> at(1, length - 1);
        piece[at(random)] = other.at(0);
        return piece;
    }

    // A value as it may stand in a text: with a plural or personal ending,
    // or as a verb with می and an ending.
    QString inflected(SearchMode mode)
    {
        static const QStringList endings = {
            QStringLiteral(u"\u200cها"), QStringLiteral(u"ها"),      QStringLiteral(u"\u200cهایش"),
            QStringLiteral(u"م"),        QStringLiteral(u"ی"),       QStringLiteral(u"ان"),
            QStringLiteral(u"ند"),       QStringLiteral(u"\u200cام")};
        const QString value = randomValue(mode);
        // The range is one past the last ending; that extra index makes the verb form, so with 8
        // endings one value in 9 becomes a verb.
        std::uniform_int_distribution<int> ending(0, endings.size());
        const int e = ending(random);
        if (e == endings.size())
            return QStringLiteral(u"می\u200c") + value + QStringLiteral(u"م");
        return value + endings.at(e);
    }

    // Draws a row uniformly from 0 to size - 1; callers draw only when the list has items.
    int pick(int size)
    {
        std::uniform_int_distribution<int> row(0, size - 1);
        return row(random);
    }

    // One keystroke: the edit arrives and the window rebuilds the list. With
    // `repaint`, also the list's layout and the painting of the window.
    double type(const QString &text, bool repaint)
    {
        QElapsedTimer timer;
        timer.start();
        driver.type(text);
        if (repaint) {
            QApplication::processEvents();
            window.repaint();
        }
        // The clock stops before the last processEvents, so events left over from the keystroke
        // are not counted but are also kept out of the next measurement. Without `repaint`, only
        // the synchronous work of `driver.type` is timed.
        const double elapsed = timer.nsecsElapsed() / 1e6;
        QApplication::processEvents();
        return elapsed;
    }

    // Types `text` once and checks the list, then times it.
    double timedKeystroke(SearchMode mode, const QString &text, bool substring, int max,
                          bool repaint)
    {
        // The check box is set and its events processed before typing, so a list rebuilt by the
        // toggle itself is not timed.
        driver.substringCheckBox->setChecked(substring);
        QApplication::processEvents();
        // The untimed first keystroke is the one checked; it also warms caches before the timed
        // runs.
        type(text, repaint);
        check(mode, text, substring, max);
        QVector<double> times;
        for (int i = 0; i < timedRuns; ++i)
            times << type(text, repaint);
        return median(times);
    }

    // Picking an item: the entry view fills and the window repaints.
    double timedPick(int row)
    {
        // Times the pick with the entry view filled and the window painted; a row that did not
        // become current fails the benchmark.
        QElapsedTimer timer;
        timer.start();
        driver.pick(row);
        QApplication::processEvents();
        window.repaint();
        const double elapsed = timer.nsecsElapsed() / 1e6;
        if (driver.list->currentRow() != row)
            fail(QStringLiteral("picking row %1 did not make it current").arg(row));
        return elapsed;
    }

    int count() const { return driver.list->count(); }

private:
    void check(SearchMode mode, const QString &text, bool substring, int max)
    {
        const QStringList shown = driver.items();
        QString error;
        const QStringList expected = plainSuggestions(mode, text, substring, max, &error);
        if (!error.isEmpty())
            fail(error);
        // On a difference, the message gives both counts and the index of the first unequal item.
        // When one list is a prefix of the other, that index is the shorter list's size.
        if (shown != expected)
            fail(
                QStringLiteral("%1 \"%2\"%3, limit %4: the window listed %5 items, the plain "
                               "statements %6; first difference at %7")
                    .arg(modeName(mode), text,
                         substring ? QStringLiteral(" with substrings") : QString())
                    .arg(max)
                    .arg(shown.size())
                    .arg(expected.size())
                    .arg(std::mismatch(shown.begin(), shown.end(), expected.begin(), expected.end())
                             .first
                         - shown.begin()));
    }

    Window &window;
    WindowDriver driver;
    QHash<QString, qint64> lastRow;
    // A fixed seed draws the same texts on the same dictionary, so runs compare.
    std::mt19937_64 random{20261216};
};

} // namespace

int main(int argc, char *argv[])
{
    // Offscreen unless a platform is chosen, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The IPA and Persian texts print whatever the locale.
    out().setCodec("UTF-8");

    const QStringList args = app.arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: searchbenchmark PATH\n"
                               "Times the suggestions of a Window on the dictionary PATH, which "
                               "must be named orvantis2.db.\n";
        return 2;
    }
    const QFileInfo file(args.at(1));
    if (!file.isFile() || file.fileName() != QLatin1String("orvantis2.db")) {
        // SQLite would quietly make an empty dictionary of a missing file.
        fail(args.at(1) + QStringLiteral(" is not a file named orvantis2.db"));
    }
    // The window opens orvantis2.db from the current directory, so the benchmark moves into the
    // file's directory.
    QDir::setCurrent(file.absolutePath());
    // Installed before the Window is built, so warnings from its startup fail the benchmark too.
    qInstallMessageHandler(failOnWarnings);

    Window window;
    if (window.hasStartupFailed())
        return 1;
    // A fixed size keeps repaint times comparable between runs.
    window.resize(900, 640);
    window.show();
    QApplication::processEvents();
    Benchmark bench(window);

    QSqlQuery headwords = run(QStringLiteral("select count(*) from dari"), {});
    headwords.next();
    QSqlQuery trigram = run(QStringLiteral("select count(*) from sqlite_master where name like "
                                           "'%_trigram'"),
                            {});
    trigram.next();
    QSqlQuery version = run(QStringLiteral("select sqlite_version()"), {});
    version.next();
    out() << "Dictionary " << file.absoluteFilePath() << ": " << headwords.value(0).toLongLong()
          << " headwords, " << (trigram.value(0).toInt() ? "with" : "without")
          << " trigram indexes\nQt " << qVersion() << ", SQLite " << version.value(0).toString()
          << "; milliseconds, median / 95th percentile over the texts, each the median of "
          << timedRuns << " keystrokes\n\n";

    const QStringList header = {
        "key",          "prefix",         "substring 2",         "substring 3+",
        "pick",         "100000: prefix", "100000: substring 2", "100000: substring 3+",
        "100000: pick", "items"};
    // The key column is 9 wide, the four ordinary columns 14, and the rest 21, to fit the longer
    // "100000:" headers.
    const auto printRow = [](const QStringList &cells) {
        QString line = cells.first().leftJustified(9);
        for (int i = 1; i < cells.size(); ++i)
            line += cells.at(i).rightJustified(i < 5 ? 14 : 21);
        out() << line << '\n';
        out().flush();
    };
    printRow(header);

    // Lengths come from their own generator with a fixed seed, so they stay the same however many
    // numbers the benchmark's own generator has used.
    std::uniform_int_distribution<int> prefixLength(1, 5);
    std::uniform_int_distribution<int> pieceLength(3, 8);
    std::mt19937 lengths(7);
    // Loops over every mode from English to Dari, which relies on the enum values between them
    // being contiguous.
    for (int m = int(SearchMode::English); m <= int(SearchMode::Dari); ++m) {
        const auto mode = SearchMode(m);
        bench.setMode(mode);
        bench.setLimit(limit);

        Figures prefix, shortSubstring, substring, pick, longPrefix, longKeystroke, longSubstring,
            longPick;
        QString slowest;
        double slowestTime = -1;
        for (int i = 0; i < prefixTexts; ++i) {
            const QString text = bench.randomPiece(mode, prefixLength(lengths), false);
            prefix.milliseconds << bench.timedKeystroke(mode, text, false, limit, false);
            if (i < picks && bench.count() > 0)
                pick.milliseconds << bench.timedPick(bench.pick(bench.count()));
        }
        for (int i = 0; i < shortSubstringTexts; ++i) {
            const QString text = bench.randomPiece(mode, 2, true);
            shortSubstring.milliseconds << bench.timedKeystroke(mode, text, true, limit, false);
        }
        for (int i = 0; i < substringTexts; ++i) {
            const int length = pieceLength(lengths);
            // Every third substring text (i % 3 == 2) is mistyped, 20 of the 60, so the slowest
            // text may be one that matches nothing.
            const QString text =
                i % 3 == 2 ? bench.mistyped(mode, length) : bench.randomPiece(mode, length, true);
            const double time = bench.timedKeystroke(mode, text, true, limit, false);
            substring.milliseconds << time;
            if (time > slowestTime) {
                slowestTime = time;
                slowest = text;
            }
        }

        // Long lists are timed with repaint, since laying out and painting up to 100000 items is
        // part of the wait.
        bench.setLimit(largestLimit);
        for (int i = 0; i < longListTexts; ++i) {
            const QString text = bench.randomPiece(mode, 1, false);
            longPrefix.milliseconds << bench.timedKeystroke(mode, text, false, largestLimit, true);
        }
        for (int i = 0; i < longListTexts; ++i) {
            const QString text = bench.randomPiece(mode, 2, false);
            longKeystroke.milliseconds
                << bench.timedKeystroke(mode, text, true, largestLimit, true);
            // Items are summed over the two-letter substring texts and averaged for the last
            // column by integer division.
            longKeystroke.items += bench.count();
            for (int j = 0; j < longListPicks / longListTexts + 1 && bench.count() > 0; ++j)
                longPick.milliseconds << bench.timedPick(bench.pick(bench.count()));
        }
        for (int i = 0; i < longListTexts; ++i) {
            const QString text = bench.randomPiece(mode, pieceLength(lengths), true);
            longSubstring.milliseconds
                << bench.timedKeystroke(mode, text, true, largestLimit, true);
        }

        Figures inflected;
        for (int i = 0; mode == SearchMode::Dari && i < inflectedTexts; ++i) {
            bench.setLimit(limit);
            inflected.milliseconds
                << bench.timedKeystroke(mode, bench.inflected(mode), false, limit, false);
        }

        printRow({bench.modeName(mode), prefix.cell(), shortSubstring.cell(), substring.cell(),
                  pick.cell(), longPrefix.cell(), longKeystroke.cell(), longSubstring.cell(),
                  longPick.cell(), QString::number(longKeystroke.items / longListTexts)});
        out() << "          slowest substring text: \"" << slowest << "\", "
              << QString::number(slowestTime, 'f', 1) << " ms\n";
        if (!inflected.milliseconds.isEmpty())
            out() << "          inflected words, as they stand in a text: " << inflected.cell()
                  << "\n";
    }
    // `ru_maxrss` is taken as kilobytes, as Linux reports it, so dividing by 1024 gives megabytes.
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    out() << "\nEvery list matched the plain statements. Peak resident memory: "
          << QString::number(usage.ru_maxrss / 1024.0, 'f', 0) << " MB\n";
    return 0;
}
