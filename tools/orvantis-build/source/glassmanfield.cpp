// SPDX-License-Identifier: GPL-3.0-or-later
#include "glassmanfield.h"

#include "fieldtext.h"

#include <QSet>

namespace {

QString shown(QChar c)
{
    return FieldText::shown(c);
}

// Picks one hint for a character outside the alphabet. Curly quotes and modifier letters get the
// apostrophe hint. A character whose decomposition has more than one unit (such as 'ā', which
// decomposes to 'a' plus a combining macron), or the en dash, or U+2010, gets the long-vowel and
// ezafe hint. Everything else gets the list of allowed characters.
QString glassmanFix(QChar c)
{
    if (c.unicode() == 0x2019 || c.unicode() == 0x2018 || c.unicode() == 0x02BC
        || c.unicode() == 0x02BF || c.unicode() == 0x02BE)
        return QStringLiteral("write the straight apostrophe ' for ع and ء");
    if (c.decomposition().size() > 1 || c.unicode() == 0x2013 || c.unicode() == 0x2010)
        return QStringLiteral("write long vowels double (aa, ee, oo) and the ezafe with the plain "
                              "hyphen -, as the tables of writing-a-dictionary.md show "
                              "(in /usr/share/doc/orvantis)");
    return QStringLiteral("the alphabet is a to z, the apostrophe ', space and the ezafe hyphen -");
}

} // namespace

// The function-local static is built on the first call, and later calls return a reference to that
// same string.
const QString &GlassmanField::alphabet()
{
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz' -");
    return alphabet;
}

// Each distinct bad character is reported once, at its first offset, so "ÉÉx" gives one problem
// for 'É' at 0. The alphabet test comes first, so allowed characters never enter REPORTED. The
// common checks run before the Glassman ones, so a control or invisible character gets its common
// kind rather than GlassmanLetter.
QVector<SourceProblem> GlassmanField::check(const QString &text)
{
    QVector<SourceProblem> problems;
    QSet<QChar> reported;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (alphabet().contains(c) || reported.contains(c))
            continue;
        reported.insert(c);
        if (FieldText::addCommonProblem(c, i, QStringLiteral("Glassman"), problems))
            continue;
        // The capital hint shows the whole field lower-cased, e.g. "Khana" suggests "khana". It is
        // built from the whole text, so it may still hold other characters that are reported
        // separately.
        if (c.isUpper())
            problems << SourceProblem{SourceProblem::GlassmanLetter, i,
                                      QStringLiteral("a capital %1 in the Glassman field; write "
                                                     "it in lower case: %2")
                                          .arg(shown(c), text.toLower())};
        else
            problems << SourceProblem{SourceProblem::GlassmanLetter, i,
                                      QStringLiteral("%1 is not in the Glassman alphabet; %2")
                                          .arg(shown(c), glassmanFix(c))};
    }
    return problems;
}
