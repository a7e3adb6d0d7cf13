// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to DictionarySource::parse, read both as a TAB- and
// as a comma-separated file, and traps when the result breaks a promise the
// builder relies on when it writes the database.

#include "dictionarysource.h"

#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Nothing that the builder refuses reaches a headword.
void checkHeadwordText(const DictionarySource::Headword &headword)
{
    for (const QChar c : headword.glassman)
        check(DictionarySource::glassmanAlphabet().contains(c));
    for (const QChar c : headword.ipa)
        check(DictionarySource::ipaInventory().contains(c));
    for (const QChar c : headword.persian) {
        check(c.category() != QChar::Other_Control);
        check(c.unicode() != 0x064A && c.unicode() != 0x0643 && c.unicode() != 0x0649
              && c.unicode() != 0x0629);
        check(c.unicode() != 0x200E && c.unicode() != 0x200F && c.unicode() != 0xFEFF);
    }
}

void checkResult(const DictionarySource &source, bool ok, int lineCount)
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

    check(!source.headwords().isEmpty());
    const int englishCount = source.englishWords().size();
    for (const QString &word : source.englishWords()) {
        check(!word.isEmpty());
        check(!word.contains(QLatin1Char('<')) && !word.contains(QLatin1Char('&')));
    }

    int links = 0;
    QSet<QString> keys;
    for (const DictionarySource::Headword &headword : source.headwords()) {
        check(!headword.persian.isEmpty());
        check(!headword.glassman.isEmpty());
        check(!headword.ipa.isEmpty());
        check(!headword.english.isEmpty());
        checkHeadwordText(headword);
        for (int index : headword.english)
            check(index >= 0 && index < englishCount);
        links += headword.english.size();

        // A NUL cannot occur in a checked field, so it keeps the three apart.
        const QString key = headword.persian + QChar() + headword.glassman + QChar() + headword.ipa;
        check(!keys.contains(key));
        keys.insert(key);
    }
    check(links == source.linkCount());
}

bool sameResult(const DictionarySource &a, const DictionarySource &b)
{
    if (a.errors() != b.errors() || a.englishWords() != b.englishWords())
        return false;
    if (a.headwords().size() != b.headwords().size() || a.versions().size() != b.versions().size())
        return false;
    for (int i = 0; i < a.headwords().size(); ++i) {
        const DictionarySource::Headword &x = a.headwords().at(i);
        const DictionarySource::Headword &y = b.headwords().at(i);
        if (x.persian != y.persian || x.glassman != y.glassman || x.ipa != y.ipa
            || x.english != y.english)
            return false;
    }
    for (int i = 0; i < a.versions().size(); ++i) {
        if (a.versions().at(i).label != b.versions().at(i).label
            || a.versions().at(i).note != b.versions().at(i).note)
            return false;
    }
    return true;
}

void parseAs(const QByteArray &bytes, const QString &fileName)
{
    // In UTF-16 a line break is two bytes, and may not be the byte 0x0A.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const int lineCount = utf16 ? bytes.size() / 2 + 1 : bytes.count('\n') + 1;

    DictionarySource source;
    const bool ok = source.parse(bytes, fileName);
    checkResult(source, ok, lineCount);

    // The parser keeps its members between calls, so a second parse on the same
    // object must not see anything left from the first.
    const DictionarySource first = source;
    check(source.parse(bytes, fileName) == ok);
    check(sameResult(first, source));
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
