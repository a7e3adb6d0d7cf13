// SPDX-License-Identifier: GPL-3.0-or-later
#include "fieldtext.h"

// Pads to at least four hex digits and upper-cases the whole result, so 'é' (0xE9) becomes
// "U+00E9". A QChar is one UTF-16 unit, so the value never exceeds four digits.
QString FieldText::codePoint(QChar c)
{
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

QString FieldText::shown(QChar c)
{
    return QStringLiteral("'%1' (%2)").arg(c).arg(codePoint(c));
}

// Only a count of exactly 1 takes the singular form. For example, plural(0, "line", "lines") gives
// "0 lines", and plural(1, ...) gives "1 line".
QString FieldText::plural(int count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// Counts the characters that QChar::isSpace accepts, which includes tabs and no-break spaces, not
// only ' '. An empty view gives 0, and a view of nothing but spaces gives its whole size.
int FieldText::leadingSpaces(QStringView text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// The format category covers ZWNJ, ZWJ, LRM, RLM and the BOM. The three no-break spaces are listed
// by code point because their category is a space separator, not a format character.
bool FieldText::isInvisible(QChar c)
{
    return c.category() == QChar::Other_Format || c.unicode() == 0x00A0 || c.unicode() == 0x2007
           || c.unicode() == 0x202F;
}

// Names the six characters spelled out below. Any other invisible falls back to its code point, so
// U+2007 reads "character U+2007".
QString FieldText::invisibleName(QChar c)
{
    switch (c.unicode()) {
    case 0x200C:
        return QStringLiteral("zero-width non-joiner (ZWNJ, U+200C)");
    case 0x200D:
        return QStringLiteral("zero-width joiner (ZWJ, U+200D)");
    case 0x200E:
        return QStringLiteral("left-to-right mark (LRM, U+200E)");
    case 0x200F:
        return QStringLiteral("right-to-left mark (RLM, U+200F)");
    case 0xFEFF:
        return QStringLiteral("byte order mark (BOM, U+FEFF)");
    case 0x00A0:
        return QStringLiteral("no-break space (NBSP, U+00A0)");
    default:
        return QStringLiteral("character %1").arg(codePoint(c));
    }
}

// The line break is tested before the control category because '\n' is itself Other_Control.
// Testing it first gives it the more specific LineBreak kind and message. A false return leaves
// PROBLEMS untouched, so the caller goes on to its own field rules.
bool FieldText::addCommonProblem(QChar c, int at, const QString &fieldName,
                                 QVector<SourceProblem> &problems)
{
    if (c == QLatin1Char('\n')) {
        problems << SourceProblem{SourceProblem::LineBreak, at,
                                  QStringLiteral("a line break inside the %1 field; put the whole "
                                                 "field on one line")
                                      .arg(fieldName)};
    } else if (c.category() == QChar::Other_Control) {
        problems << SourceProblem{SourceProblem::ControlCharacter, at,
                                  QStringLiteral("the %1 field holds the control character %2; "
                                                 "remove it")
                                      .arg(fieldName, codePoint(c))};
    } else if (isInvisible(c)) {
        problems << SourceProblem{SourceProblem::Invisible, at,
                                  QStringLiteral("an invisible %1 in the %2 field; remove it (a "
                                                 "typed word never holds one, so it would not be "
                                                 "found)")
                                      .arg(invisibleName(c), fieldName)};
    } else {
        return false;
    }
    return true;
}
