// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SOURCEPROBLEM_H
#define SOURCEPROBLEM_H

#include <QString>

// One problem that a field's rules find: its kind, where in the field it
// starts and the message with its fix.
class SourceProblem
{
public:
    // The kinds of problem, each counted on its own: past 20 of a kind, one
    // line stands for the rest.
    enum Kind {
        Encoding,
        LongLine,
        ControlCharacter,
        LineBreak,
        NoTab,
        FieldCount,
        EmptyField,
        QuotedField,
        UnclosedQuote,
        LatinLetter,
        ArabicLetter,
        PresentationForm,
        Digit,
        Harakat,
        Decomposed,
        OtherCharacter,
        SpaceRun,
        NonJoiner,
        Invisible,
        GlassmanLetter,
        IpaMark,
        IpaLetter,
        Markup,
        SenseDigits,
        SenseMarker,
        EmptyEquivalent,
        RepeatedEquivalent,
        RepeatedHeadword,
        LostLetters,
        ColumnOrder,
        VariantHeadword,
        BadVersion,
        NoHeadword,
        CutOff,
        KindCount
    };

    // What one "…and N more" line calls the problems of KIND.
    static const char *kindName(Kind kind);

    Kind kind;
    int offset;
    QString text;
};

#endif // SOURCEPROBLEM_H
