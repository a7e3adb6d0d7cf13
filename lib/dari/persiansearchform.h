// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERSIANSEARCHFORM_H
#define PERSIANSEARCHFORM_H

#include <QString>

// The form in which Persian text is searched and ordered. Afghan writing
// spells one word in several ways: with Arabic or Persian letter forms, with
// or without a hamza on its carrier, harakat and tatweel, a compound with a
// ZWNJ, with a space or joined, and pasted with the punctuation around it;
// a keyboard types ا for آ. All of them give the same search form. Its
// letters are coded so that SQLite, which compares text byte for byte,
// orders it as the Afghan alphabet of letters.tsv does. The form is for
// comparing only; it is never shown.
QString persianSearchForm(const QString &text);

// The version of the rules that persianSearchForm() follows. A dictionary
// file records the version its search forms were written with, and a file of
// other rules is not searched through them.
extern const char persianSearchFormRules[];

#endif // PERSIANSEARCHFORM_H
