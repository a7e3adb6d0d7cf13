// SPDX-License-Identifier: GPL-3.0-or-later
#include "persiansearchform.h"

#include "dariletters.h"

#include <QChar>

// Raised whenever a change of letters.tsv or of the code below gives any
// text another form.
const char persianSearchFormRules[] = "2";

namespace {

// A letter's search code is its place in the alphabet, counted from the
// start of the Private Use Area: its code points have no case and no
// decomposition, so neither LIKE nor the trigram index folds them into
// anything else, and UTF-8 keeps their order.
const char16_t firstCode = 0xE000;

} // namespace

QString persianSearchForm(const QString &text)
{
    QString composed;
    composed.reserve(text.size());
    for (const QChar c : text) {
        if (DariLetters::isPresentationForm(c))
            composed += QString(c).normalized(QString::NormalizationForm_KC);
        else
            composed += c;
    }
    composed = composed.normalized(QString::NormalizationForm_C);

    QString form;
    form.reserve(composed.size());
    for (const QChar c : composed) {
        if (DariLetters::isLeftOut(c))
            continue;
        const QChar letter = DariLetters::searchedAs(c);
        const int rank = DariLetters::alphabeticalRank(letter);
        if (rank >= 0)
            form += QChar(char16_t(firstCode + rank));
        else if (letter.isDigit())
            form += QChar(char16_t(u'0' + letter.digitValue()));
        else
            form += letter;
    }
    return form;
}
