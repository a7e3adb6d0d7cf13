// SPDX-License-Identifier: GPL-3.0-or-later
#include "persianfield.h"

#include "fieldtext.h"

#include <QSet>

#include <algorithm>

namespace {

// Arabic and Urdu letters that look like Persian ones but are other
// characters, so a word typed on a Persian keyboard would not find them.
struct Lookalike
{
    // The wrongly typed code point that lookalike() matches against.
    ushort arabic;
    // The Persian letter that presentationFix() puts in place of the look-alike.
    ushort persian;
    const char *language;
    const char *fix;
};

// Searched in order and the first match wins. Each code point in the first column appears only
// once, so order does not change the result.
const Lookalike lookalikes[] = {
    {0x064A, 0x06CC, "Arabic", "write the Persian letter ی (U+06CC)"},
    {0x0649, 0x06CC, "Arabic", "write the Persian letter ی (U+06CC)"},
    {0x0643, 0x06A9, "Arabic", "write the Persian letter ک (U+06A9)"},
    {0x0629, 0x0647, "Arabic",
     "write the Persian letter ه (U+0647), or ت (U+062A) where it is said t"},
    {0x06C1, 0x0647, "Arabic", "write the Persian letter ه (U+0647)"},
    {0x06D5, 0x0647, "Arabic", "write the Persian letter ه (U+0647)"},
    {0x06BE, 0x0647, "Arabic", "write the Persian letter ه (U+0647)"},
    // Pashto, Urdu and Sindhi letters, which a Dari word does not hold.
    {0x06AB, 0x06AF, "Pashto", "write the Persian letter گ (U+06AF)"},
    {0x06CD, 0x06CC, "Pashto", "write the Persian letter ی (U+06CC)"},
    {0x06D0, 0x06CC, "Pashto", "write the Persian letter ی (U+06CC)"},
    {0x06D2, 0x06CC, "Urdu", "write the Persian letter ی (U+06CC)"},
    {0x06AA, 0x06A9, "Sindhi", "write the Persian letter ک (U+06A9)"},
    {0x069A, 0x0634, "Pashto",
     "write the Persian letter ش (U+0634) or س (U+0633), as "
     "the word is said in Dari"},
    {0x0681, 0x062C, "Pashto",
     "write the Persian letter ج (U+062C) or ز (U+0632), as "
     "the word is said in Dari"},
    {0x0685, 0x0686, "Pashto",
     "write the Persian letter چ (U+0686) or س (U+0633), as "
     "the word is said in Dari"},
    {0x067C, 0x062A, "Pashto", "write the Persian letter ت (U+062A)"},
    {0x0689, 0x062F, "Pashto", "write the Persian letter د (U+062F)"},
    {0x0693, 0x0631, "Pashto", "write the Persian letter ر (U+0631)"},
    {0x0696, 0x0698, "Pashto",
     "write the Persian letter ژ (U+0698) or گ (U+06AF), as "
     "the word is said in Dari"},
    {0x06BC, 0x0646, "Pashto", "write the Persian letter ن (U+0646)"},
};

// A linear scan over the table; returns null for any character not in it.
const Lookalike *lookalike(QChar c)
{
    for (const Lookalike &letter : lookalikes) {
        if (c.unicode() == letter.arabic)
            return &letter;
    }
    return nullptr;
}

// The two ranges are the Arabic Presentation Forms-A and Forms-B blocks. The upper bound 0xFEFC
// stops short of the BOM at U+FEFF, which is handled as an invisible character instead.
bool isPresentationForm(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFC);
}

// The letters a presentation form stands for, as a Persian keyboard types them.
QString presentationFix(QChar c)
{
    QString letters;
    for (const QChar letter : c.decomposition()) {
        const Lookalike *arabic = lookalike(letter);
        letters += arabic ? QChar(arabic->persian) : letter;
    }
    return letters;
}

QString codePoint(QChar c)
{
    return FieldText::codePoint(c);
}

QString shown(QChar c)
{
    return FieldText::shown(c);
}

} // namespace

// The letters of the Persian alphabet as a Persian keyboard types them, with
// the hamza forms that Arabic loanwords keep.
bool PersianField::isLetter(QChar c)
{
    const ushort u = c.unicode();
    // Hamza through ghain, except teh marbuta (U+0629), which the look-alike table reports
    // instead.
    if (u >= 0x0621 && u <= 0x063A)
        return u != 0x0629;
    // Feh through waw, except Arabic kaf (U+0643). Arabic yeh (U+064A) lies outside this range, so
    // it is not a letter either.
    if (u >= 0x0641 && u <= 0x0648)
        return u != 0x0643;
    // The letters Persian adds to the Arabic block: pe, che, zhe, keheh, gaf, heh with yeh above,
    // and Farsi yeh.
    switch (u) {
    case 0x067E:
    case 0x0686:
    case 0x0698:
    case 0x06A9:
    case 0x06AF:
    case 0x06C0:
    case 0x06CC:
        return true;
    default:
        return false;
    }
}

// Harakat, the superscript alef and tatweel: kept for display, since a search
// ignores them.
bool PersianField::isHaraka(QChar c)
{
    const ushort u = c.unicode();
    // Fathatan through sukun, the superscript alef, and tatweel. The combining madda and hamza
    // (U+0653, U+0654) lie outside this range on purpose, so check() can report them as decomposed
    // letters.
    return (u >= 0x064B && u <= 0x0652) || u == 0x0670 || u == 0x0640;
}

QVector<SourceProblem> PersianField::check(const QString &text, bool first)
{
    QVector<SourceProblem> problems;
    // Each character that is wrong once, and each of a kind that needs one
    // fix (a run of spaces, a stray ZWNJ) once.
    QSet<int> reported;
    // The key puts the kind in the upper 16 bits and the character in the lower 16. SpaceRun,
    // NonJoiner and Harakat use the kind alone, so each is reported once per field. For other
    // kinds, two different Arabic letters give two problems, while the same letter twice gives
    // one.
    const auto report = [&](SourceProblem::Kind kind, int i, const QString &message) {
        const int key = kind == SourceProblem::SpaceRun || kind == SourceProblem::NonJoiner
                                || kind == SourceProblem::Harakat
                            ? kind << 16
                            : kind << 16 | text.at(i).unicode();
        if (reported.contains(key))
            return;
        reported.insert(key);
        problems << SourceProblem{kind, i, message};
    };
    // A '?' with no Persian letter anywhere means the whole field was lost in saving. Only that
    // one problem is returned, at the first '?', because the per-character problems would all
    // point at the same cause. "ab?" qualifies as well, since it holds no Persian letter.
    if (text.contains(QLatin1Char('?')) && !std::any_of(text.cbegin(), text.cend(), isLetter)) {
        problems << SourceProblem{
            SourceProblem::LostLetters, int(text.indexOf(QLatin1Char('?'))),
            QStringLiteral("the Persian field is \"%1\": the letters were lost when the "
                           "file was saved in an encoding without Persian letters (such as "
                           "ANSI or Windows-1252). Type them again, and save the file as "
                           "UTF-8: in Notepad, File > Save As with Encoding \"UTF-8\"; in "
                           "Excel, Save As \"CSV UTF-8 (Comma delimited)\"; in "
                           "LibreOffice, Character set \"Unicode (UTF-8)\"")
                .arg(text)};
        return problems;
    }
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar previous = i > 0 ? text.at(i - 1) : QChar();
        // U+06F0 to U+06F9 are the Extended Arabic-Indic (Persian) digits, which are accepted as
        // they are.
        if (isLetter(c) || (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9))
            continue;
        if (c == QLatin1Char(' ')) {
            // Only the second space of a pair is reported, and thanks to the kind-only key, only
            // the first such pair in the field.
            if (previous == QLatin1Char(' '))
                report(SourceProblem::SpaceRun, i,
                       QStringLiteral("two spaces in a row in the Persian field; write one"));
            continue;
        }
        if (isHaraka(c)) {
            // A haraka may follow a letter or another haraka, so stacked marks such as a shadda
            // with a fatha pass. At offset 0, PREVIOUS is a null QChar, which is no letter, so a
            // leading haraka is reported.
            if (!isLetter(previous) && !isHaraka(previous))
                report(SourceProblem::Harakat, i,
                       QStringLiteral("%1 follows no letter in the Persian field; remove it, or "
                                      "write it after the letter it belongs to")
                           .arg(shown(c)));
            continue;
        }
        // As in FieldText, the line break is tested before the control category that it also
        // belongs to.
        if (c == QLatin1Char('\n')) {
            report(SourceProblem::LineBreak, i,
                   QStringLiteral("a line break inside the Persian field; put the whole field on "
                                  "one line"));
        } else if (c.category() == QChar::Other_Control) {
            report(SourceProblem::ControlCharacter, i,
                   QStringLiteral("the Persian field holds the control character %1; remove it")
                       .arg(codePoint(c)));
        } else if (c.unicode() == 0x200C) {
            // A ZWNJ passes only with a letter or haraka before it and a letter after it. One at
            // the start or end of the field, or beside a space, is reported.
            if (i + 1 < text.size() && (isLetter(previous) || isHaraka(previous))
                && isLetter(text.at(i + 1)))
                continue;
            report(SourceProblem::NonJoiner, i,
                   QStringLiteral("a zero-width non-joiner (ZWNJ, U+200C) that is not between two "
                                  "Persian letters; remove it (it belongs only inside a word, as "
                                  "in سه‌شنبه)"));
        } else if (FieldText::isInvisible(c)) {
            // Comes after the ZWNJ branch, so the ZWNJ, which is also invisible, gets its own
            // message instead of this one.
            report(SourceProblem::Invisible, i,
                   QStringLiteral("an invisible %1 in the Persian field; remove it")
                       .arg(FieldText::invisibleName(c)));
        } else if (const Lookalike *arabic = lookalike(c)) {
            report(SourceProblem::ArabicLetter, i,
                   QStringLiteral("the %1 letter %2 (%3) in the Persian field; %4")
                       .arg(QLatin1String(arabic->language))
                       .arg(c)
                       .arg(codePoint(c), QString::fromUtf8(arabic->fix)));
        } else if (isPresentationForm(c)) {
            const QString letters = presentationFix(c);
            report(SourceProblem::PresentationForm, i,
                   QStringLiteral("the presentation form %1 in the Persian field, which no "
                                  "Persian keyboard types; write %2 %3")
                       .arg(shown(c),
                            letters.size() == 1 ? QStringLiteral("the letter")
                                                : QStringLiteral("the letters"),
                            letters));
        } else if (c.digitValue() >= 0) {
            // This catches any digit with a numeric value that is not already accepted as Persian,
            // such as ASCII or Arabic-Indic digits. For example, '3' suggests U+06F3.
            report(SourceProblem::Digit, i,
                   QStringLiteral("the digit %1 in the Persian field; write the Persian digit %2")
                       .arg(shown(c), shown(QChar(0x06F0 + c.digitValue()))));
        } else if (c.unicode() == 0x0654 || c.unicode() == 0x0653) {
            // The hint follows the letter before the mark. A madda always suggests آ; a hamza
            // after ی suggests ئ, after ه suggests ۀ, and otherwise suggests a precomposed letter.
            const bool yeh = previous.unicode() == 0x06CC;
            const bool heh = previous.unicode() == 0x0647;
            report(SourceProblem::Decomposed, i,
                   QStringLiteral("%1 written apart from its letter; %2")
                       .arg(shown(c),
                            c.unicode() == 0x0653 ? QStringLiteral("write آ (U+0622) for ا with "
                                                                   "a madda")
                            : yeh ? QStringLiteral("write ئ (U+0626) for ی with a hamza")
                            : heh ? QStringLiteral("write ۀ (U+06C0) for ه with a hamza")
                                  : QStringLiteral("write the letter with its hamza as one "
                                                   "character, as أ ؤ ئ, or ء alone")));
        } else if (c.script() == QChar::Script_Latin && c.isLetter()) {
            // FIRST adds the header hint because a row of Latin column names on the first line
            // shows up here as Latin letters.
            report(SourceProblem::LatinLetter, i,
                   QStringLiteral("the Latin letter %1 in the Persian field, which holds Persian "
                                  "script only%2")
                       .arg(shown(c),
                            first ? QStringLiteral("; if this line names the columns, write them "
                                                   "as Persian, Glassman, IPA, English or "
                                                   "remove the line")
                                  : QString()));
        } else {
            // Whatever no branch above accepts ends here, such as Latin punctuation or an Arabic
            // comma.
            report(SourceProblem::OtherCharacter, i,
                   QStringLiteral("%1 in the Persian field, which holds only Persian letters and "
                                  "digits, single spaces and the ZWNJ; remove it")
                       .arg(shown(c)));
        }
    }
    return problems;
}
