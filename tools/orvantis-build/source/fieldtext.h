// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef FIELDTEXT_H
#define FIELDTEXT_H

#include "sourceproblem.h"

#include <QString>
#include <QStringView>
#include <QVector>

// What the rules of every field share: how a character is named in a message,
// and the characters that no field may hold.
class FieldText
{
public:
    static QString codePoint(QChar c);
    // 'c' (U+0063)
    static QString shown(QChar c);
    // "1 line", "2 lines"
    static QString plural(int count, const char *one, const char *many);
    static int leadingSpaces(QStringView text);
    static bool isInvisible(QChar c);
    static QString invisibleName(QChar c);
    // Adds the problem of C at AT when it is a line break, a control or an
    // invisible character, which no field of a headword may hold, and says
    // whether it was one.
    static bool addCommonProblem(QChar c, int at, const QString &fieldName,
                                 QVector<SourceProblem> &problems);
};

#endif // FIELDTEXT_H
