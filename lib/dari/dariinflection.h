// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DARIINFLECTION_H
#define DARIINFLECTION_H

#include <QString>
#include <QStringList>

// The dictionary forms that a Dari word or phrase, as it stands in a text,
// may come from: a noun or adjective without its plural, personal, ezafe,
// comparative and copula endings and را; a verb's infinitive from any of
// its forms; a compound verb from a phrase that ends in an inflected light
// verb. The analysis only proposes: most of the forms are no words at all,
// and the dictionary keeps those that are its headwords.
class DariInflection
{
public:
    // The forms, likeliest first, each once and none the text itself,
    // written in the letters the search takes them as (آ as ا, no ZWNJ), at
    // most `limit` of them.
    static QStringList dictionaryForms(const QString &text, int limit = 40);
};

#endif // DARIINFLECTION_H
