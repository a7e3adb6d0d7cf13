// SPDX-License-Identifier: GPL-3.0-or-later
#include "persiansearchform.h"

#include <QChar>

#include <algorithm>
#include <iterator>

namespace {

// The letters in Persian alphabetical order, the bare hamza first. A
// letter's search code is its place in this list, counted from the start of the Private Use Area:
// its code points have no case and no decomposition, so neither LIKE nor the trigram index folds
// them into anything else, and UTF-8 keeps their order.
const char16_t alphabet[] = u"ءآابپتثجچحخدذرزژسشصضطظعغفقکگلمنوهی";
const char16_t firstCode = 0xE000;

// Letter forms that Arabic keyboards, phones and pasted text bring for the
// Persian letters. A hamza on its carrier is often left out in writing and
// in typing (رأی and رای, رئیس and رییس), so the carrier stands for both.
QChar persianLetter(QChar c)
{
    switch (c.unicode()) {
    case 0x0623: // أ
    case 0x0625: // إ
        return QChar(0x0627);
    case 0x0624: // ؤ
        return QChar(0x0648);
    case 0x0626: // ئ
    case 0x064A: // ي Arabic yeh
    case 0x0649: // ى alef maksura
    case 0x06D0: // ې
        return QChar(0x06CC);
    case 0x0643: // ك Arabic kaf
        return QChar(0x06A9);
    case 0x0629: // ة teh marbuta
    case 0x06C0: // ۀ heh with yeh above, the ezafe of Iranian print
    case 0x06C1: // ہ heh goal
    case 0x06BE: // ھ heh doachashmee
    case 0x06D5: // ە ae
        return QChar(0x0647);
    default:
        return c;
    }
}

// Harakat, Quranic marks, tatweel, and every invisible format character such
// as ZWNJ, ZWJ and the direction marks, which change how a word is drawn but
// not which word it is.
bool leftOut(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x064B && u <= 0x065F) || u == 0x0670 || (u >= 0x06D6 && u <= 0x06ED)
           || u == 0x0640 || c.isSpace() || c.category() == QChar::Other_Format;
}

bool isPresentationForm(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF);
}

} // namespace

QString persianSearchForm(const QString &text)
{
    QString composed;
    composed.reserve(text.size());
    for (const QChar c : text) {
        if (isPresentationForm(c))
            composed += QString(c).normalized(QString::NormalizationForm_KC);
        else
            composed += c;
    }
    composed = composed.normalized(QString::NormalizationForm_C);

    const QString letters = QString::fromUtf16(alphabet);
    QString form;
    form.reserve(composed.size());
    for (const QChar c : composed) {
        if (leftOut(c))
            continue;
        const QChar letter = persianLetter(c);
        const int rank = letters.indexOf(letter);
        if (rank >= 0)
            form += QChar(char16_t(firstCode + rank));
        else if (letter.isDigit())
            form += QChar(char16_t(u'0' + letter.digitValue()));
        else
            form += letter;
    }
    return form;
}

bool hasPersianLetter(const QString &text)
{
    const QString form = persianSearchForm(text);
    const char16_t lastCode = firstCode + std::size(alphabet) - 2; // the list ends in a null
    return std::any_of(form.cbegin(), form.cend(), [lastCode](QChar c) {
        return c.unicode() >= firstCode && c.unicode() <= lastCode;
    });
}
