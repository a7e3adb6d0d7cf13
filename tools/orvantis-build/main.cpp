// SPDX-License-Identifier: GPL-3.0-or-later
// orvantis-build: writes a dictionary database from a plain-text source.
//
//     orvantis-build [--csv] [--quiet] [--replace] SOURCE TARGET
//     orvantis-build [--csv] --check SOURCE
//     orvantis-build [--replace] --dump DICTIONARY [-o SOURCE]
//
// The source is read a piece at a time into a database beside TARGET, which
// is renamed over it only when the whole source was found sound and written,
// so a bad source, a failure or a signal never leaves a partial dictionary
// behind.

#include "dictionarydump.h"
#include "dictionarysource.h"
#include "dictionarywriter.h"
#include "fileidentity.h"
#include "sourceloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace {

// Printed alone on standard output for --help, and on standard error after any command-line error.
const char usage[] =
    "usage: orvantis-build [--csv] [--quiet] [--replace] SOURCE TARGET\n"
    "       orvantis-build [--csv] --check SOURCE\n"
    "       orvantis-build [--quiet] [--replace] --dump DICTIONARY -o SOURCE\n"
    "       orvantis-build --dump DICTIONARY > SOURCE\n"
    "       orvantis-build --help\n"
    "\n"
    "Writes the dictionary database TARGET (such as orvantis2.db) from the text file\n"
    "SOURCE: one headword a line, Persian, Glassman, IPA and English separated by\n"
    "TABs, or by commas when the name of SOURCE ends in .csv or --csv is given.\n"
    "SOURCE - reads standard input. With --check, reports every problem in SOURCE,\n"
    "notes each IPA that the transcription rules do not make of its Glassman, and\n"
    "writes nothing. --quiet leaves out the progress, the notes and the summary.\n"
    "With --dump, writes a source that builds DICTIONARY again, to the new file\n"
    "given after -o (or to standard output): the way to edit a dictionary whose\n"
    "source is lost, or one changed since it was built.\n"
    "\n"
    "TARGET is replaced only when it is a dictionary, an SQLite database with no\n"
    "table or an empty file, and not while SQLite keeps a journal or a WAL beside it\n"
    "or another build writes it. A dictionary changed since orvantis-build wrote it,\n"
    "or a read-only one, is replaced only with --replace, which also lets --dump\n"
    "write over an existing SOURCE. When TARGET is a symbolic link, the file it\n"
    "points to is replaced and the link kept.\n"
    "\n"
    "Exit status: 0 when the dictionary was written (or, with --check, when SOURCE\n"
    "has no problem; with --dump, when the source was written), 1 when SOURCE or\n"
    "TARGET was refused or could not be written, 2 when the command line is wrong.\n"
    "The rules of a source are in the manual page orvantis-build(1) and in\n"
    "/usr/share/doc/orvantis/writing-a-dictionary.md.\n";

// Built also stands for a --check that found no problem and for a --dump that was written.
enum ExitStatus {
    Built = 0,
    Refused = 1,
    Usage = 2
};

// Taken by parseArguments as a path, not as an option, although it begins with '-'.
const char standardInput[] = "-";

// The messages are UTF-8 on every system; on Windows a stream would write the
// ANSI code page, which has no Persian letters.
QTextStream &utf8(QTextStream &stream)
{
#ifdef Q_OS_WIN
    stream.setCodec("UTF-8");
#endif
    return stream;
}

QTextStream &err()
{
    // Function-local statics: the stream is made on first use, and utf8() runs on it only once.
    static QTextStream stream(stderr);
    static QTextStream &messages = utf8(stream);
    return messages;
}

QTextStream &out()
{
    static QTextStream stream(stdout);
    static QTextStream &messages = utf8(stream);
    return messages;
}

#ifdef Q_OS_WIN
// Kept for restoreConsole; consoleCodePage stays 0 when there is no console, and then
// restoreConsole is never registered.
UINT consoleCodePage = 0;
DWORD consoleMode = 0;
// Windows 7's console shows the escapes of the progress line as text.
bool consoleEscapes = false;

void restoreConsole()
{
    SetConsoleOutputCP(consoleCodePage);
    // consoleMode stays 0 when GetConsoleMode failed, and then the mode was never changed.
    if (consoleMode != 0)
        SetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), consoleMode);
}

// A console shows the UTF-8 messages and the progress line's escapes while the
// builder runs, and is as it was after.
void useConsole()
{
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage == 0) // no console
        return;
    SetConsoleOutputCP(CP_UTF8);
    // Fails, and changes nothing, where the messages go to a file.
    const HANDLE messages = GetStdHandle(STD_ERROR_HANDLE);
    // True only when both calls succeed; Progress reads it to decide whether to draw its line at
    // all.
    consoleEscapes = GetConsoleMode(messages, &consoleMode)
                     && SetConsoleMode(messages, consoleMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    // Registered only once a console was found, and it runs when main returns or exit() is called.
    std::atexit(restoreConsole);
}
#endif

// Filled by parseArguments; paths keeps the plain arguments in their order: SOURCE and TARGET for
// a build, SOURCE for --check, DICTIONARY for --dump.
struct Options
{
    bool check = false;
    bool csv = false;
    bool quiet = false;
    bool replace = false;
    bool dump = false;
    QString output; // the file of -o, for --dump
    QStringList paths;
};

// One updating line on a terminal; nothing in a log.
class Progress
{
public:
    // The line is drawn only when not quiet and standard error is a terminal (on Windows, a
    // console that took the escapes), so output redirected to a file gets no progress text.
    explicit Progress(bool quiet)
#ifdef Q_OS_WIN
        : shown(!quiet && consoleEscapes)
#else
        : shown(!quiet && isatty(STDERR_FILENO))
#endif
    {
        timer.start();
    }
    // Erases the line when the object goes out of scope, so no stale progress stays before the
    // next message or the shell prompt.
    ~Progress()
    {
        clear();
    }

    void show(const QString &text)
    {
        // Throttles updates to one per 100 ms, except that the first line always shows and an
        // empty text always goes through; updates at 0, 40 and 120 ms show the first and the
        // third.
        if (!shown || (!text.isEmpty() && timer.elapsed() < 100 && written))
            return;
        timer.restart();
        // \r goes back to the start of the line and \x1b[K erases what is left of it, so a shorter
        // text leaves no tail of a longer one.
        err() << "\rorvantis-build: " << text << "\x1b[K";
        err().flush();
        written = true;
    }

    void clear()
    {
        // Only a drawn line is erased, so a quiet or redirected run gets no stray escapes.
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

// std::filesystem::equivalent compares the files themselves, so two spellings of one path, or a
// link and its file, count as the same; through the error_code overload any failure, such as a
// missing path, gives false rather than an exception.
bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
#ifdef Q_OS_WIN
    return std::filesystem::equivalent(a.toStdWString(), b.toStdWString(), error);
#else
    return std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                       QFile::encodeName(b).toStdString(), error);
#endif
}

// Whether a source given is in fact a database, such as a dictionary given
// where the source belongs.
bool isDatabase(const QString &path)
{
    // "-" is never opened, so standard input is not consumed; the first 16 bytes are compared with
    // the SQLite header, whose 16th byte is the NUL that QByteArray(…, 16) keeps. A shorter or
    // unreadable file counts as not a database.
    QFile file(path);
    return path != QLatin1String(standardInput) && file.open(QIODevice::ReadOnly)
           && file.read(16) == QByteArray("SQLite format 3", 16);
}

// Reads the source through SOURCE into the writer; false when it was refused
// or could not be written, with the messages printed.
bool load(const QString &path, const Options &options, DictionarySource &source,
          DictionaryWriter &writer, Progress &progress)
{
    // Standard input is wrapped while already open; any other path is only named here, and the
    // check below opens it and reports a failure in both cases.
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
    // The writer is begun only once the source could be opened.
    if (!writer.begin()) {
        err() << "orvantis-build: " << writer.errorString() << '\n';
        return false;
    }
    // A pipe or standard input has no size; 0 turns off the percentage below.
    const qint64 size = file.isSequential() ? 0 : file.size();
    // An editor that saves the source while it is read leaves a part of the
    // old text and a part of the new, or the old text under a new file.
    const QString identityBefore =
        file.isSequential() ? QString() : FileIdentity::ofDescriptor(file.handle());
    source.begin(name, options.csv);
    for (;;) {
        // Reads 1 MiB (1 << 20 = 1048576 bytes) at a time, so the raw text is never held whole; an
        // empty read is either the end or an error, and file.error() tells them apart.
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
    // The descriptor catches the open file rewritten in place (size or write time changed); the
    // path catches another file renamed over the name, as editors save, while the descriptor still
    // reads the old one.
    if (!identityBefore.isEmpty()
        && (FileIdentity::ofDescriptor(file.handle()) != identityBefore
            || FileIdentity::ofPath(path) != identityBefore)) {
        err() << "orvantis-build: " << name
              << " changed while it was read (a program saved it during the build), so what "
                 "was read is neither the old text nor the new; build again\n";
        return false;
    }
    // When the loader failed to write a row, the writer's error is what gets reported, not the
    // source's problems.
    if (source.sinkFailed()) {
        err() << "orvantis-build: " << writer.errorString() << '\n';
        return false;
    }
    // Errors are printed even with --quiet; notes only for a sound source and without --quiet.
    for (const QString &error : source.errors())
        err() << error << '\n';
    if (sound && !options.quiet) {
        for (const QString &note : source.notes())
            err() << note << '\n';
    }
    return sound;
}

// Rows go into a writer with no target, so the source is checked against everything a build does,
// with readings checked too so notes cover IPA, and nothing visible is written.
int check(const Options &options)
{
    const QString &sourcePath = options.paths.at(0);
    Progress progress(options.quiet);
    DictionaryWriter scratch;
    SourceLoader loader(scratch);
    DictionarySource source(&loader);
    source.setReadingsChecked(true);
    if (!load(sourcePath, options, source, scratch, progress))
        return Refused;
    // The summary goes to standard output and every problem to standard error, so the two can be
    // redirected apart.
    if (!options.quiet)
        out() << sourcePath << ": no problems; " << loader.summary() << '\n';
    return Built;
}

int build(const Options &options)
{
    const QString &sourcePath = options.paths.at(0);
    const QString &targetPath = options.paths.at(1);
    // Replacing the source with the dictionary would destroy the source; standard input has no
    // file to compare, so it is left out.
    if (sourcePath != QLatin1String(standardInput) && sameFile(sourcePath, targetPath)) {
        err() << "orvantis-build: the target " << targetPath
              << " is the source file itself; nothing was written. Name the dictionary to "
                 "write, such as orvantis2.db.\n";
        return Refused;
    }
    Progress progress(options.quiet);
    DictionaryWriter writer(targetPath, options.replace);
    // The target is judged once and before any reading, so a refused target costs no time reading
    // the source.
    const QString refusal = writer.targetRefusal();
    if (!refusal.isEmpty()) {
        err() << "orvantis-build: " << targetPath << " was left as it is: " << refusal;
        // The hint about swapped names is added only when the source starts with the SQLite
        // header.
        if (isDatabase(sourcePath))
            err() << ". " << sourcePath
                  << " is an SQLite database, such as a dictionary: were the two swapped? Name "
                     "the source first and the dictionary to write second";
        err() << ".\n";
        return Refused;
    }

    SourceLoader loader(writer);
    DictionarySource source(&loader);
    if (!load(sourcePath, options, source, writer, progress)) {
        err() << "orvantis-build: nothing was written\n";
        return Refused;
    }
    // The indexes take the memory that the reading needed.
    loader.forgetTexts();
    // Captures progress by reference; it outlives finish(). Steps count from 0, so step 2 of 4
    // shows "step 3 of 4, 50%".
    writer.setProgressHandler([&progress](int step, int steps) {
        progress.show(QStringLiteral("indexing: step %1 of %2, %3%")
                          .arg(step + 1)
                          .arg(steps)
                          .arg(step * 100 / steps));
    });
    // Returns false without touching the target unless every index was built and the rename
    // succeeded.
    const bool written = writer.finish();
    progress.clear();
    if (!written) {
        err() << "orvantis-build: " << writer.errorString() << "; nothing was written\n";
        return Refused;
    }
    if (!options.quiet)
        out() << targetPath << ": " << loader.summary() << '\n';
    return Built;
}

// Why OUTPUT may not take a dump, or an empty string.
QString dumpRefusal(const Options &options)
{
    // The dictionary is judged first, so a text file given as DICTIONARY is refused even without
    // -o; a missing one passes this check.
    const QString &dictionaryPath = options.paths.at(0);
    const QFileInfo dictionary(dictionaryPath);
    if (dictionary.isFile() && !isDatabase(dictionaryPath))
        return QStringLiteral("%1 is not a dictionary but a text file, such as a source: were "
                              "the names swapped? Write orvantis-build --dump DICTIONARY -o "
                              "SOURCE")
            .arg(dictionaryPath);
    const QString &output = options.output;
    if (output.isEmpty())
        return QString();
    // Tested before the existence check, since equivalent() gives false for an output that does
    // not exist yet.
    if (sameFile(output, dictionaryPath))
        return QStringLiteral("the source to write, %1, is the dictionary itself; name a new "
                              "file for the source, such as my-words.tsv")
            .arg(output);
    const QFileInfo info(output);
    // A new name is accepted as it stands.
    if (!info.exists())
        return QString();
    if (info.isDir())
        return QStringLiteral("%1 is a folder; name the file to write in it, such as %2")
            .arg(output, QDir(output).filePath(QStringLiteral("my-words.tsv")));
    // A database is refused even with --replace, so a dump never writes over a dictionary.
    if (isDatabase(output))
        return QStringLiteral("%1 is an SQLite database, such as a dictionary, and a dump is "
                              "a text file; name a new file for the source, such as "
                              "my-words.tsv")
            .arg(output);
    // An existing text file is written over only with --replace.
    if (!options.replace)
        return QStringLiteral("%1 exists, and may be a source with comments of your own; "
                              "name a new file, or give --replace to write over it")
            .arg(output);
    return QString();
}

int dump(const Options &options)
{
    const QString &dictionaryPath = options.paths.at(0);
    const QString refusal = dumpRefusal(options);
    if (!refusal.isEmpty()) {
        err() << "orvantis-build: " << refusal << "; nothing was written.\n";
        return Refused;
    }
    // The source is written whole into a file of its own and read back
    // before it is handed on, so that a dump stopped half-way or one that the
    // builder would refuse never stands where a source is looked for.
    const QFileInfo info(options.output);
    // With -o the file goes beside the output, as words.tsv.XXXXXX, so the final rename stays on
    // one file system; without -o it goes into the temporary folder, since it is only copied to
    // standard output. QTemporaryFile fills the XXXXXX.
    QTemporaryFile written(options.output.isEmpty()
                               ? QDir::temp().filePath(QStringLiteral("orvantis-dump.XXXXXX"))
                               : info.absoluteFilePath() + QStringLiteral(".XXXXXX"));
    // From here a signal removes the file, until keepOnSignal() once it has been renamed into
    // place.
    if (!DictionaryWriter::openRemovedOnSignal(written)) {
        err() << "orvantis-build: cannot write beside " << options.output << ": "
              << written.errorString() << "; nothing was written.\n";
        return Refused;
    }
    Progress progress(options.quiet);
    DictionaryDump dump(dictionaryPath);
    // Captures progress and dictionaryPath by reference; both outlive the dump.
    dump.setProgressHandler([&](qint64 done, qint64 all) {
        progress.show(QStringLiteral("writing the source of %1: %2 of %3 headwords")
                          .arg(dictionaryPath)
                          .arg(done)
                          .arg(all));
    });
    // The flush pushes QFile's buffer into the file before it is read back and synced; a failure
    // of either counts as a failed dump.
    const bool dumped = dump.write(&written) && written.flush();
    progress.clear();
    if (!dumped) {
        for (const QString &problem : dump.problems())
            err() << problem << '\n';
        return Refused;
    }

    progress.show(QStringLiteral("reading the source back"));
    // The dump is read back into a writer with no target, as --check does, and always as
    // TAB-separated, the only form --dump writes.
    DictionaryWriter scratch;
    SourceLoader loader(scratch);
    DictionarySource source(&loader);
    if (!scratch.begin()) {
        progress.clear();
        err() << "orvantis-build: " << scratch.errorString() << '\n';
        return Refused;
    }
    source.begin(written.fileName(), false);
    // Writing left the position at the end.
    written.seek(0);
    for (QByteArray bytes = written.read(1 << 20); !bytes.isEmpty(); bytes = written.read(1 << 20))
        source.feed(bytes);
    const bool readable = source.finish();
    progress.clear();
    if (!readable) {
        for (const DictionarySource::Problem &problem : source.problems()) {
            // Maps the line back to the headword row it came from, so the message names the row to
            // change; a value of 0 or less prints the problem alone.
            const qint64 did = dump.headwordOnLine(problem.line);
            err() << dictionaryPath << ": "
                  << (did > 0 ? QStringLiteral("headword %1: ").arg(did) : QString())
                  << problem.text << '\n';
        }
        if (source.sinkFailed())
            err() << "orvantis-build: " << scratch.errorString() << '\n';
        err() << "orvantis-build: no source was written, since the builder would refuse it; "
                 "change the rows named (with the sqlite3 shell, for example) and dump again.\n";
        return Refused;
    }

    // The file was checked first and is then only copied out; it stays auto-removed, so it is
    // deleted when written is destroyed.
    if (options.output.isEmpty()) {
        QFile out;
        out.open(stdout, QIODevice::WriteOnly);
        written.seek(0);
        for (QByteArray bytes = written.read(1 << 20); !bytes.isEmpty();
             bytes = written.read(1 << 20)) {
            // A short write counts as a failure.
            if (out.write(bytes) != bytes.size()) {
                err() << "orvantis-build: cannot write the source to standard output: "
                      << out.errorString() << '\n';
                return Refused;
            }
        }
        return out.flush() ? Built : Refused;
    }
    // For an existing output the canonical path follows symbolic links, so the file a link points
    // to is replaced and the link kept; a new output takes the absolute path.
    const QString resolved = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    // An existing file keeps its permissions; a new one gets read and write for the owner and read
    // for group and others.
    written.setPermissions(info.exists() ? QFile::permissions(resolved)
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                               | QFile::ReadOther);
#ifdef Q_OS_WIN
    // QTemporaryFile keeps its file open until its own rename, which closes it
    // and refuses a name that exists; Windows replaces no file with an open one.
    const bool synced =
        FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(written.handle())));
    // The name is taken before the rename is tried, for MoveFileExW to move the file if that try
    // fails.
    const QString writtenPath = written.fileName();
    // The data reaches the disk before the file takes the output's name; MOVEFILE_REPLACE_EXISTING
    // lets the move replace the old file, and MOVEFILE_WRITE_THROUGH returns only once the move is
    // on disk.
    if (!synced
        || (!written.rename(resolved)
            && !MoveFileExW(reinterpret_cast<const wchar_t *>(writtenPath.utf16()),
                            reinterpret_cast<const wchar_t *>(resolved.utf16()),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))) {
        const QString why = qt_error_string(int(GetLastError()));
        err() << "orvantis-build: cannot write " << options.output << ": " << why
              << "; nothing was written.\n";
        return Refused;
    }
#else
    // fsync before the rename, so the output name holds either the old file or the whole new one;
    // std::rename replaces an existing output in one step on POSIX systems.
    if (fsync(written.handle()) != 0
        || std::rename(QFile::encodeName(written.fileName()).constData(),
                       QFile::encodeName(resolved).constData())
               != 0) {
        err() << "orvantis-build: cannot write " << options.output << ": "
              << QString::fromLocal8Bit(std::strerror(errno)) << "; nothing was written.\n";
        return Refused;
    }
#endif
    // The file is now the output, so QTemporaryFile must no longer remove anything when it is
    // destroyed.
    written.setAutoRemove(false);
    // Only after the rename, so that a signal from here on leaves the written source in place.
    DictionaryWriter::keepOnSignal();
    if (!options.quiet)
        out() << options.output << ": the source of " << dictionaryPath << ", " << loader.summary()
              << '\n';
    return Built;
}

// What is wrong with the command line, or an empty string.
QString parseArguments(const QStringList &args, Options &options)
{
    // Options and names may come in any order, and a flag given twice counts once.
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--check"))
            options.check = true;
        else if (arg == QLatin1String("--csv"))
            options.csv = true;
        else if (arg == QLatin1String("--quiet") || arg == QLatin1String("-q"))
            options.quiet = true;
        else if (arg == QLatin1String("--replace"))
            options.replace = true;
        else if (arg == QLatin1String("--dump"))
            options.dump = true;
        else if (arg == QLatin1String("-o") || arg == QLatin1String("--output")) {
            // -o as the last argument has no name after it.
            if (i + 1 == args.size())
                return QStringLiteral("%1 needs the name of the source file to write").arg(arg);
            // ++i takes the next argument as the name even when it begins with '-'.
            options.output = args.at(++i);
        } else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String(standardInput))
            return QStringLiteral("unknown option %1").arg(arg);
        else
            options.paths << arg;
    }
    // Checked only after every argument was read, so the order of the options does not matter.
    if (options.dump && options.check)
        return QStringLiteral("--dump and --check do not go together: --check reads a source, "
                              "--dump writes one");
    if (options.dump && options.csv)
        return QStringLiteral("--dump writes a TAB-separated source; leave out --csv");
    if (!options.dump && !options.output.isEmpty())
        return QStringLiteral("-o names the file that --dump writes; a build names its target "
                              "after the source");
    // --dump takes exactly one name, the dictionary; the output comes only through -o.
    if (options.dump) {
        if (options.paths.size() == 1)
            return QString();
        if (options.paths.isEmpty())
            return QStringLiteral("--dump needs the DICTIONARY to write back as a source");
        return QStringLiteral("--dump takes one DICTIONARY, found %1 names; write the source to "
                              "a file with -o FILE")
            .arg(options.paths.size());
    }
    // --check takes only SOURCE, a build takes SOURCE and TARGET.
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
#ifdef Q_OS_WIN
    useConsole();
#endif
    // Past the file-size limit (ulimit -f) a write then fails, and is
    // reported, instead of ending the process unannounced.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Drops the program's own name.
    const QStringList args = app.arguments().mid(1);
    // Help is given only when it is the sole argument; beside other arguments, -h and --help are
    // unknown options and end with status 2.
    if (args == QStringList{QStringLiteral("--help")}
        || args == QStringList{QStringLiteral("-h")}) {
        out() << usage;
        return Built;
    }
    Options options;
    const QString wrong = parseArguments(args, options);
    if (!wrong.isEmpty()) {
        // The reason, a blank line, then the whole usage text.
        err() << "orvantis-build: " << wrong << "\n\n" << usage;
        return Usage;
    }
    // --dump is looked at first; parseArguments has already refused it together with --check.
    if (options.dump)
        return dump(options);
    return options.check ? check(options) : build(options);
}
