// SPDX-License-Identifier: GPL-3.0-or-later
// orvantis-build: writes a dictionary database from a plain-text source.
//
//     orvantis-build [--csv] [--quiet] SOURCE TARGET
//     orvantis-build [--csv] --check SOURCE
//     orvantis-build --dump DICTIONARY
//
// The source is read a piece at a time into a database beside TARGET, which
// is renamed over it only when the whole source was found sound and written,
// so a bad source, a failure or a signal never leaves a partial dictionary
// behind.

#include "dictionarydump.h"
#include "dictionarysource.h"
#include "dictionarywriter.h"
#include "sourceloader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

const char usage[] =
    "usage: orvantis-build [--csv] [--quiet] SOURCE TARGET\n"
    "       orvantis-build [--csv] --check SOURCE\n"
    "       orvantis-build --dump DICTIONARY > SOURCE\n"
    "       orvantis-build --help\n"
    "\n"
    "Writes the dictionary database TARGET (such as orvantis2.db) from the text file\n"
    "SOURCE: one headword a line, Persian, Glassman, IPA and English separated by\n"
    "TABs, or by commas when the name of SOURCE ends in .csv or --csv is given.\n"
    "SOURCE - reads standard input. With --check, reports every problem in SOURCE\n"
    "and writes nothing. --quiet leaves out the progress, the notes and the summary.\n"
    "With --dump, writes to standard output a source that builds DICTIONARY again:\n"
    "the way to edit a dictionary whose source is lost.\n"
    "\n"
    "TARGET is replaced only when it is a dictionary, an SQLite database with no\n"
    "table or an empty file, and not while SQLite keeps a journal or a WAL beside it.\n"
    "When TARGET is a symbolic link, the file it points to is replaced and the link\n"
    "kept.\n"
    "\n"
    "Exit status: 0 when the dictionary was written (or, with --check, when SOURCE\n"
    "has no problem; with --dump, when the source was written), 1 when SOURCE or\n"
    "TARGET was refused or could not be written, 2 when the command line is wrong.\n";

enum ExitStatus {
    Built = 0,
    Refused = 1,
    Usage = 2
};

const char standardInput[] = "-";

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

struct Options
{
    bool check = false;
    bool csv = false;
    bool quiet = false;
    QStringList paths;
};

// One updating line on a terminal; nothing in a log.
class Progress
{
public:
    explicit Progress(bool quiet)
        : shown(!quiet && isatty(STDERR_FILENO))
    {
        timer.start();
    }
    ~Progress() { clear(); }

    void show(const QString &text)
    {
        if (!shown || (!text.isEmpty() && timer.elapsed() < 100 && written))
            return;
        timer.restart();
        err() << "\rorvantis-build: " << text << "\x1b[K";
        err().flush();
        written = true;
    }

    void clear()
    {
        if (!written)
            return;
        err() << "\r\x1b[K";
        err().flush();
        written = false;
    }

private:
    bool shown;
    bool written = false;
    QElapsedTimer timer;
};

bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                       QFile::encodeName(b).toStdString(), error);
}

// Whether a source given is in fact a database, such as a dictionary given
// where the source belongs.
bool isDatabase(const QString &path)
{
    QFile file(path);
    return path != QLatin1String(standardInput) && file.open(QIODevice::ReadOnly)
           && file.read(16) == QByteArray("SQLite format 3", 16);
}

// Reads the source through SOURCE into the writer; false when it was refused
// or could not be written, with the messages printed.
bool load(const QString &path, const Options &options, DictionarySource &source,
          DictionaryWriter &writer, Progress &progress)
{
    QFile file;
    const bool fromStandardInput = path == QLatin1String(standardInput);
    const QString name = fromStandardInput ? QStringLiteral("standard input") : path;
    if (fromStandardInput)
        file.open(stdin, QIODevice::ReadOnly);
    else
        file.setFileName(path);
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly)) {
        err() << "orvantis-build: cannot read " << path << ": " << file.errorString() << '\n';
        return false;
    }
    if (!writer.begin()) {
        err() << "orvantis-build: " << writer.errorString() << '\n';
        return false;
    }
    const qint64 size = file.isSequential() ? 0 : file.size();
    source.begin(name, options.csv);
    for (;;) {
        const QByteArray bytes = file.read(1 << 20);
        if (bytes.isEmpty()) {
            if (file.error() == QFileDevice::NoError)
                break;
            progress.clear();
            err() << "orvantis-build: cannot read " << name << ": " << file.errorString() << '\n';
            return false;
        }
        source.feed(bytes);
        QString text = QStringLiteral("reading %1: %2 lines").arg(name).arg(source.lineCount());
        if (size > 0)
            text += QStringLiteral(", %1%").arg(file.pos() * 100 / size);
        progress.show(text);
    }
    const bool sound = source.finish();
    progress.clear();
    if (source.sinkFailed()) {
        err() << "orvantis-build: " << writer.errorString() << '\n';
        return false;
    }
    for (const QString &error : source.errors())
        err() << error << '\n';
    if (sound && !options.quiet) {
        for (const QString &note : source.notes())
            err() << note << '\n';
    }
    return sound;
}

int check(const Options &options)
{
    const QString &sourcePath = options.paths.at(0);
    Progress progress(options.quiet);
    DictionaryWriter scratch;
    SourceLoader loader(scratch);
    DictionarySource source(&loader);
    if (!load(sourcePath, options, source, scratch, progress))
        return Refused;
    if (!options.quiet)
        QTextStream(stdout) << sourcePath << ": no problems; " << loader.summary() << '\n';
    return Built;
}

int build(const Options &options)
{
    const QString &sourcePath = options.paths.at(0);
    const QString &targetPath = options.paths.at(1);
    if (sourcePath != QLatin1String(standardInput) && sameFile(sourcePath, targetPath)) {
        err() << "orvantis-build: the target " << targetPath
              << " is the source file itself; nothing was written. Name the dictionary to "
                 "write, such as orvantis2.db.\n";
        return Refused;
    }
    const QString refusal = DictionaryWriter::refusal(targetPath);
    if (!refusal.isEmpty()) {
        err() << "orvantis-build: " << targetPath << " was left as it is: " << refusal;
        if (isDatabase(sourcePath))
            err() << ". " << sourcePath
                  << " is an SQLite database, such as a dictionary: were the two swapped? Name "
                     "the source first and the dictionary to write second";
        err() << ".\n";
        return Refused;
    }

    Progress progress(options.quiet);
    DictionaryWriter writer(targetPath);
    SourceLoader loader(writer);
    DictionarySource source(&loader);
    if (!load(sourcePath, options, source, writer, progress)) {
        err() << "orvantis-build: nothing was written\n";
        return Refused;
    }
    // The indexes take the memory that the reading needed.
    loader.forgetTexts();
    writer.setProgressHandler([&progress](int step, int steps) {
        progress.show(QStringLiteral("indexing: step %1 of %2, %3%")
                          .arg(step + 1)
                          .arg(steps)
                          .arg(step * 100 / steps));
    });
    const bool written = writer.finish();
    progress.clear();
    if (!written) {
        err() << "orvantis-build: " << writer.errorString() << "; nothing was written\n";
        return Refused;
    }
    if (!options.quiet)
        QTextStream(stdout) << targetPath << ": " << loader.summary() << '\n';
    return Built;
}

int dump(const QString &dictionaryPath)
{
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    DictionaryDump dump(dictionaryPath);
    if (dump.write(&out))
        return Built;
    for (const QString &problem : dump.problems())
        err() << problem << '\n';
    return Refused;
}

// What is wrong with the command line, or an empty string.
QString parseArguments(const QStringList &args, Options &options)
{
    for (const QString &arg : args) {
        if (arg == QLatin1String("--check"))
            options.check = true;
        else if (arg == QLatin1String("--csv"))
            options.csv = true;
        else if (arg == QLatin1String("--quiet") || arg == QLatin1String("-q"))
            options.quiet = true;
        else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String(standardInput))
            return QStringLiteral("unknown option %1").arg(arg);
        else
            options.paths << arg;
    }
    const int wanted = options.check ? 1 : 2;
    if (options.paths.size() == wanted)
        return QString();
    if (options.check)
        return QStringLiteral("--check takes one SOURCE, found %1").arg(options.paths.size());
    if (options.paths.isEmpty())
        return QStringLiteral("no SOURCE and no TARGET given");
    if (options.paths.size() == 1)
        return QStringLiteral("no TARGET given after %1").arg(options.paths.at(0));
    return QStringLiteral("expected SOURCE and TARGET, found %1 names").arg(options.paths.size());
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Past the file-size limit (ulimit -f) a write then fails, and is
    // reported, instead of ending the process unannounced.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const QStringList args = app.arguments().mid(1);
    if (args == QStringList{QStringLiteral("--help")}
        || args == QStringList{QStringLiteral("-h")}) {
        QTextStream(stdout) << usage;
        return Built;
    }
    if (args.size() == 2 && args.at(0) == QLatin1String("--dump"))
        return dump(args.at(1));
    Options options;
    const QString wrong = parseArguments(args, options);
    if (!wrong.isEmpty()) {
        err() << "orvantis-build: " << wrong << "\n\n" << usage;
        return Usage;
    }
    return options.check ? check(options) : build(options);
}
