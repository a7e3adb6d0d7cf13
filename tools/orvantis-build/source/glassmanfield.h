// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef GLASSMANFIELD_H
#define GLASSMANFIELD_H

#include "sourceproblem.h"

#include <QString>
#include <QVector>

// The rules of the Glassman field: the Latin transcription in lower case,
// with the letters a to z, the straight apostrophe, spaces and the ezafe
// hyphen.
class GlassmanField
{
public:
    static const QString &alphabet();
    // Every character of TEXT outside the alphabet, once.
    static QVector<SourceProblem> check(const QString &text);
};

#endif // GLASSMANFIELD_H
