// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipafield.h"

#include "fieldtext.h"
#include "glassmanreading.h"

#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

QString shown(QChar c)
{
    return FieldText::shown(c);
}

// The phonemes of Kabuli Dari that the transcription rules write.
QString ipaListing()
{
    return GlassmanReading::consonants().join(QLatin1Char(' ')) + QStringLiteral(", the vowels ")
           + GlassmanReading::vowels().join(QLatin1Char(' ')) + QStringLiteral(" and space");
}

// Marks that a transcription copied from a book carries and the README leaves
// out; 0 when the character is none of them.
const char *ipaMarkFix(QChar c)
{
    // The returned text is a UTF-8 literal. check() decodes it with QString::fromUtf8, and a null
    // return sends the character on to ipaLetterFix instead.
    switch (c.unicode()) {
    case '/':
        return "leave out the slashes: write xɑna, not /xɑna/";
    case '[':
    case ']':
        return "leave out the brackets: write xɑna, not [xɑna]";
    case ':':
    case 0x02D0:
    case 0x02D1:
        return "length is not marked: write the vowel once (ɑ i u e o are the long ones)";
    case 0x02C8:
    case 0x02CC:
        return "stress is not marked: leave the mark out";
    case 0x0361:
    case 0x035C:
        return "write affricates without a tie bar: dʒ, tʃ";
    case '\'':
    case 0x2019:
        return "write ʔ for the glottal stop";
    default:
        return nullptr;
    }
}

// Known look-alike letters get their exact replacement first. Otherwise a capital gets the
// lower-case hint, and any other character gets the full phoneme listing.
QString ipaLetterFix(QChar c)
{
    switch (c.unicode()) {
    case 0x0261:
        return QStringLiteral("write the plain letter g");
    case 0x03C7:
        return QStringLiteral("write x for خ");
    case 0x02A7:
        return QStringLiteral("write the two letters tʃ");
    case 0x02A4:
        return QStringLiteral("write the two letters dʒ");
    case 'y':
        return QStringLiteral("write j for ی as a consonant");
    default:
        break;
    }
    if (c.isUpper())
        return QStringLiteral("write it in lower case");
    return QStringLiteral("the inventory is ") + ipaListing();
}

} // namespace

// Consonants and vowels are joined with no separator, and contains() tests a single QChar. So a
// phoneme written with two letters, such as tʃ, lets each of its letters through on its own.
const QString &IpaField::inventory()
{
    static const QString inventory = QStringLiteral(" ")
                                     + GlassmanReading::consonants().join(QString())
                                     + GlassmanReading::vowels().join(QString());
    return inventory;
}

// Works like the Glassman check: each distinct character outside the inventory is reported once,
// at its first offset, and the common line-break, control and invisible checks take priority.
QVector<SourceProblem> IpaField::check(const QString &text)
{
    QVector<SourceProblem> problems;
    QSet<QChar> reported;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inventory().contains(c) || reported.contains(c))
            continue;
        reported.insert(c);
        if (FieldText::addCommonProblem(c, i, QStringLiteral("IPA"), problems))
            continue;
        // Characters with a known mark fix become IpaMark; every other unknown character becomes
        // IpaLetter.
        if (const char *fix = ipaMarkFix(c))
            problems << SourceProblem{
                SourceProblem::IpaMark, i,
                QStringLiteral("%1 in the IPA field; %2").arg(shown(c), QString::fromUtf8(fix))};
        else
            problems << SourceProblem{SourceProblem::IpaLetter, i,
                                      QStringLiteral("%1 is not in the IPA inventory; %2")
                                          .arg(shown(c), ipaLetterFix(c))};
    }
    return problems;
}

// Glassman in the IPA column reads as other sounds: kh as k and h, aa as two
// vowels.
QString IpaField::note(const QString &ipa, const QString &glassman)
{
    // Each pair is searched for as a substring anywhere in IPA, and the matches are listed in
    // array order. For example, "khaana" yields "kh, aa".
    static const char *const glassmanLetters[] = {"kh", "sh", "ch", "gh", "zh", "aa", "ee", "oo"};
    QStringList found;
    for (const char *letters : glassmanLetters) {
        if (ipa.contains(QLatin1String(letters)))
            found << QLatin1String(letters);
    }
    // The two write short i, short u and ی as a consonant with other letters.
    const bool same =
        ipa == glassman && std::any_of(glassman.cbegin(), glassman.cend(), [](QChar c) {
            // The identical-field case counts only when the Glassman text holds e, o or j. Those
            // are the letters the two systems use for other sounds, so an identical field made
            // only of letters both systems share, such as "bad", gives no note.
            return c == QLatin1Char('e') || c == QLatin1Char('o') || c == QLatin1Char('j');
        });
    // An empty string tells the caller there is nothing to note.
    if (found.isEmpty() && !same)
        return QString();
    // When no pair was found, only the identical-field test fired, and the message says so instead
    // of listing letters.
    return QStringLiteral("the IPA \"%1\" looks like a Glassman transcription (%2); the IPA "
                          "writes خ x, ش ʃ, چ tʃ, غ ɣ, ژ ʒ, long a ɑ, ee i, oo u, short e ɪ, "
                          "short o ʊ and ی j: check that this field is the IPA")
        .arg(ipa, found.isEmpty() ? QStringLiteral("the same as its Glassman field")
                                  : found.join(QStringLiteral(", ")));
}
