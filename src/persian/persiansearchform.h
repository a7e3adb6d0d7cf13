// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef PERSIANSEARCHFORM_H
#define PERSIANSEARCHFORM_H

#include <QString>

// The form in which Persian text is searched and ordered. Afghan writing
// spells one word in several ways: with Arabic or Persian letter forms, with
// or without a hamza on its carrier, harakat and tatweel, and a compound with
// a ZWNJ, with a space or joined. All of them give the same search form. Its letters are coded so
// that SQLite, which compares text byte for byte, orders it as the Persian
// alphabet does: آ ا ب پ ت ث ج چ ح خ د ذ ر ز ژ س ش ص ض ط ظ ع غ ف ق ک گ ل م ن و ه ی.
// The form is for comparing only; it is never shown.
QString persianSearchForm(const QString &text);

// Whether `text` holds a letter that the search form reads as one of the
// Persian alphabet, in whatever form it is typed.
bool hasPersianLetter(const QString &text);

#endif // PERSIANSEARCHFORM_H
