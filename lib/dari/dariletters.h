// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DARILETTERS_H
#define DARILETTERS_H

#include <QChar>
#include <QString>

// The letters of Dari and what the search makes of each character, as
// letters.tsv states them.
class DariLetters
{
public:
    enum Kind {
        Other,
        Letter,
        Variant,
        Lookalike,
        Mark,
        Sign,
        NonJoiner,
        Invisible,
        Punctuation,
        Digit,
        Presentation
    };

    static Kind kind(QChar c);

    // A letter of the alphabet, or a form of one that a Persian keyboard
    // types (أ ؤ ئ ۀ): what a headword is written in.
    static bool isLetter(QChar c) { return kind(c) == Letter || kind(c) == Variant; }
    // Harakat, the superscript alef and tatweel, which a headword may show
    // after a letter.
    static bool isMark(QChar c) { return kind(c) == Mark; }
    static bool isDigit(QChar c) { return kind(c) == Digit; }
    static bool isPresentationForm(QChar c) { return kind(c) == Presentation; }
    // The letter a headword writes for an Arabic, Urdu or Pashto look-alike
    // (ك gives ک), or a null QChar for any other character.
    static QChar letterFor(QChar c);
    // What the search does not tell words apart by: marks, the ZWNJ and
    // every other invisible character, spaces and punctuation.
    static bool isLeftOut(QChar c);
    // The letter that the search takes `c` as (آ and أ give ا, ك gives ک),
    // or `c` itself.
    static QChar searchedAs(QChar c);
    // The letter's place in the alphabet from 0, or -1 for a character that
    // is no letter of it.
    static int alphabeticalRank(QChar c);
    // The letters of the alphabet in order.
    static QString alphabet();
    // Whether `text` holds a letter of the alphabet, in whatever form it is
    // typed: text that the Dari search, and no other, can find.
    static bool containsLetter(const QString &text);
};

#endif // DARILETTERS_H
