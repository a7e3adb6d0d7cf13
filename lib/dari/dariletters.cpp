// SPDX-License-Identifier: GPL-3.0-or-later
#include "dariletters.h"

#include <QFile>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace {

// What a character is for the search; a character the table does not list gets these defaults
// through QHash::value, so kind() gives Other, searchedAs() returns the character itself and
// alphabeticalRank() gives -1.
struct Entry
{
    DariLetters::Kind kind = DariLetters::Other;
    // Left null when the table's third field is empty; searchedAs() then falls back to the
    // character itself.
    QChar searchedAs;
    // Set only for Letter rows: the count of Letter rows read before this one.
    int rank = -1;
};

// letters.tsv, read once. Every character it names is in the Basic
// Multilingual Plane, so a QChar holds it.
struct Table
{
    // Keyed by UTF-16 code unit; each code point in a row's range gets its own copy of that row's
    // entry.
    QHash<char16_t, Entry> entries;
    QString alphabet;

    Table();
};

DariLetters::Kind kindNamed(const QString &name)
{
    static const QHash<QString, DariLetters::Kind> kinds = {
        {QStringLiteral("letter"), DariLetters::Letter},
        {QStringLiteral("variant"), DariLetters::Variant},
        {QStringLiteral("lookalike"), DariLetters::Lookalike},
        {QStringLiteral("mark"), DariLetters::Mark},
        {QStringLiteral("sign"), DariLetters::Sign},
        {QStringLiteral("nonjoiner"), DariLetters::NonJoiner},
        {QStringLiteral("invisible"), DariLetters::Invisible},
        {QStringLiteral("punctuation"), DariLetters::Punctuation},
        {QStringLiteral("digit"), DariLetters::Digit},
        {QStringLiteral("presentation"), DariLetters::Presentation},
    };
    return kinds.value(name, DariLetters::Other);
}

// Drops the first two characters, a prefix such as U+, and reads the rest as hexadecimal, so
// U+0627 gives 0x0627; text that does not parse gives 0.
char16_t codePoint(const QString &text)
{
    return char16_t(text.mid(2).toUShort(nullptr, 16));
}

Table::Table()
{
    QFile file(QStringLiteral(":/dari/letters.tsv"));
    file.open(QIODevice::ReadOnly);
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // A single code point splits into one part, so first and last are the same and the row
        // covers one character.
        const QStringList range = fields.value(0).split(QStringLiteral(".."));
        const char16_t first = codePoint(range.first());
        const char16_t last = codePoint(range.last());
        Entry entry;
        entry.kind = kindNamed(fields.value(1));
        if (!fields.value(2).isEmpty())
            entry.searchedAs = QChar(codePoint(fields.value(2)));
        // The alphabet's order is the order of the Letter rows in the file, and a Letter row with
        // a range adds only its first code point.
        if (entry.kind == DariLetters::Letter) {
            entry.rank = alphabet.size();
            alphabet += QChar(first);
        }
        // Counted in char32_t because a range ending at 0xFFFF would never end if the counter were
        // a char16_t.
        for (char32_t c = first; c <= last; ++c)
            entries.insert(char16_t(c), entry);
    }
}

} // namespace

// The resource lives in a static library, whose registration the linker
// would otherwise drop; Q_INIT_RESOURCE may not stand in a namespace.
static const Table &table()
{
    static const Table letters = [] {
        Q_INIT_RESOURCE(dari);
        return Table();
    }();
    return letters;
}

DariLetters::Kind DariLetters::kind(QChar c)
{
    return table().entries.value(c.unicode()).kind;
}

QChar DariLetters::letterFor(QChar c)
{
    const Entry entry = table().entries.value(c.unicode());
    return entry.kind == Lookalike ? entry.searchedAs : QChar();
}

bool DariLetters::isLeftOut(QChar c)
{
    switch (kind(c)) {
    case Mark:
    case Sign:
    case NonJoiner:
    case Invisible:
    case Punctuation:
        return true;
    default:
        // Characters the table does not mark as left out are still dropped if they are spaces or
        // format characters, such as the ZWNJ.
        return c.isSpace() || c.category() == QChar::Other_Format;
    }
}

QChar DariLetters::searchedAs(QChar c)
{
    const QChar letter = table().entries.value(c.unicode()).searchedAs;
    return letter.isNull() ? c : letter;
}

int DariLetters::alphabeticalRank(QChar c)
{
    return table().entries.value(c.unicode()).rank;
}

QString DariLetters::alphabet()
{
    return table().alphabet;
}

bool DariLetters::containsLetter(const QString &text)
{
    // Each character is mapped by searchedAs first, so a variant or look-alike counts when the
    // letter it maps to has a rank.
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return alphabeticalRank(searchedAs(c)) >= 0; });
}
