// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionarydump.h"

#include "dictionaryfile.h"
#include "dictionarysource.h"

#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QRegularExpression>

#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// Past this many messages of one kind, the rest are counted, not printed.
const int shownPerKind = 20;

// One text per Kind, in the enum's order, used only in the "…and N more" lines. Its six entries
// must stay in step with KindCount.
const char *const kindNames[] = {"headwords whose text a source cannot hold",
                                 "English rows whose text a source cannot hold",
                                 "version rows whose text a source cannot hold",
                                 "rows with no link",
                                 "links that a source cannot hold",
                                 "headwords stored more than once"};

// What the builder, reading the text as a field of a source, would make of it
// other than the text itself; an empty string when it reads back the same.
QString sourceProblem(const QString &text, bool english)
{
    // This matches a # and digits at the very end, as in "bank#2".
    static const QRegularExpression senseMarker(QStringLiteral("#\\d+$"));
    // The checks run in order and only the first failing one is reported. A text with a TAB and a
    // trailing space is reported for its TAB alone.
    if (text.isEmpty())
        return QStringLiteral("is empty, and no field of a source may be");
    if (text.contains(QLatin1Char('\t')))
        return QStringLiteral("holds a TAB, which ends a field in a source");
    if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')))
        return QStringLiteral("holds a line break, which ends a line in a source");
    // trimmed() drops leading and trailing whitespace of any kind, so a text beginning with a TAB
    // is already caught above, and " dar" fails here.
    if (text.trimmed() != text)
        return QStringLiteral("begins or ends with a space, which a source drops");
    if (english && text.contains(QLatin1Char(';')))
        return QStringLiteral("holds a ;, which separates two English equivalents in a source");
    if (english && senseMarker.match(text).hasMatch())
        return QStringLiteral("ends in a sense marker such as #2, which a source drops");
    // What the builder reads otherwise than it stands: as a separator, as a
    // straight quote, as one space, as its composed letters.
    if (english && (text.contains(QChar(0x061B)) || text.contains(QChar(0xFF1B))))
        return QStringLiteral("holds a ؛ or ；, which separates two English equivalents in a "
                              "source");
    // These are the left and right single and double curly quotes.
    const auto isCurlyQuote = [](QChar c) {
        return c.unicode() == 0x2018 || c.unicode() == 0x2019 || c.unicode() == 0x201C
               || c.unicode() == 0x201D;
    };
    if (english && std::any_of(text.cbegin(), text.cend(), isCurlyQuote))
        return QStringLiteral("holds a curly quote, which a source stores straight");
    // Only two or more spaces in a row are refused; single spaces inside a text are fine.
    if (text.contains(QLatin1String("  ")))
        return QStringLiteral("holds a run of spaces, which a source gives as one");
    // A letter followed by a combining accent differs from its composed NFC form, so it is
    // reported.
    if (text.normalized(QString::NormalizationForm_C) != text)
        return QStringLiteral("holds decomposed letters, which a source stores composed");
    return QString();
}

// A text as a message shows it: in quotes, with its TABs and line breaks
// visible, and cut short when long.
QString shown(const QString &text)
{
    // Escaping comes before cutting, so each \t counts as two of the 40. A 50-character text
    // becomes its first 40 characters, an ellipsis, and quotes around them.
    QString visible = text;
    visible.replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"));
    if (visible.size() > 40)
        visible = visible.left(40) + QChar(0x2026);
    return QLatin1Char('"') + visible + QLatin1Char('"');
}

} // namespace

// The object's address makes the connection name unique, so two dumps alive at once keep separate
// Qt connections.
DictionaryDump::DictionaryDump(const QString &dictionaryPath)
    : path(dictionaryPath)
    , connection(QStringLiteral("DictionaryDump%1").arg(quintptr(this)))
{
}

// db is invalid when open() never added a connection. Resetting db before removeDatabase leaves no
// copy of the connection in use when it is removed.
DictionaryDump::~DictionaryDump()
{
    if (!db.isValid())
        return;
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection);
}

bool DictionaryDump::write(QIODevice *out)
{
    // The steps run in order and stop at the first failure. Each one adds its own messages to
    // problemList, so nothing is written unless open() and check() both pass.
    return open() && check() && writeSource(out);
}

bool DictionaryDump::open()
{
    // Checking the path first gives a plainer message than SQLite's for a missing path or a
    // folder.
    const QFileInfo info(path);
    if (!info.isFile()) {
        problemList << QStringLiteral("orvantis-build: cannot read %1: %2")
                           .arg(path, info.exists() ? QStringLiteral("it is not a file")
                                                    : QStringLiteral("there is no such file"));
        return false;
    }
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    // Read-only, so dumping never changes the dictionary.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        problemList << QStringLiteral("orvantis-build: cannot read %1: %2")
                           .arg(path, db.lastError().databaseText());
        return false;
    }
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("select name from sqlite_master where type = 'table'")))
        return false;
    QStringList tables;
    while (query.next())
        tables << query.value(0).toString();
    QStringList missing;
    // All missing tables are named in one message, such as "it has no table lr, no table version".
    for (const QString &table : DictionaryFile::tables()) {
        if (!tables.contains(table))
            missing << table;
    }
    if (!missing.isEmpty()) {
        problemList << QStringLiteral("orvantis-build: %1 is not a dictionary: it has no table %2")
                           .arg(path, missing.join(QStringLiteral(", no table ")));
        return false;
    }
    return true;
}

// Reports every row that the source would not carry over as it is.
bool DictionaryDump::check()
{
    // These name query columns 1 to 3 in the query's order: persian, glassman, ipa.
    const char *const headwordFields[] = {"Persian", "Glassman", "IPA"};
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("select did, persian, glassman, ipa, dari from dari "
                                   "order by did")))
        return false;
    while (query.next()) {
        const QString headword = QStringLiteral("headword %1 (%2)")
                                     .arg(query.value(0).toLongLong())
                                     .arg(query.value(1).toString());
        for (int field = 0; field < 3; ++field) {
            // field + 1 skips did, which is column 0.
            const QString text = query.value(field + 1).toString();
            const QString problem = sourceProblem(text, false);
            if (!problem.isEmpty())
                addProblem(HeadwordText, QStringLiteral("%1: its %2 form %3 %4")
                                             .arg(headword, QLatin1String(headwordFields[field]),
                                                  shown(text), problem));
        }
        const QString persian = query.value(1).toString();
        if (persian.startsWith(QLatin1Char('#')))
            addProblem(HeadwordText, QStringLiteral("%1: its Persian form begins with #, which "
                                                    "makes a line of a source a comment")
                                         .arg(headword));
        if (persian == QLatin1String("@version"))
            addProblem(HeadwordText, QStringLiteral("%1: its Persian form is @version, which "
                                                    "makes a line of a source a version row")
                                         .arg(headword));
        // The dari column is compared with persian after the per-field checks, so a headword can
        // collect several messages.
        if (query.value(4).toString() != persian)
            addProblem(HeadwordText,
                       QStringLiteral("%1: its dari column %2 is not its persian column, and a "
                                      "source gives one form, which the builder writes into both")
                           .arg(headword, shown(query.value(4).toString())));
    }

    if (!run(query, QStringLiteral("select eid, english from english order by eid")))
        return false;
    while (query.next()) {
        const QString text = query.value(1).toString();
        const QString problem = sourceProblem(text, true);
        if (!problem.isEmpty())
            addProblem(EnglishText, QStringLiteral("English row %1 %2 %3")
                                        .arg(query.value(0).toLongLong())
                                        .arg(shown(text), problem));
    }

    if (!run(query, QStringLiteral("select version, note from version order by rowid")))
        return false;
    // Version rows have no number of their own. They are counted from 1 in rowid order, the order
    // writeSource writes them.
    for (int row = 1; query.next(); ++row) {
        const char *const names[] = {"label", "note"};
        for (int field = 0; field < 2; ++field) {
            const QString text = query.value(field).toString();
            const QString problem = sourceProblem(text, false);
            if (!problem.isEmpty())
                addProblem(VersionText,
                           QStringLiteral("version row %1: its %2 %3 %4")
                               .arg(row)
                               .arg(QLatin1String(names[field]), shown(text), problem));
        }
    }

    // The rows that the links keep from being written, each query with the
    // message for each of them.
    const std::pair<Kind, const char *> rowChecks[] = {
        {Unlinked,
         "select 'English row ' || eid || ' \"' || ifnull(english, '') || '\" leads to no "
         "headword, and a source lists English only on a headword''s line' from "
         "english where not exists (select 1 from lr where lr.eid = english.eid) "
         "order by eid"},
        {Unlinked, "select 'headword ' || did || ' (' || ifnull(persian, '') || ') has no English "
                   "equivalent, and a line of a source needs one' from dari where not exists "
                   "(select 1 from lr where lr.did = dari.did) order by did"},
        {BadLink, "select 'the link of English row ' || ifnull(eid, 'NULL') || ' to headword ' "
                  "|| ifnull(did, 'NULL') || ' leads to a row that is not there' from lr "
                  "where not exists (select 1 from english where english.eid = lr.eid) or not "
                  "exists (select 1 from dari where dari.did = lr.did) order by did, eid"},
        {BadLink, "select 'English row ' || eid || ' is linked to headword ' || did || ' ' || "
                  "count(*) || ' times, and a source lists an equivalent once a line' from lr "
                  "group by eid, did having count(*) > 1 order by did, eid"},
        {SameHeadword, "select 'the headwords ' || group_concat(did, ', ') || ' are all ' || "
                       "persian || ' (' || glassman || ', ' || ipa || '), and a source may list "
                       "a headword only once' from dari group by persian, glassman, ipa having "
                       "count(*) > 1 order by min(did)"},
    };
    // Each query returns one finished message per offending row. ifnull keeps a NULL column from
    // turning the whole concatenated message into NULL. The doubled quote is SQL's escape for a
    // quote inside a literal.
    for (const auto &rowCheck : rowChecks) {
        if (!run(query, QLatin1String(rowCheck.second)))
            return false;
        while (query.next())
            addProblem(rowCheck.first, query.value(0).toString());
    }
    // Spellings that the Dari search takes as one word are one headword to
    // the builder, where the file keeps the form it searches.
    if (!run(query, QStringLiteral("select 1 from pragma_table_info('dari') where name = "
                                   "'searchform'")))
        return false;
    // The search-form check runs only when dari has a searchform column. Without one, the query
    // finds no row and the check is skipped.
    if (query.next()) {
        if (!run(query,
                 QStringLiteral("select 'the headwords ' || group_concat(did, ', ') || ' (' || "
                                "group_concat(persian, ', ') || ') differ only in what the Dari "
                                "search does not tell apart, and a source may list a headword "
                                "only once' from dari group by searchform, glassman, ipa having "
                                "count(distinct persian) > 1 order by min(did)")))
            return false;
        while (query.next())
            addProblem(SameHeadword, query.value(0).toString());
    }

    // The counts include messages that were not shown. With 25 rows without links, 20 are listed,
    // followed by "…and 5 more rows with no link".
    int total = 0;
    for (int kind = 0; kind < KindCount; ++kind) {
        total += problemCounts[kind];
        if (problemCounts[kind] > shownPerKind)
            problemList << QStringLiteral("%1: …and %2 more %3")
                               .arg(path)
                               .arg(problemCounts[kind] - shownPerKind)
                               .arg(QLatin1String(kindNames[kind]));
    }
    // Any problem of any kind refuses the whole dump.
    if (total == 0)
        return true;
    problemList << QStringLiteral("orvantis-build: no source was written, since it would build "
                                  "another dictionary than %1; change these rows of %1 (with the "
                                  "sqlite3 shell, for example) and dump it again")
                       .arg(path);
    return false;
}

// Headwords come in the order of their numbers, and the English of each in
// the order of theirs, so that a dictionary the builder wrote comes back with
// the same numbers. A text stored in several rows gets the sense markers that
// keep them apart.
bool DictionaryDump::writeSource(QIODevice *out)
{
    QSqlQuery query(db);
    // Only texts stored in several rows are numbered, by eid: three rows of "bank" with eids 4, 9
    // and 12 get 1, 2 and 3. A text stored once has no entry, and senses.value() gives 0 for it.
    if (!run(query, QStringLiteral("select eid, row_number() over (partition by english "
                                   "order by eid) from english where english in (select english "
                                   "from english group by english having count(*) > 1)")))
        return false;
    QHash<qint64, qint64> senses;
    while (query.next())
        senses.insert(query.value(0).toLongLong(), query.value(1).toLongLong());

    if (!run(query, QStringLiteral("select count(*) from dari")) || !query.next())
        return false;
    // The total given to the progress handler.
    const qint64 all = query.value(0).toLongLong();

    QTextStream stream(out);
    stream.setCodec("UTF-8");
    // Line breaks in the file name become spaces, so the header stays on one line.
    const QString name = QFileInfo(path).fileName().replace(
        QRegularExpression(QStringLiteral("[\r\n]")), QStringLiteral(" "));
    stream << DictionarySource::dumpHeader(name) << '\n' << "Persian\tGlassman\tIPA\tEnglish\n";
    int line = 3;
    if (!run(query, QStringLiteral("select version, note from version order by rowid")))
        return false;
    for (; query.next(); ++line)
        stream << "@version\t" << query.value(0).toString() << '\t' << query.value(1).toString()
               << '\n';

    // A headword's links stand in the order of its line, which the order of
    // their rows keeps.
    if (!run(query, QStringLiteral("select dari.did, persian, glassman, ipa, english.eid, english "
                                   "from dari join lr on lr.did = dari.did join english on "
                                   "english.eid = lr.eid order by dari.did, lr.rowid")))
        return false;
    // With headwords, this lets headwordOnLine map a source line back to its did.
    firstHeadwordLine = line;
    headwords.clear();
    qint64 headword = 0;
    bool first = true;
    // A failed stream ends the loop early. A query error ends it the same way as the last row
    // does, and is checked after the loop.
    while (query.next() && stream.status() == QTextStream::Ok) {
        const qint64 did = query.value(0).toLongLong();
        // A new did closes the previous line and starts a line of its own. Further links of the
        // same did are joined with "; ". A headword linked to "house" and then "home" gives
        // "P\tG\tI\thouse; home".
        if (first || did != headword) {
            if (!first)
                stream << '\n';
            stream << query.value(1).toString() << '\t' << query.value(2).toString() << '\t'
                   << query.value(3).toString() << '\t';
            headwords.push_back(did);
            // A headword without links never reaches this loop; check() has already refused such
            // headwords.
            if (progress && headwords.size() % 4096 == 0)
                progress(qint64(headwords.size()), all);
        } else {
            stream << "; ";
        }
        first = false;
        headword = did;
        stream << query.value(5).toString();
        const qint64 sense = senses.value(query.value(4).toLongLong());
        // The first row of a repeated text is written bare, and later ones as "bank#2", "bank#3".
        // check() refuses any English text that already ends in such a marker.
        if (sense > 1)
            stream << '#' << sense;
    }
    // The last line is closed only if at least one headword was written.
    if (!first)
        stream << '\n';
    stream << DictionarySource::dumpEnd(qint64(headwords.size())) << '\n';
    // QFile names a failed write "Unknown error"; the system's text tells why.
    int writeError = stream.status() == QTextStream::Ok ? 0 : errno;
    if (writeError == 0) {
        errno = 0;
        stream.flush();
        writeError = errno;
    }
    if (stream.status() == QTextStream::Ok && query.lastError().type() == QSqlError::NoError)
        return true;
    // A write failure is reported ahead of a read failure. The system's text is used when errno
    // was set, and otherwise the device's own.
    if (stream.status() != QTextStream::Ok)
        problemList << QStringLiteral("orvantis-build: cannot write the source of %1: %2; "
                                      "nothing was written")
                           .arg(path, writeError != 0
                                          ? QString::fromLocal8Bit(std::strerror(writeError))
                                          : out->errorString());
    else
        problemList << QStringLiteral("orvantis-build: cannot read %1: %2; what was written of "
                                      "its source is not complete")
                           .arg(path, query.lastError().databaseText());
    return false;
}

qint64 DictionaryDump::headwordOnLine(int line) const
{
    const qint64 index = qint64(line) - firstHeadwordLine;
    return index >= 0 && index < qint64(headwords.size()) ? headwords[size_t(index)] : 0;
}

bool DictionaryDump::run(QSqlQuery &query, const QString &sql)
{
    // finish() releases the previous result, so one QSqlQuery can run each statement in turn.
    // Forward-only suits results that are read once.
    query.finish();
    query.setForwardOnly(true);
    if (query.exec(sql))
        return true;
    problemList << QStringLiteral("orvantis-build: cannot read %1: %2")
                       .arg(path, query.lastError().databaseText());
    return false;
}

void DictionaryDump::addProblem(Kind kind, const QString &text)
{
    // Every problem is counted, but only the first shownPerKind of each kind are kept as messages.
    if (++problemCounts[kind] <= shownPerKind)
        problemList << QStringLiteral("%1: %2").arg(path, text);
}
