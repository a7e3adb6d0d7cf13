// Feeds arbitrary bytes to DictionarySource::parse and traps when the result
// breaks a promise the builder relies on when it writes the database.

#include "dictionarysource.h"

#include <QRegularExpression>
#include <QSet>

#include <cstddef>
#include <cstdint>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkResult(const DictionarySource &source, bool ok, int lineCount)
{
    check(ok == source.errors().isEmpty());

    if (!ok) {
        // The builder prints these as they are, so each must name the file and a
        // line that exists.
        static const QRegularExpression prefix(QStringLiteral("^fuzz\\.tsv:([0-9]+): "));
        for (const QString &error : source.errors()) {
            const QRegularExpressionMatch match = prefix.match(error);
            check(match.hasMatch());
            bool isNumber = false;
            const int line = match.captured(1).toInt(&isNumber);
            check(isNumber && line >= 1 && line <= lineCount);
        }
        return;
    }

    const int englishCount = source.englishWords().size();
    for (const QString &word : source.englishWords())
        check(!word.isEmpty());

    int links = 0;
    QSet<QString> keys;
    for (const DictionarySource::Headword &headword : source.headwords()) {
        check(!headword.persian.isEmpty());
        check(!headword.glassman.isEmpty());
        check(!headword.ipa.isEmpty());
        check(!headword.english.isEmpty());
        for (int index : headword.english)
            check(index >= 0 && index < englishCount);
        links += headword.english.size();

        // A NUL cannot occur in a checked line, so it keeps the three fields apart.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<int>(size));
    const QString fileName = QStringLiteral("fuzz.tsv");
    const int lineCount = bytes.count('\n') + 1;

    DictionarySource source;
    const bool ok = source.parse(bytes, fileName);
    checkResult(source, ok, lineCount);

    // The parser keeps its members between calls, so a second parse on the same
    // object must not see anything left from the first.
    const DictionarySource first = source;
    check(source.parse(bytes, fileName) == ok);
    check(sameResult(first, source));
    return 0;
}
