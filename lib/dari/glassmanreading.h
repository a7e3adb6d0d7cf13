// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef GLASSMANREADING_H
#define GLASSMANREADING_H

#include <QChar>
#include <QString>
#include <QStringList>

// How a Glassman transcription is said under the transcription rules, as
// glassman.tsv states them: its IPA, or the first letter that the rules do
// not read.
class GlassmanReading
{
public:
    explicit GlassmanReading(const QString &glassman);

    // The IPA of the vowels and of the consonants that the rules write, in
    // the order of the rules: the inventory of an IPA field.
    static QStringList vowels();
    static QStringList consonants();

    // Whether the rules read every letter.
    bool isValid() const { return unreadAt < 0; }
    // The IPA that the rules make, or an empty string when they cannot.
    QString ipa() const { return sounds; }
    // The first letter that no spelling reads, and its place from 0; a null
    // QChar and -1 when every letter is read.
    QChar unreadLetter() const { return unread; }
    int unreadPosition() const { return unreadAt; }

private:
    QString sounds;
    QChar unread;
    int unreadAt = -1;
};

#endif // GLASSMANREADING_H
