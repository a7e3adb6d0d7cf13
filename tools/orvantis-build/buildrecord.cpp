// SPDX-License-Identifier: GPL-3.0-or-later
#include "buildrecord.h"

#include "dictionaryfile.h"

#include <QCryptographicHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

// The record row whose value is the space-joined list of names from madeNames. changes() treats a
// file without this row, or with an empty value, as one built with no record.
const char tablesRow[] = "tables";
// Each checked table gets a row named this prefix plus its name, such as "rows english". changes()
// cuts qstrlen(rowsPrefix), five characters, to get the table name back.
const char rowsPrefix[] = "rows ";

// Returns null when SQLite cannot initialize, or when the driver's handle is not of type
// "sqlite3*", as with another driver. write() and changes() both take the raw connection from
// here.
sqlite3 *handleOf(const QSqlDatabase &db)
{
    // Where Qt's driver has an SQLite of its own (on Windows), the one linked
    // here opened no connection and has yet to set up its mutexes.
    if (sqlite3_initialize() != SQLITE_OK)
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    // The variant holds a pointer to the connection, so one dereference of constData gives it.
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// "COUNT SHA256" of every row of TABLE in the order of its rows, each value
// with its type and length, so that no two tables of other rows give the same
// text to hash. Read through SQLite itself, which at a million rows is several
// times faster than through QVariant.
QString checksum(sqlite3 *db, const QString &table, QString *error)
{
    // The name is quoted so it is read as an identifier. The rowid is selected first so row
    // numbers are hashed too: renumbered rows change the sum. Ordering by rowid keeps the sum
    // independent of how SQLite plans the query.
    const QByteArray sql = "select rowid, * from \"" + table.toUtf8() + "\" order by rowid";
    sqlite3_stmt *statement = nullptr;
    // On failure, the error is set and an empty string is returned; callers test the error, not
    // the result.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 count = 0;
    // This count includes the rowid column.
    const int columns = sqlite3_column_count(statement);
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        ++count;
        for (int i = 0; i < columns; ++i) {
            const int type = sqlite3_column_type(statement, i);
            // The first byte is the type code and the rest is zero. An integer 7 is hashed as nine
            // bytes: its type, then the eight bytes of the qint64 as the machine stores it.
            char head[9] = {char(type)};
            // Both readings are taken, but only the one matching the column's type is copied. Both
            // are eight bytes wide.
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                const qint64 value = sqlite3_column_int64(statement, i);
                const double real = sqlite3_column_double(statement, i);
                memcpy(head + 1,
                       type == SQLITE_INTEGER ? static_cast<const void *>(&value)
                                              : static_cast<const void *>(&real),
                       8);
                hash.addData(head, 9);
            } else if (type != SQLITE_NULL) {
                const char *bytes = static_cast<const char *>(sqlite3_column_blob(statement, i));
                const int size = sqlite3_column_bytes(statement, i);
                // The int length goes before the bytes, so "ab" then "c" does not hash like "a"
                // then "bc".
                memcpy(head + 1, &size, sizeof size);
                hash.addData(head, 1 + sizeof size);
                hash.addData(bytes, size);
            } else {
                // A NULL adds only its type byte, so it still differs from an empty text, which
                // adds a zero length.
                hash.addData(head, 1);
            }
        }
    }
    // A step that stops with an error sets the error but still returns a sum of the rows read; the
    // callers stop on the error.
    if (step != SQLITE_DONE)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    // A result looks like "500 " followed by 64 hex digits. changes() compares the part before the
    // space as a row count.
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(hash.result().toHex()));
}

// The tables and views of DB, without SQLite's own.
QStringList madeNames(const QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    QStringList names;
    // The escape makes the underscore literal, so only names beginning "sqlite_" are left out.
    // Ordering by name keeps the joined record the same from build to build.
    if (!query.exec(QStringLiteral("select name from sqlite_master where type in ('table', "
                                   "'view') and name not like 'sqlite\\_%' escape '\\' order by "
                                   "name"))) {
        *error = query.lastError().databaseText();
        return names;
    }
    while (query.next())
        names << query.value(0).toString();
    return names;
}

} // namespace

// Failure is detected by the error becoming non-empty, so ERROR must be empty on entry. "insert or
// replace" leaves one row per name when the record is written again.
bool BuildRecord::write(const QSqlDatabase &db, QString *error)
{
    sqlite3 *handle = handleOf(db);
    if (!handle) {
        *error = QStringLiteral("not an SQLite connection");
        return false;
    }
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("insert or replace into %1 (name, value) values (?, ?)")
                            .arg(DictionaryFile::buildTable()))) {
        *error = insert.lastError().databaseText();
        return false;
    }
    QList<QPair<QString, QString>> rows;
    // Every sum is taken before anything is inserted, so no row of the record is written unless
    // every table could be read.
    for (const QString &table : DictionaryFile::tables()) {
        const QString sum = checksum(handle, table, error);
        if (!error->isEmpty())
            return false;
        rows.append({QLatin1String(rowsPrefix) + table, sum});
    }
    const QStringList names = madeNames(db, error);
    if (!error->isEmpty())
        return false;
    // The list includes the build table itself, so changes() never reports it as a table of the
    // maker's own.
    rows.append({QLatin1String(tablesRow), names.join(QLatin1Char(' '))});
    for (const auto &row : rows) {
        insert.bindValue(0, row.first);
        insert.bindValue(1, row.second);
        if (!insert.exec()) {
            *error = insert.lastError().databaseText();
            return false;
        }
    }
    return true;
}

QStringList BuildRecord::changes(const QSqlDatabase &db, QString *error)
{
    QStringList changed;
    QSqlQuery query(db);
    // An older builder's file has no record, or no build table at all.
    if (!query.exec(QStringLiteral("select name, value from %1 where name = '%2' or name like "
                                   "'%3%'")
                        .arg(DictionaryFile::buildTable(), QLatin1String(tablesRow),
                             QLatin1String(rowsPrefix))))
        return changed;
    QStringList recordedNames;
    QList<QPair<QString, QString>> sums;
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (name == QLatin1String(tablesRow))
            recordedNames = query.value(1).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        else
            sums.append({name.mid(int(qstrlen(rowsPrefix))), query.value(1).toString()});
    }
    // Sums without a tables row still count as no record, and nothing is reported.
    if (recordedNames.isEmpty())
        return changed;

    const QStringList names = madeNames(db, error);
    if (!error->isEmpty())
        return changed;
    sqlite3 *handle = handleOf(db);
    for (const auto &sum : sums) {
        // A recorded table that is gone is reported and not read.
        if (!names.contains(sum.first)) {
            changed << QStringLiteral("the table %1 was removed").arg(sum.first);
            continue;
        }
        const QString now = checksum(handle, sum.first, error);
        if (!error->isEmpty())
            return changed;
        if (now == sum.second)
            continue;
        // Only the counts are compared. "500 ab…" against "500 cd…" gives "rows of english were
        // edited". "500 …" against "498 …" gives "english has 498 rows where it was built with
        // 500".
        const QString rowsThen = sum.second.section(QLatin1Char(' '), 0, 0);
        const QString rowsNow = now.section(QLatin1Char(' '), 0, 0);
        changed << (rowsThen == rowsNow
                        ? QStringLiteral("rows of %1 were edited").arg(sum.first)
                        : QStringLiteral("%1 has %2 rows where it was built with %3")
                              .arg(sum.first, rowsNow, rowsThen));
    }
    // A table or view added after the build, such as one made in the sqlite3 shell, appears in
    // names but not in the record.
    for (const QString &name : names) {
        if (!recordedNames.contains(name))
            changed << QStringLiteral("%1 is a table or view of its own").arg(name);
    }
    return changed;
}
