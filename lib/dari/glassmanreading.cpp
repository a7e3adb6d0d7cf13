// SPDX-License-Identifier: GPL-3.0-or-later
#include "glassmanreading.h"

#include <QFile>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <algorithm>

namespace {

// One row of the table: a Glassman spelling, the IPA it is read as, and the characters after which
// that spelling must not be read this way.
struct Spelling
{
    QString letters;
    QString ipa;
    QString notBefore;
};

// glassman.tsv, read once, each kind with its longest spellings first.
struct Table
{
    QVector<Spelling> sounds;
    QVector<Spelling> endings;
    QStringList vowels;
    QStringList consonants;

    Table();
};

Table::Table()
{
    QFile file(QStringLiteral(":/dari/glassman.tsv"));
    file.open(QIODevice::ReadOnly);
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString &kind = fields.first();
        // A row with fewer fields gets empty strings for the missing ones, and an empty notBefore
        // never blocks a match.
        const Spelling spelling{fields.value(1), fields.value(2), fields.value(3)};
        // Ezafe rows are matched only at the end of a word and never enter the vowel or consonant
        // lists.
        if (kind == QLatin1String("ezafe")) {
            endings << spelling;
            continue;
        }
        sounds << spelling;
        // Each IPA value is listed once, in the order first read; rows of any other kind still
        // join the sounds but neither list.
        if (kind == QLatin1String("vowel") && !vowels.contains(spelling.ipa))
            vowels << spelling.ipa;
        else if (kind == QLatin1String("consonant") && !consonants.contains(spelling.ipa))
            consonants << spelling.ipa;
    }
    // The stable sort keeps file order among spellings of the same length, so the row read first
    // wins between them.
    const auto longerFirst = [](const Spelling &a, const Spelling &b) {
        return a.letters.size() > b.letters.size();
    };
    std::stable_sort(sounds.begin(), sounds.end(), longerFirst);
    std::stable_sort(endings.begin(), endings.end(), longerFirst);
}

} // namespace

// The resource lives in a static library, whose registration the linker
// would otherwise drop; Q_INIT_RESOURCE may not stand in a namespace.
static const Table &table()
{
    static const Table spellings = [] {
        Q_INIT_RESOURCE(dari);
        return Table();
    }();
    return spellings;
}

GlassmanReading::GlassmanReading(const QString &glassman)
{
    const Table &rules = table();
    QStringList words;
    int start = 0;
    // start is the offset of each word in the whole input, moved past the word and its single
    // separating space, so unreadAt points into the text as given.
    for (const QString &word : glassman.split(QLatin1Char(' '))) {
        QStringView stem(word);
        QString ending;
        // At most one ending is taken off, the longest that matches.
        for (const Spelling &spelling : rules.endings) {
            if (stem.endsWith(spelling.letters)) {
                stem.chop(spelling.letters.size());
                ending = spelling.ipa;
                break;
            }
        }
        QString ipa;
        for (int i = 0; i < stem.size();) {
            // Greedy reading: the first matching spelling, so the longest, is taken, unless the
            // character right after it is in its notBefore; at the end of the stem no such check
            // applies.
            const auto read = std::find_if(
                rules.sounds.cbegin(), rules.sounds.cend(), [&](const Spelling &spelling) {
                    const int end = i + spelling.letters.size();
                    return stem.mid(i).startsWith(spelling.letters)
                           && (end == stem.size() || !spelling.notBefore.contains(stem.at(end)));
                });
            // Reading stops at the first character no spelling starts with, before sounds is set.
            if (read == rules.sounds.cend()) {
                unread = stem.at(i);
                unreadAt = start + i;
                return;
            }
            ipa += read->ipa;
            i += read->letters.size();
        }
        words << ipa + ending;
        start += word.size() + 1;
    }
    sounds = words.join(QLatin1Char(' '));
}

QStringList GlassmanReading::vowels()
{
    return table().vowels;
}

QStringList GlassmanReading::consonants()
{
    return table().consonants;
}
