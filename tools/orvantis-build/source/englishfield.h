// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef ENGLISHFIELD_H
#define ENGLISHFIELD_H

#include "sourceproblem.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The rules of the English field: equivalents separated by ;, each stored as
// a search finds it, and sense markers (spring#2) taken off.
class EnglishField
{
public:
    struct Note
    {
        int offset;
        QString text;
    };
    struct Reading
    {
        QStringList texts;   // each once, in the order of the field
        bool marked = false; // a sense marker was taken off
        QVector<SourceProblem> problems;
        QVector<Note> notes;
    };

    static Reading read(const QString &field);
};

#endif // ENGLISHFIELD_H
