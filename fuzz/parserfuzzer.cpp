// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to DictionarySource, read both as a TAB- and as a
// comma-separated file, whole and in small pieces, and traps when the result
// breaks a promise the builder relies on when it writes the database.

#include "dariletters.h"
#include "dictionarysource.h"
#include "glassmanfield.h"
#include "ipafield.h"

#include <QHash>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Keeps what the parser hands on, and finds a repeated headword as the
// builder's database does.
class Collected : public DictionarySource::Sink
{
public:
    bool addHeadword(const DictionarySource::Headword &headword, int line, int *earlier,
                     QString *earlierSpelling) override
    {
        // A NUL cannot occur in a checked field, so it keeps the three apart.
        const QString key = headword.persian + QChar() + headword.glassman + QChar() + headword.ipa;
        const auto found = lines.constFind(key);
        if (found != lines.constEnd()) {
            *earlier = found.value();
            *earlierSpelling = headword.persian;
            repeated = true;
            return true;
        }
        lines.insert(key, line);
        headwords << headword;
        return true;
    }
    bool addVersion(const DictionarySource::Version &version) override
    {
        versions << version.label + QChar() + version.note;
        return true;
    }

    QVector<DictionarySource::Headword> headwords;
    QStringList versions;
    QHash<QString, int> lines;
    bool repeated = false;
};

// Nothing that the builder refuses reaches a headword.
void checkHeadwordText(const DictionarySource::Headword &headword)
{
    for (const QChar c : headword.glassman)
        check(GlassmanField::alphabet().contains(c));
    for (const QChar c : headword.ipa)
        check(IpaField::inventory().contains(c));

    // The letters and marks of lib/dari/letters.tsv, the one statement of them.
    const auto isPersianLetter = DariLetters::isLetter;
    const auto isHaraka = DariLetters::isMark;
    const QString &persian = headword.persian;
    check(persian == persian.normalized(QString::NormalizationForm_C));
    for (int i = 0; i < persian.size(); ++i) {
        const QChar c = persian.at(i);
        const QChar previous = i > 0 ? persian.at(i - 1) : QChar();
        if (isPersianLetter(c) || DariLetters::isDigit(c))
            continue;
        if (c == QLatin1Char(' '))
            check(i > 0 && previous != QLatin1Char(' ') && i + 1 < persian.size());
        else if (isHaraka(c))
            check(isPersianLetter(previous) || isHaraka(previous));
        else if (c.unicode() == 0x200C)
            check((isPersianLetter(previous) || isHaraka(previous)) && i + 1 < persian.size()
                  && isPersianLetter(persian.at(i + 1)));
        else
            check(false);
    }

    check(!headword.english.isEmpty());
    for (const QString &word : headword.english) {
        check(!word.isEmpty() && word == word.trimmed());
        check(!word.contains(QLatin1Char('<')) && !word.contains(QLatin1Char('&')));
        check(!word.contains(QLatin1Char('#')) && !word.contains(QLatin1String("  ")));
        for (const QChar c : word)
            check(c.unicode() != 0x2019 && c.unicode() != 0x201C && c.unicode() != 0x061B
                  && c.unicode() != 0xFF1B && c != QLatin1Char(';'));
        check(headword.english.count(word) == 1);
    }
}

void checkResult(const DictionarySource &source, const Collected &collected, bool ok, int lineCount)
{
    check(ok == source.problems().isEmpty());
    check(source.errors().size() == source.problems().size());

    if (!ok) {
        // Each names a line that exists, or none for the whole file.
        for (const DictionarySource::Problem &problem : source.problems()) {
            check(problem.line >= 0 && problem.line <= lineCount);
            check(problem.column >= 0);
            check(!problem.text.isEmpty());
        }
        return;
    }

    check(!collected.repeated);
    check(!collected.headwords.isEmpty());
    for (const DictionarySource::Headword &headword : collected.headwords) {
        check(!headword.persian.isEmpty());
        check(!headword.glassman.isEmpty());
        check(!headword.ipa.isEmpty());
        checkHeadwordText(headword);
    }
}

// What one parse gave: its messages and what it handed on.
struct Result
{
    bool ok;
    QStringList errors;
    QStringList notes;
    Collected lines;
};

Result resultOf(const DictionarySource &source, bool ok, const Collected &lines)
{
    return {ok, source.errors(), source.notes(), lines};
}

// The same problems; for a sound source, the same lines handed on. (What a
// refused source hands on before the fault shows is thrown away.)
bool sameResult(const Result &a, const Result &b)
{
    if (a.ok != b.ok || a.errors != b.errors)
        return false;
    if (!a.ok)
        return true;
    if (a.notes != b.notes || a.lines.versions != b.lines.versions
        || a.lines.headwords.size() != b.lines.headwords.size())
        return false;
    for (int i = 0; i < a.lines.headwords.size(); ++i) {
        const DictionarySource::Headword &h = a.lines.headwords.at(i);
        const DictionarySource::Headword &k = b.lines.headwords.at(i);
        if (h.persian != k.persian || h.glassman != k.glassman || h.ipa != k.ipa
            || h.english != k.english)
            return false;
    }
    return true;
}

void parseAs(const QByteArray &bytes, const QString &fileName)
{
    // In UTF-16 a line break is two bytes, and may not be the byte 0x0A; a
    // CR alone may end a line.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const int lineCount = utf16 ? bytes.size() / 2 + 1 : bytes.count('\n') + bytes.count('\r') + 1;

    // As --check reads it, which also reads each Glassman field's letters.
    Collected whole;
    DictionarySource source(&whole);
    source.setReadingsChecked(true);
    const bool ok = source.parse(bytes, fileName);
    checkResult(source, whole, ok, lineCount);
    const Result first = resultOf(source, ok, whole);

    // The parser keeps its members between calls, so a second parse on the
    // same object must not see anything left from the first.
    whole = Collected();
    const bool again = source.parse(bytes, fileName);
    check(sameResult(first, resultOf(source, again, whole)));

    // The builder reads a file a piece at a time: pieces of any size, cut
    // inside a character, a line end or a quoted field, read as the whole.
    Collected pieces;
    DictionarySource streamed(&pieces);
    streamed.setReadingsChecked(true);
    streamed.begin(fileName);
    const int step = bytes.isEmpty() ? 1 : 1 + static_cast<unsigned char>(bytes.at(0)) % 97;
    for (int i = 0; i < bytes.size(); i += step)
        streamed.feed(bytes.mid(i, step));
    const bool read = streamed.finish();
    check(sameResult(first, resultOf(streamed, read, pieces)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<int>(size));
    parseAs(bytes, QStringLiteral("fuzz.tsv"));
    parseAs(bytes, QStringLiteral("fuzz.csv"));
    return 0;
}
