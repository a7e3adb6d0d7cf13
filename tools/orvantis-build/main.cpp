// SPDX-License-Identifier: GPL-3.0-or-later
// orvantis-build: writes a dictionary database from a plain-text source.
//
//     orvantis-build SOURCE TARGET
//     orvantis-build --check SOURCE
//     orvantis-build --dump DICTIONARY
//
// The whole source is checked before anything is written, and the database is
// written beside TARGET and renamed over it only when complete, so a bad
// source, a failure or a signal never leaves a partial dictionary behind.

#include "dictionarydump.h"
#include "dictionarysource.h"
#include "dictionarywriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <filesystem>

namespace {

const char usage[] =
    "usage: orvantis-build SOURCE TARGET\n"
    "       orvantis-build --check SOURCE\n"
    "       orvantis-build --dump DICTIONARY > SOURCE\n"
    "       orvantis-build --help\n"
    "\n"
    "Writes the dictionary database TARGET (such as orvantis2.db) from the text file\n"
    "SOURCE: one headword a line, Persian, Glassman, IPA and English separated by\n"
    "TABs, or by commas when the name of SOURCE ends in .csv. With --check, reports\n"
    "every problem in SOURCE and writes nothing. With --dump, writes to standard\n"
    "output a source that builds DICTIONARY again: the way to edit a dictionary whose\n"
    "source is lost.\n"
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

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

bool readSource(const QString &path, DictionarySource &source)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << "orvantis-build: cannot read " << path << ": " << file.errorString() << '\n';
        return false;
    }
    if (source.parse(file.readAll(), path))
        return true;
    for (const QString &error : source.errors())
        err() << error << '\n';
    return false;
}

QString summary(const DictionarySource &source)
{
    return QStringLiteral("%1 headwords, %2 English words, %3 links")
        .arg(source.headwords().size())
        .arg(source.englishWords().size())
        .arg(source.linkCount());
}

bool sameFile(const QString &a, const QString &b)
{
    std::error_code error;
    return std::filesystem::equivalent(QFile::encodeName(a).toStdString(),
                                       QFile::encodeName(b).toStdString(), error);
}

bool write(const DictionarySource &source, DictionaryWriter &writer)
{
    if (!writer.begin())
        return false;
    for (const DictionarySource::Version &version : source.versions()) {
        if (!writer.addVersion(version.label, version.note))
            return false;
    }
    const QStringList &english = source.englishWords();
    for (int i = 0; i < english.size(); ++i) {
        if (!writer.addEnglish(i + 1, english.at(i)))
            return false;
    }
    const QVector<DictionarySource::Headword> &headwords = source.headwords();
    for (int i = 0; i < headwords.size(); ++i) {
        const DictionarySource::Headword &headword = headwords.at(i);
        if (!writer.addHeadword(i + 1, headword.glassman, headword.ipa, headword.persian))
            return false;
        for (int eid : headword.english) {
            if (!writer.addLink(eid + 1, i + 1))
                return false;
        }
    }
    return writer.finish();
}

int check(const QString &sourcePath)
{
    DictionarySource source;
    if (!readSource(sourcePath, source))
        return Refused;
    QTextStream(stdout) << sourcePath << ": no problems; " << summary(source) << '\n';
    return Built;
}

int build(const QString &sourcePath, const QString &targetPath)
{
    if (sameFile(sourcePath, targetPath)) {
        err() << "orvantis-build: the target " << targetPath
              << " is the source file itself; nothing was written. Name the dictionary to "
                 "write, such as orvantis2.db.\n";
        return Refused;
    }
    const QString refusal = DictionaryWriter::refusal(targetPath);
    if (!refusal.isEmpty()) {
        err() << "orvantis-build: " << targetPath << " was left as it is: " << refusal << ".\n";
        return Refused;
    }

    DictionarySource source;
    if (!readSource(sourcePath, source)) {
        err() << "orvantis-build: nothing was written\n";
        return Refused;
    }
    DictionaryWriter writer(targetPath);
    if (!write(source, writer)) {
        err() << "orvantis-build: " << writer.errorString() << "; nothing was written\n";
        return Refused;
    }
    QTextStream(stdout) << targetPath << ": " << summary(source) << '\n';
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Past the file-size limit (ulimit -f) a write then fails, and is
    // reported, instead of ending the process unannounced.
    std::signal(SIGXFSZ, SIG_IGN);
    const QStringList args = app.arguments().mid(1);
    if (args == QStringList{QStringLiteral("--help")}
        || args == QStringList{QStringLiteral("-h")}) {
        QTextStream(stdout) << usage;
        return Built;
    }
    if (args.size() == 2 && args.at(0) == QLatin1String("--check"))
        return check(args.at(1));
    if (args.size() == 2 && args.at(0) == QLatin1String("--dump"))
        return dump(args.at(1));
    if (args.size() == 2 && !args.at(0).startsWith(QLatin1Char('-'))
        && !args.at(1).startsWith(QLatin1Char('-')))
        return build(args.at(0), args.at(1));
    err() << usage;
    return Usage;
}
