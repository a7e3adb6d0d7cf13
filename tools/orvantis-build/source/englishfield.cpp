// SPDX-License-Identifier: GPL-3.0-or-later
#include "englishfield.h"

#include "fieldtext.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

bool isEquivalentSeparator(QChar c)
{
    return c == QLatin1Char(';') || c.unicode() == 0x061B || c.unicode() == 0xFF1B;
}

// Single spaces between the words of an English text, straight quotes for
// curly ones: a typed ' or a double space would not find it otherwise.
QString plainEnglish(QStringView text)
{
    QString plain;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!plain.endsWith(QLatin1Char(' ')))
                plain += QLatin1Char(' ');
        } else if (c.unicode() == 0x2018 || c.unicode() == 0x2019) {
            plain += QLatin1Char('\'');
        } else if (c.unicode() == 0x201C || c.unicode() == 0x201D) {
            plain += QLatin1Char('"');
        } else {
            plain += c;
        }
    }
    return plain.trimmed();
}

// The characters that would keep an equivalent from being found or shown as
// written, each once.
void checkCharacters(const QString &text, QVector<SourceProblem> &problems)
{
    QSet<QChar> reported;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool markup = c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&');
        if ((c >= QLatin1Char(' ') && c < QChar(0x7F) && !markup) || reported.contains(c))
            continue;
        if (FieldText::addCommonProblem(c, i, QStringLiteral("English"), problems)) {
            reported.insert(c);
        } else if (markup) {
            reported.insert(c);
            problems << SourceProblem{
                SourceProblem::Markup, i,
                QStringLiteral("%1 in the English field, which the entry view would read as "
                               "markup; %2")
                    .arg(FieldText::shown(c),
                         c == QLatin1Char('&')
                             ? QStringLiteral("write \"and\"")
                             : QStringLiteral("write the words out, or use ( )"))};
        }
    }
}

// "son, boy" or "he/she" is most likely two equivalents, of which a search
// finds only the first; a comma inside ( ) or a longer phrase ("rice with
// lamb, carrots and raisins") is one text.
QString joinedNote(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('/')))
        return QString();
    QString outside;
    int depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            depth = std::max(0, depth - 1);
        else if (depth == 0)
            outside += c;
    }
    static const QRegularExpression joiner(QStringLiteral("\\s*[,/]\\s*"));
    const QStringList parts = outside.split(joiner);
    if (parts.size() < 2)
        return QString();
    for (const QString &part : parts) {
        const int words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
        if (words == 0 || words > 2)
            return QString();
    }
    QStringList separate;
    for (const QString &part : parts)
        separate << part.trimmed();
    return QStringLiteral("\"%1\" looks like %2 English equivalents joined by %3, of which a "
                          "search finds only the first; if they are, separate them with ; (%4)")
        .arg(text)
        .arg(parts.size())
        .arg(outside.contains(QLatin1Char('/')) ? QStringLiteral("\"/\"")
                                                : QStringLiteral("commas"))
        .arg(separate.join(QStringLiteral("; ")));
}

} // namespace

// Splits the English field into its equivalents, each as it is stored: a
// sense marker ("spring#2") taken off, since each text is stored once.
EnglishField::Reading EnglishField::read(const QString &english)
{
    Reading reading;
    checkCharacters(english, reading.problems);
    QSet<QString> seen;
    for (int start = 0; start <= english.size();) {
        int end = start;
        while (end < english.size() && !isEquivalentSeparator(english.at(end)))
            ++end;
        // Views, not copies: an equivalent may be a long run of spaces.
        const QStringRef part = english.midRef(start, end - start);
        const int offset = start + FieldText::leadingSpaces(part);
        start = end + 1;

        const QStringRef equivalent = part.trimmed();
        const int hash = equivalent.indexOf(QLatin1Char('#'));
        const QStringRef marker = equivalent.mid(hash < 0 ? equivalent.size() : hash);
        if (hash >= 0) {
            const QStringRef digits = marker.mid(1);
            bool number = !digits.isEmpty();
            bool ascii = true;
            for (const QChar c : digits) {
                number = number && c.isDigit();
                ascii = ascii && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            }
            if (!number) {
                reading.problems << SourceProblem{
                    SourceProblem::SenseMarker, offset + hash,
                    QStringLiteral("\"%1\": a # in the English field begins a sense "
                                   "marker, # and digits at the end, as spring#2; write "
                                   "the number, or leave the # out")
                        .arg(equivalent.toString())};
            } else if (!ascii) {
                QString plain;
                for (const QChar c : digits)
                    plain += QString::number(c.digitValue());
                reading.problems << SourceProblem{
                    SourceProblem::SenseDigits, offset + hash,
                    QStringLiteral("the sense marker %1 is not in ASCII digits; write #%2")
                        .arg(marker.toString(), plain)};
            }
            reading.marked = true;
        }
        const QString text = plainEnglish(equivalent.left(hash < 0 ? equivalent.size() : hash));
        const QString key = text + marker;
        if (text.isEmpty()) {
            reading.problems << SourceProblem{
                SourceProblem::EmptyEquivalent, offset,
                QStringLiteral("an English equivalent is empty; remove the extra ;")};
        } else if (seen.contains(key)) {
            reading.problems << SourceProblem{
                SourceProblem::RepeatedEquivalent, offset,
                QStringLiteral("the English equivalent \"%1\" is listed twice; keep one")
                    .arg(equivalent.toString())};
        } else {
            seen.insert(key);
            if (const QString note = joinedNote(text); !note.isEmpty())
                reading.notes << Note{offset, note};
            // "spring" and "spring#2" on one line are one text, linked once.
            if (!reading.texts.contains(text))
                reading.texts << text;
        }
        if (end == english.size())
            break;
    }
    return reading;
}
