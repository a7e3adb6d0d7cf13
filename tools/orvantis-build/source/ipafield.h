// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef IPAFIELD_H
#define IPAFIELD_H

#include "sourceproblem.h"

#include <QString>
#include <QVector>

// The rules of the IPA field: the phonemes of Kabuli Dari in lower case and
// spaces, without the marks a transcription copied from a book carries.
class IpaField
{
public:
    static const QString &inventory();
    // Every character of TEXT outside the inventory, once.
    static QVector<SourceProblem> check(const QString &text);
    // Why IPA looks like a Glassman transcription, such as that of GLASSMAN,
    // or an empty string.
    static QString note(const QString &ipa, const QString &glassman);
};

#endif // IPAFIELD_H
