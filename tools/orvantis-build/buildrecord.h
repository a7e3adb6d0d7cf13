// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef BUILDRECORD_H
#define BUILDRECORD_H

#include <QSqlDatabase>
#include <QStringList>

// What orvantis-build records in a dictionary it writes, in the file's build
// table: the tables and views it made, and the number of rows and a SHA-256
// checksum of each table a reader reads. A later build compares them with the
// file, so that what a maker changed inside a dictionary is never replaced
// unseen.
class BuildRecord
{
public:
    // Adds the record of the finished rows of DB; false with ERROR set when
    // they could not be read or the record not written.
    static bool write(const QSqlDatabase &db, QString *error);
    // What was changed in DB since it was built, as phrases such as "the rows
    // of english" or "the table notes of its own"; nothing for a file without
    // the record (an older builder's).
    static QStringList changes(const QSqlDatabase &db, QString *error);
};

#endif // BUILDRECORD_H
