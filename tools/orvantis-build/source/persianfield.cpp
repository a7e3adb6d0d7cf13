// SPDX-License-Identifier: GPL-3.0-or-later
#include "persianfield.h"

#include "dariletters.h"
#include "fieldtext.h"

#include <QSet>

#include <algorithm>

namespace {

// What a message says of a look-alike besides the letter that letters.tsv
// gives for it: the language whose letter it is (Arabic where none is named
// here), and the other letter that a Dari word may be said with.
struct LookalikeText
{
    char16_t lookalike;
    const char *language;
    const char *otherwise;
};

const LookalikeText lookalikeTexts[] = {
    {0x0629, "Arabic", ", or ت (U+062A) where it is said t"},
    {0x06AB, "Pashto", ""},
    {0x06CD, "Pashto", ""},
    {0x06D0, "Pashto", ""},
    {0x069A, "Pashto", " or س (U+0633), as the word is said in Dari"},
    {0x067C, "Pashto", ""},
    {0x0689, "Pashto", ""},
    {0x0693, "Pashto", ""},
    {0x0696, "Pashto", " or گ (U+06AF), as the word is said in Dari"},
    {0x06BC, "Pashto", ""},
    {0x06D2, "Urdu", ""},
    {0x06AA, "Sindhi", ""},
};

LookalikeText lookalikeText(QChar c)
{
    for (const LookalikeText &text : lookalikeTexts) {
        if (c.unicode() == text.lookalike)
            return text;
    }
    return {c.unicode(), "Arabic", ""};
}

// The letters a presentation form stands for, as a Persian keyboard types them.
QString presentationFix(QChar c)
{
    QString letters;
    for (const QChar letter : c.decomposition()) {
        const QChar persian = DariLetters::letterFor(letter);
        letters += persian.isNull() ? letter : persian;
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

QVector<SourceProblem> PersianField::check(const QString &text, bool first)
{
    QVector<SourceProblem> problems;
    // Each character that is wrong once, and each of a kind that needs one
    // fix (a run of spaces, a stray ZWNJ) once.
    QSet<int> reported;
    const auto isLetter = DariLetters::isLetter;
    const auto isHaraka = DariLetters::isMark;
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
        if (isLetter(c) || DariLetters::isDigit(c))
            continue;
        if (c == QLatin1Char(' ')) {
            if (previous == QLatin1Char(' '))
                report(SourceProblem::SpaceRun, i,
                       QStringLiteral("two spaces in a row in the Persian field; write one"));
            continue;
        }
        if (isHaraka(c)) {
            if (!isLetter(previous) && !isHaraka(previous))
                report(SourceProblem::Harakat, i,
                       QStringLiteral("%1 follows no letter in the Persian field; remove it, or "
                                      "write it after the letter it belongs to")
                           .arg(shown(c)));
            continue;
        }
        if (c == QLatin1Char('\n')) {
            report(SourceProblem::LineBreak, i,
                   QStringLiteral("a line break inside the Persian field; put the whole field on "
                                  "one line"));
        } else if (c.category() == QChar::Other_Control) {
            report(SourceProblem::ControlCharacter, i,
                   QStringLiteral("the Persian field holds the control character %1; remove it")
                       .arg(codePoint(c)));
        } else if (c.unicode() == 0x200C) {
            if (i + 1 < text.size() && (isLetter(previous) || isHaraka(previous))
                && isLetter(text.at(i + 1)))
                continue;
            report(SourceProblem::NonJoiner, i,
                   QStringLiteral("a zero-width non-joiner (ZWNJ, U+200C) that is not between two "
                                  "Persian letters; remove it (it belongs only inside a word, as "
                                  "in سه‌شنبه)"));
        } else if (FieldText::isInvisible(c)) {
            report(SourceProblem::Invisible, i,
                   QStringLiteral("an invisible %1 in the Persian field; remove it")
                       .arg(FieldText::invisibleName(c)));
        } else if (const QChar persian = DariLetters::letterFor(c); !persian.isNull()) {
            const LookalikeText lookalike = lookalikeText(c);
            report(SourceProblem::ArabicLetter, i,
                   QStringLiteral("the %1 letter %2 (%3) in the Persian field; write the Persian "
                                  "letter %4 (%5)%6")
                       .arg(QLatin1String(lookalike.language), c, codePoint(c), persian,
                            codePoint(persian), QString::fromUtf8(lookalike.otherwise)));
        } else if (DariLetters::isPresentationForm(c)) {
            const QString letters = presentationFix(c);
            report(SourceProblem::PresentationForm, i,
                   QStringLiteral("the presentation form %1 in the Persian field, which no "
                                  "Persian keyboard types; write %2 %3")
                       .arg(shown(c),
                            letters.size() == 1 ? QStringLiteral("the letter")
                                                : QStringLiteral("the letters"),
                            letters));
        } else if (c.digitValue() >= 0) {
            report(SourceProblem::Digit, i,
                   QStringLiteral("the digit %1 in the Persian field; write the Persian digit %2")
                       .arg(shown(c), shown(QChar(0x06F0 + c.digitValue()))));
        } else if (c.unicode() == 0x0654 || c.unicode() == 0x0653) {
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
            report(SourceProblem::LatinLetter, i,
                   QStringLiteral("the Latin letter %1 in the Persian field, which holds Persian "
                                  "script only%2")
                       .arg(shown(c),
                            first ? QStringLiteral("; if this line names the columns, write them "
                                                   "as Persian, Glassman, IPA, English or "
                                                   "remove the line")
                                  : QString()));
        } else {
            report(SourceProblem::OtherCharacter, i,
                   QStringLiteral("%1 in the Persian field, which holds only Persian letters and "
                                  "digits, single spaces and the ZWNJ; remove it")
                       .arg(shown(c)));
        }
    }
    return problems;
}
