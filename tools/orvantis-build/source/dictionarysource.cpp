// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionarysource.h"

#include "dariletters.h"
#include "englishfield.h"
#include "fieldtext.h"
#include "glassmanfield.h"
#include "glassmanreading.h"
#include "ipafield.h"
#include "persianfield.h"
#include "versionnote.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

namespace {

// Past this many messages of one kind, the rest are counted, not printed: a
// file saved the wrong way is wrong on every line.
const int shownPerKind = 20;

const char *const fieldNames[] = {"Persian", "Glassman", "IPA", "English"};

const char dumpMark[] = ", written back as a source by orvantis-build --dump, which ends it "
                        "with the count of its headwords";
const char dumpEndMark[] = "# end of the dump: ";

// A line longer than this, or a quoted field that runs on for longer, is not
// a dictionary line, and holding it would take memory without bound.
const int longestLine = 1 << 20;

} // namespace

DictionarySource::DictionarySource(Sink *sink)
    : sink(sink)
{
}

QString DictionarySource::dumpHeader(const QString &dictionaryName)
{
    return QStringLiteral("# ") + dictionaryName + QLatin1String(dumpMark);
}

QString DictionarySource::dumpEnd(qint64 headwords)
{
    return QLatin1String(dumpEndMark) + FieldText::plural(int(headwords), "headword", "headwords");
}

void DictionarySource::begin(const QString &fileName, bool readCsv)
{
    sourceName = fileName;
    csv = readCsv || fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    // A fresh decoder, so that a failure or a half-read byte sequence of the previous file does
    // not carry over.
    decoder = SourceText();
    pending.clear();
    // Line numbers are 1-based; the readers advance this for blank and comment lines too, so
    // messages point at the real line.
    lineNumber = 1;
    // Zero means the line-end style is not yet known; read sets it to '\n' for LF and CRLF files
    // or '\r' for CR-only files.
    lineEnds = 0;
    afterCr = false;
    // Zero lets the first line end trigger a read at once.
    retryAt = 0;
    firstRecord = true;
    stopped = false;
    sinkFailure = false;
    problemList.clear();
    std::fill(std::begin(problemCounts), std::end(problemCounts), 0);
    problemTotal = 0;
    headwordCount = 0;
    markedLines = 0;
    noteList.clear();
    std::fill(std::begin(noteCounts), std::end(noteCounts), 0);
    readLines = 0;
    followingLines = 0;
    readingNotes.clear();
    headwordLines = 0;
    columns.clear();
    headerSize = 0;
    dumped = false;
    // Minus one means no end line of a dump was seen; checkDumpEnd reports the dump as cut off in
    // that case.
    dumpCount = -1;
    dumpEndLine = 0;
}

void DictionarySource::feed(const QByteArray &bytes)
{
    // The decoder sees every chunk even after reading stopped, so that finish can still report
    // each line that is not UTF-8.
    const QString text = decoder.decode(bytes, false);
    if (!stopped && !decoder.failed())
        read(text, false);
}

bool DictionarySource::finish()
{
    // Flushes the decoder, reads what is still pending with last set, checks a dump's last line,
    // then folds the counted messages. Returns true only when no problem was recorded and the sink
    // never refused; notes never make it fail.
    QString text = decoder.decode(QByteArray(), true);
    // On a decoding failure every problem found so far is dropped and replaced by the encoding
    // problem and one line per bad byte the decoder kept.
    if (decoder.failed()) {
        // Text that is not what it seems gives wrong messages on every line.
        problemList.clear();
        std::fill(std::begin(problemCounts), std::end(problemCounts), 0);
        problemTotal = 0;
        addProblem(SourceProblem::Encoding, 0, 0, decoder.problem());
        for (const SourceText::BadLine &bad : decoder.badLines()) {
            // The byte in upper-case hex, e.g. 233 gives "E9".
            const QString byte = QString::number(bad.byte, 16).toUpper();
            // These lines are appended directly, not through addProblem, so shownPerKind does not
            // cap them; the decoder's badLines list decides how many there are.
            problemList << Problem{bad.line, bad.byteColumn,
                                   QStringLiteral("byte 0x%1 is not UTF-8 (byte column %2)")
                                       .arg(byte)
                                       .arg(bad.byteColumn)};
        }
        // badLines may hold fewer lines than badLineCount; e.g. 30 bad lines with 20 listed gives
        // more = 10 and the verb "are".
        const int more = decoder.badLineCount() - decoder.badLines().size();
        if (more > 0)
            problemList << Problem{
                0, 0,
                QStringLiteral("…and %1 that %2 not UTF-8")
                    .arg(FieldText::plural(more, "more line", "more lines"),
                         more == 1 ? QStringLiteral("is") : QStringLiteral("are"))};
        // The pending text is never read when the bytes were not UTF-8.
        return false;
    }
    // The final read consumes a last line that has no line end.
    if (!stopped)
        read(text, true);
    if (!stopped)
        checkDumpEnd();
    // An empty dictionary would replace a full one without a word of warning.
    if (problemTotal == 0 && headwordCount == 0 && !sinkFailure)
        addProblem(SourceProblem::NoHeadword, 0, 0,
                   QStringLiteral("the file holds no headword; write one a line, Persian, "
                                  "Glassman, IPA and English separated by %1")
                       .arg(csv ? QStringLiteral("commas") : QStringLiteral("TAB")));

    // One line for the messages that were counted and not shown, after the
    // last one shown of their kind; the later positions first, so that the
    // earlier ones stay where they are.
    std::vector<std::pair<int, int>> folds;
    for (int kind = 0; kind < SourceProblem::KindCount; ++kind) {
        // Only kinds with more than shownPerKind messages get a fold line; lastShown holds the
        // index in problemList of the last one printed.
        if (problemCounts[kind] > shownPerKind)
            folds.emplace_back(lastShown[kind], kind);
    }
    // Descending positions, so inserting after a later index first leaves the earlier indices
    // valid; e.g. folds after 5 and 12: inserting after 5 first would move the one at 12 to 13.
    std::sort(folds.rbegin(), folds.rend());
    for (const auto &fold : folds) {
        // E.g. 27 messages of a kind, 20 shown, gives 7 more.
        const int more = problemCounts[fold.second] - shownPerKind;
        problemList.insert(fold.first + 1, Problem{0, 0,
                                                   QStringLiteral("…and %1 more of this kind (%2)")
                                                       .arg(more)
                                                       .arg(QLatin1String(SourceProblem::kindName(
                                                           SourceProblem::Kind(fold.second))))});
    }
    return problemList.isEmpty() && !sinkFailure;
}

// Reads a whole file held in memory in one call through begin, feed and finish.
bool DictionarySource::parse(const QByteArray &data, const QString &fileName)
{
    begin(fileName);
    feed(data);
    return finish();
}

QStringList DictionarySource::errors() const
{
    QStringList lines;
    for (const Problem &problem : problemList) {
        if (problem.line == 0)
            lines << QStringLiteral("%1: %2").arg(sourceName, problem.text);
        else if (problem.column == 0)
            lines << QStringLiteral("%1:%2: %3")
                         .arg(sourceName, QString::number(problem.line), problem.text);
        else
            lines << QStringLiteral("%1:%2:%3: %4")
                         .arg(sourceName, QString::number(problem.line),
                              QString::number(problem.column), problem.text);
    }
    return lines;
}

QStringList DictionarySource::notes() const
{
    static const char *const noteKindNames[] = {
        "English texts that look like several joined",
        "IPA fields that look like Glassman",
        "header rows",
        "IPA fields that do not read as their Glassman",
    };
    // The names are indexed by NoteKind, so they must be listed in the order of that enum.
    static_assert(std::size(noteKindNames) == NoteKindCount, "every kind of note has a name");
    // At least half of the checked lines must give their IPA from their Glassman; e.g. 10 read and
    // 5 following is enough, 4 is not. With no line checked, 0 >= 0 holds.
    const bool followsRules = followingLines * 2 >= readLines;
    QVector<Problem> shown = noteList;
    // The reading notes are shown only when the dictionary follows the rules, merged by line; the
    // stable sort keeps notes of one line in the order they were added.
    if (followsRules) {
        shown += readingNotes;
        std::stable_sort(shown.begin(), shown.end(),
                         [](const Problem &a, const Problem &b) { return a.line < b.line; });
    }
    QStringList lines;
    for (const Problem &note : qAsConst(shown))
        lines << QStringLiteral("%1:%2:%3: note: %4")
                     .arg(sourceName, QString::number(note.line), QString::number(note.column),
                          note.text);
    // Unlike the problems, the fold lines for notes all come after the notes themselves.
    for (int kind = 0; kind < NoteKindCount; ++kind) {
        // The count of reading notes is not shown when the reading notes themselves are withheld.
        if (kind == IpaReading && !followsRules)
            continue;
        if (noteCounts[kind] > shownPerKind)
            lines << QStringLiteral("%1: note: …and %2 more of this kind (%3)")
                         .arg(sourceName)
                         .arg(noteCounts[kind] - shownPerKind)
                         .arg(QLatin1String(noteKindNames[kind]));
    }
    if (markedLines > 0)
        lines << QStringLiteral("%1: note: %2 sense markers such as spring#2, which are no "
                                "longer needed: each English text is stored once, with every "
                                "headword that carries it, so spring and spring#2 are one text. "
                                "You may remove them.")
                     .arg(sourceName,
                          FieldText::plural(markedLines, "line carries", "lines carry"));
    // E.g. 10 lines read and 3 following the rules gives "7 of 10".
    if (!followsRules)
        lines << QStringLiteral("%1: note: the IPA of %2 of %3 headword lines is not what the "
                                "transcription rules of writing-a-dictionary.md make of their "
                                "Glassman, so this dictionary is taken to write its IPA by rules "
                                "of its own, and its IPA is not checked against them")
                     .arg(sourceName)
                     .arg(readLines - followingLines)
                     .arg(readLines);
    return lines;
}

void DictionarySource::addNote(NoteKind kind, const Field &field, int offset, const QString &text)
{
    // Every note is counted, but only the first shownPerKind of each kind are kept, for the fold
    // lines of notes.
    if (++noteCounts[kind] <= shownPerKind)
        noteList << Problem{field.line, field.column + offset, text};
}

void DictionarySource::checkReading(const Field &glassman, const Field &ipa)
{
    // readLines and followingLines decide in notes whether the reading notes are shown at all;
    // they are kept apart in readingNotes for that reason.
    ++readLines;
    const GlassmanReading reading(glassman.text);
    // A line follows the rules when the transcription of its Glassman is exactly its IPA text.
    if (reading.isValid() && reading.ipa() == ipa.text) {
        ++followingLines;
        return;
    }
    // Every mismatch is counted, including those past the cap, so the fold line in notes gives the
    // right number.
    if (++noteCounts[IpaReading] > shownPerKind)
        return;
    // A readable Glassman whose transcription differs gives a note at the IPA field; a Glassman
    // the rules cannot read gives a note at the letter they stopped on, and its IPA goes
    // unchecked.
    if (reading.isValid())
        readingNotes << Problem{ipa.line, ipa.column,
                                QStringLiteral("the IPA \"%1\" does not read as the Glassman "
                                               "\"%2\": the transcription rules make it \"%3\"; "
                                               "write that in the IPA field, or mend the "
                                               "Glassman if it is the IPA that is right")
                                    .arg(ipa.text, glassman.text, reading.ipa())};
    else
        readingNotes << Problem{
            glassman.line, glassman.column + reading.unreadPosition(),
            QStringLiteral("the transcription rules do not read %1 in the Glassman \"%2\", so "
                           "its IPA \"%3\" is not checked; write the word with the spellings of "
                           "the rules in writing-a-dictionary.md")
                .arg(FieldText::shown(reading.unreadLetter()), glassman.text, ipa.text)};
}

// Adds TEXT to what is pending and reads the whole lines in it, or at the end
// of the file all of it.
void DictionarySource::read(const QString &text, bool last)
{
    // Old Mac editors end lines with a CR alone; the first line end tells.
    bool lineEnd = false;
    // Looks only up to the first line end of this chunk. The character after the first CR decides
    // the style: in "a\r\nb" the '\n' makes it '\n', in "a\rb" the 'b' makes it '\r'.
    for (int i = 0; i < text.size() && !lineEnd; ++i) {
        if (lineEnds == 0 && afterCr)
            lineEnds = text.at(i) == QLatin1Char('\n') ? '\n' : '\r';
        // A line end is a '\n', or a CR once the file is known to end lines with CR alone.
        afterCr = text.at(i) == QLatin1Char('\r');
        lineEnd = text.at(i) == QLatin1Char('\n') || (lineEnds == '\r' && afterCr);
        // An LF with no CR before it fixes the LF style too.
        if (lineEnds == 0 && text.at(i) == QLatin1Char('\n'))
            lineEnds = '\n';
    }
    // A file whose only line end is a CR at its very end is taken as CR-only.
    if (lineEnds == 0 && afterCr && last)
        lineEnds = '\r';
    pending += text;
    // In a CR-only file every CR becomes LF, so both readers split on '\n' alone; in CRLF files
    // the CR stays and the readers chop it.
    if (lineEnds == '\r')
        pending.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Nothing more is whole before another line end; and a record that runs
    // on over many lines (a quoted field) is read again only once what is
    // pending has doubled, which keeps the reading in linear time.
    if (!last && (!lineEnd || lineEnds == 0 || pending.size() < retryAt))
        return checkLength();
    // Each reader returns how much of pending it consumed; an incomplete line or record stays
    // pending for the next chunk.
    const int used = csv ? readCsv(pending, last) : readTsv(pending, last);
    pending.remove(0, used);
    // E.g. 1000 characters of an open quoted field left over means no new attempt until pending
    // holds 2000, so each character is parsed again only a bounded number of times.
    retryAt = 2 * pending.size();
    // A stop or the end of the file drops whatever is left.
    if (stopped || last)
        pending.clear();
    checkLength();
}

void DictionarySource::checkLength()
{
    // Past longestLine (1,048,576) characters without a whole record, a LongLine problem is
    // reported at the current line and reading stops for the rest of the file.
    if (stopped || pending.size() <= longestLine)
        return;
    addProblem(
        SourceProblem::LongLine, lineNumber, 0,
        QStringLiteral("no line end in the next %1 characters%2; this is not a "
                       "dictionary line")
            .arg(longestLine)
            .arg(csv ? QStringLiteral(", or a quoted field that is not closed") : QString()));
    stopped = true;
    pending.clear();
}

// The lines of TEXT up to its last line end, or all of it when LAST; returns
// how much of TEXT was read.
int DictionarySource::readTsv(const QString &text, bool last)
{
    int start = 0;
    while (start < text.size() && !stopped) {
        // Without a line end the incomplete line is left for the next chunk, unless this is the
        // end of the file.
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) {
            if (!last)
                break;
            end = text.size();
        }
        // Views until the fields: a line may be long.
        QStringRef line = text.midRef(start, end - start);
        // At the end of the file end equals the size, so start runs one past it; the return clamps
        // it.
        start = end + 1;
        const int number = lineNumber++;
        // The CR of a CRLF file.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int indent = FieldText::leadingSpaces(line);
        // Comment lines are passed to readComment for the marks of a dump, then skipped like blank
        // lines.
        if (indent < line.size() && line.at(indent) == QLatin1Char('#'))
            readComment(number, line);
        if (indent == line.size() || line.at(indent) == QLatin1Char('#'))
            continue;

        Record record{number, {}};
        // Splits on every TAB, so n TABs give n+1 fields, empty ones included; check trims the
        // trailing empties a spreadsheet writes.
        for (int fieldStart = 0;;) {
            int fieldEnd = line.indexOf(QLatin1Char('\t'), fieldStart);
            if (fieldEnd < 0)
                fieldEnd = line.size();
            const QStringRef raw = line.mid(fieldStart, fieldEnd - fieldStart);
            // Columns are 1-based and point past the leading spaces, at the first character of the
            // trimmed text.
            record.fields << Field{raw.trimmed().toString(), number,
                                   fieldStart + FieldText::leadingSpaces(raw) + 1};
            if (fieldEnd == line.size())
                break;
            fieldStart = fieldEnd + 1;
        }
        check(record);
    }
    return std::min<int>(start, text.size());
}

// RFC 4180: fields separated by commas, a field in double quotes may hold
// commas, line breaks and doubled quotes. Reads the records of TEXT that are
// whole, or all of it when LAST; returns how much of TEXT was read.
int DictionarySource::readCsv(const QString &text, bool last)
{
    // Where the current physical line starts in TEXT, so a field's column counts from it even
    // after line breaks inside quotes.
    int lineStart = 0;
    int pos = 0;
    const int size = text.size();
    while (pos < size && !stopped) {
        // Kept so that a record cut off by the end of the chunk can be undone: lineNumber is
        // restored and recordStart returned as the amount read.
        const int recordStart = pos;
        const int recordLine = lineNumber;
        int end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0) {
            if (!last)
                return recordStart;
            end = size;
        }
        // Blank and '#' lines are judged on the physical line; unlike readTsv, comments here are
        // not passed to readComment, so a dump is recognized only in TAB-separated files.
        const int indent = FieldText::leadingSpaces(text.mid(pos, end - pos));
        if (pos + indent >= end || text.at(pos + indent) == QLatin1Char('#')) {
            pos = end + 1;
            lineStart = pos;
            ++lineNumber;
            continue;
        }

        Record record{lineNumber, {}};
        bool whole = true;
        for (;;) {
            // Column is 1-based from the start of the physical line.
            Field field{QString(), lineNumber, pos - lineStart + 1};
            if (pos < size && text.at(pos) == QLatin1Char('"')) {
                // The text of a quoted field starts after its opening quote.
                ++field.column;
                for (++pos;;) {
                    const int quote = text.indexOf(QLatin1Char('"'), pos);
                    // Whether a quote at the end closes the field or starts
                    // a doubled one shows only in what follows.
                    if ((quote < 0 || quote + 1 == size) && !last) {
                        // Without a quote, or with a quote as the last character of pending, the
                        // record may not be complete yet; it is read again with more text.
                        whole = false;
                        break;
                    }
                    if (quote < 0) {
                        // Only at the end of the file is a missing closing quote an error; it is
                        // reported at the opening quote and stops reading.
                        addProblem(SourceProblem::UnclosedQuote, field.line, field.column - 1,
                                   QStringLiteral("the quoted field is not closed; end it with a "
                                                  "double quote, and double any quote inside it "
                                                  "(\"\")"));
                        stopped = true;
                        return size;
                    }
                    QString chunk = text.mid(pos, quote - pos);
                    // Line breaks inside the quotes advance the line number, so the fields and
                    // records after them keep the right positions.
                    for (int i = pos; i < quote; ++i) {
                        if (text.at(i) == QLatin1Char('\n')) {
                            ++lineNumber;
                            lineStart = i + 1;
                        }
                    }
                    // A CRLF inside a quoted field is stored as a single LF.
                    field.text += chunk.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                    pos = quote + 1;
                    // A doubled quote stands for one quote and the field goes on, e.g. "say
                    // ""hi""" reads as say "hi".
                    if (pos < size && text.at(pos) == QLatin1Char('"')) {
                        field.text += QLatin1Char('"');
                        ++pos;
                        continue;
                    }
                    break;
                }
                if (!whole)
                    break;
            }
            // Unquoted text, or what follows a closing quote, runs to the next
            // comma or line end.
            int next = pos;
            // Text after a closing quote, or an unquoted field, runs to the next comma or line
            // end.
            while (next < size && text.at(next) != QLatin1Char(',')
                   && text.at(next) != QLatin1Char('\n'))
                ++next;
            // Reaching the end of pending without a separator may mean the field goes on in the
            // next chunk.
            if (next == size && !last) {
                whole = false;
                break;
            }
            QString rest = text.mid(pos, next - pos);
            if (rest.endsWith(QLatin1Char('\r')))
                rest.chop(1);
            // An unquoted field takes its column past its leading spaces; a quoted one appends
            // what follows the closing quote and trims the whole.
            if (field.text.isEmpty()) {
                field.column += FieldText::leadingSpaces(rest);
                field.text = rest.trimmed();
            } else {
                field.text = (field.text + rest).trimmed();
            }
            record.fields << field;
            pos = next;
            // A comma starts the next field of the same record.
            if (pos < size && text.at(pos) == QLatin1Char(',')) {
                ++pos;
                continue;
            }
            // A line end closes the record; the next physical line starts after it.
            if (pos < size) {
                ++pos;
                ++lineNumber;
                lineStart = pos;
            }
            break;
        }
        if (!whole) {
            // lineNumber was advanced by line breaks in the quoted text, so it is set back for the
            // reread.
            lineNumber = recordLine;
            return recordStart;
        }
        check(record);
    }
    return std::min(pos, size);
}

void DictionarySource::check(Record &record)
{
    // A spreadsheet's empty row (",,," or TABs alone) is no line to refuse.
    if (std::all_of(record.fields.cbegin(), record.fields.cend(),
                    [](const Field &field) { return field.text.isEmpty(); }))
        return;
    // Blank, comment and all-empty lines never get here, so the first record is the first one with
    // any text, whether a header, a version line or a headword.
    const bool first = firstRecord;
    firstRecord = false;
    // Spreadsheets write an empty column after the last one that holds text.
    const bool version = record.fields.first().text == QLatin1String("@version");
    // A version line has 3 fields, a headword 4 or as many as a header named; e.g. a header of 6
    // columns lets trailing empty fields be trimmed down to 6. Only empty fields past that width
    // are dropped.
    const int expected = version ? 3 : std::max(4, headerSize);
    while (record.fields.size() > expected && record.fields.last().text.isEmpty())
        record.fields.removeLast();
    // Only the first record may be a header.
    if (first && readHeader(record))
        return;
    if (version) {
        checkVersion(record);
        return;
    }
    // Reordering happens only when the line has exactly the header's width; any other count goes
    // to checkHeadword, which reports it against headerSize.
    if (headerSize > 0 && record.fields.size() == headerSize) {
        // The columns the header names, in the order of a line.
        QVector<Field> named;
        // columns[i] is where the i-th of Persian, Glassman, IPA and English stands; e.g.
        // "English,Persian,Notes,Glassman,IPA" gives {1, 3, 4, 0}.
        for (const int column : columns)
            named << record.fields.at(column);
        record.fields = named;
    }
    checkHeadword(record, first);
}

// A first line that names the four columns, in any order and among columns of
// the maker's own, says which to read; true when the line is such a header.
bool DictionarySource::readHeader(const Record &record)
{
    static const QStringList header = {"persian", "glassman", "ipa", "english"};
    QStringList names;
    for (const Field &field : record.fields)
        names << field.text.toLower();
    QVector<int> found;
    for (const QString &name : header) {
        // Each of the four names must stand exactly once; a missing or doubled name makes the line
        // an ordinary record, checked as a headword.
        if (names.count(name) != 1)
            return false;
        found << names.indexOf(name);
    }
    // The plain header of exactly the four names in order is skipped without a note and leaves
    // columns empty and headerSize 0.
    if (found == QVector<int>({0, 1, 2, 3}) && names.size() == 4)
        return true;
    columns = found;
    headerSize = names.size();
    QStringList others;
    for (int i = 0; i < names.size(); ++i) {
        if (!found.contains(i))
            others << record.fields.at(i).text;
    }
    // 1-based column numbers; for the example above "2, 4, 5, 1", with "Notes is ignored".
    QStringList read;
    for (const int column : found)
        read << QString::number(column + 1);
    addNote(HeaderColumns, record.fields.first(), 0,
            QStringLiteral("the first line names the columns: Persian, Glassman, IPA and English "
                           "are read from columns %1%2")
                .arg(read.join(QStringLiteral(", ")),
                     others.isEmpty() ? QString()
                                      : QStringLiteral(", and %1 %2 ignored")
                                            .arg(others.join(QStringLiteral(", ")),
                                                 others.size() == 1 ? QStringLiteral("is")
                                                                    : QStringLiteral("are"))));
    return true;
}

// The first and the last line of a dump.
void DictionarySource::readComment(int line, QStringView text)
{
    // A dump is recognized only by its first line ending with dumpMark.
    if (line == 1 && text.endsWith(QLatin1String(dumpMark)))
        dumped = true;
    if (dumped && text.startsWith(QLatin1String(dumpEndMark))) {
        // The count is the text before the first space after the mark; toLongLong gives 0 for text
        // that is not a number. A later matching line replaces an earlier one.
        dumpCount =
            text.mid(int(qstrlen(dumpEndMark))).split(QLatin1Char(' ')).first().toLongLong();
        dumpEndLine = line;
    }
}

void DictionarySource::checkDumpEnd()
{
    if (!dumped)
        return;
    if (dumpCount < 0) {
        // A dump without its end line is reported at the position lineCount gives.
        addProblem(SourceProblem::CutOff, lineCount(), 0,
                   QStringLiteral("the dump was cut off: it ends here, without its last line "
                                  "\"%1N headwords\", which counts its headwords; write it "
                                  "again with orvantis-build --dump DICTIONARY -o FILE")
                       .arg(QLatin1String(dumpEndMark)));
    } else if (dumpCount != headwordLines) {
        // The count is compared with headwordLines, which counts every line that reached
        // checkHeadword, refused ones included, not only the headwords the sink accepted.
        addProblem(SourceProblem::CutOff, dumpEndLine, 0,
                   QStringLiteral("the dump's last line counts %1, but it holds %2: it was cut "
                                  "off or joined to another. Write it again with orvantis-build "
                                  "--dump DICTIONARY -o FILE; if you added or removed headwords "
                                  "yourself, delete its first line, which asks for the count")
                       .arg(FieldText::plural(int(dumpCount), "headword", "headwords"))
                       .arg(headwordLines));
    }
}

void DictionarySource::checkHeadword(const Record &record, bool first)
{
    // Counted before any check, so a line with problems still counts towards a dump's last line.
    ++headwordLines;
    QVector<Field> fields = record.fields;
    // A wrong field count is given the first matching cause: semicolons, commas or runs of spaces
    // instead of TABs, TABs in a CSV file, a header's width, or the plain count. No field of such
    // a line is checked.
    if (fields.size() != 4) {
        QString line;
        for (const Field &field : fields)
            line += field.text;
        const QString separator = csv ? QStringLiteral("comma") : QStringLiteral("TAB");
        // E.g. "آب;ab;ɑb;water" read with TABs gives one field holding three semicolons.
        if (fields.size() < 4 && line.count(QLatin1Char(';')) >= 3) {
            addProblem(SourceProblem::NoTab, record.line, 0,
                       QStringLiteral("the line has no %1 but semicolons, as a spreadsheet in "
                                      "many languages writes between fields; save the file as "
                                      "CSV with commas (in LibreOffice, File > Save As, Text CSV, "
                                      "Edit filter settings, Field delimiter \",\"), or as text "
                                      "with TABs")
                           .arg(separator));
        } else if (fields.size() == 1 && !csv && line.contains(QLatin1Char(','))) {
            addProblem(SourceProblem::NoTab, record.line, 0,
                       QStringLiteral("the line has no TAB, but commas; separate the four fields "
                                      "with TAB, or, for a comma-separated file, give it a name "
                                      "ending in .csv"));
        } else if (fields.size() == 1 && !csv && line.contains(QLatin1String("  "))) {
            addProblem(SourceProblem::NoTab, record.line, 0,
                       QStringLiteral("the line has no TAB, but runs of spaces; separate the four "
                                      "fields with one TAB each (some editors turn a TAB into "
                                      "spaces when they save)"));
        } else if (fields.size() == 1 && csv && line.contains(QLatin1Char('\t'))) {
            addProblem(SourceProblem::NoTab, record.line, 0,
                       QStringLiteral("the line has TABs, but a file whose name ends in .csv is "
                                      "read as comma-separated; give it a name ending in .tsv"));
        } else if (headerSize > 0) {
            addProblem(SourceProblem::FieldCount, record.line, 0,
                       QStringLiteral("expected %1 %2-separated fields, as the first line names "
                                      "the columns, found %3; %4")
                           .arg(headerSize)
                           .arg(csv ? QStringLiteral("comma") : QStringLiteral("tab"))
                           .arg(fields.size())
                           .arg(csv ? QStringLiteral("put a field that holds a comma in double "
                                                     "quotes")
                                    : QStringLiteral("separate the fields with one TAB each")));
        } else {
            addProblem(SourceProblem::FieldCount, record.line, 0,
                       QStringLiteral("expected 4 %1-separated fields (Persian, Glassman, IPA, "
                                      "English), found %2; %3%4")
                           .arg(csv ? QStringLiteral("comma") : QStringLiteral("tab"))
                           .arg(fields.size())
                           .arg(fields.size() > 4
                                    ? QStringLiteral("if the further fields are columns of your "
                                                     "own, such as notes, name the columns in a "
                                                     "first line (Persian, Glassman, IPA, English "
                                                     "and a name for each of yours), and yours "
                                                     "are ignored; otherwise ")
                                    : QString())
                           .arg(csv ? QStringLiteral("put a field that holds a comma in double "
                                                     "quotes")
                                    : QStringLiteral("separate the fields with one TAB each")));
        }
        return;
    }

    // Columns in another order would give a message for every letter.
    const auto holdsPersian = [](const QString &text) {
        // A field holds Persian when any of its characters is a Dari letter by
        // DariLetters::isLetter.
        return std::any_of(text.cbegin(), text.cend(), DariLetters::isLetter);
    };
    // Only when the first column has no Dari letter; the first other column that has one is named,
    // 1-based. With none, the line goes on to the field checks.
    if (!holdsPersian(fields.at(0).text)) {
        for (int i = 1; i < 4; ++i) {
            if (!holdsPersian(fields.at(i).text))
                continue;
            addProblem(SourceProblem::ColumnOrder, record.line, 0,
                       QStringLiteral("the columns are in another order: the Persian script "
                                      "stands in column %1. Put them in the order Persian, "
                                      "Glassman, IPA, English, or name them in a first line, in "
                                      "the order they stand (such as Glassman, Persian, IPA, "
                                      "English)")
                           .arg(i + 1));
            return;
        }
    }

    // Compared below to tell whether this line added a problem.
    const int before = problemTotal;
    // Decomposed letters, such as ا followed by the madda U+0653, are stored
    // as the one letter a keyboard types.
    fields[0].text = fields.at(0).text.normalized(QString::NormalizationForm_C);
    // Each field gets the first check that applies: empty, quoted (TAB files only), then its own
    // checker; English is read below.
    for (int i = 0; i < 4; ++i) {
        const Field &field = fields.at(i);
        if (field.text.isEmpty()) {
            addProblem(SourceProblem::EmptyField, field, 0,
                       QStringLiteral("the %1 field is empty; every headword needs all four")
                           .arg(QLatin1String(fieldNames[i])));
        } else if (!csv && field.text.size() >= 2 && field.text.startsWith(QLatin1Char('"'))
                   && field.text.endsWith(QLatin1Char('"'))) {
            // Only for TAB files, since the CSV reader removes the quotes itself.
            addProblem(SourceProblem::QuotedField, field, 0,
                       QStringLiteral("the %1 field is in double quotes, which a TAB-separated "
                                      "file keeps as part of the word; remove them")
                           .arg(QLatin1String(fieldNames[i])));
        } else if (i == 0) {
            addProblems(field, PersianField::check(field.text, first));
        } else if (i == 1) {
            addProblems(field, GlassmanField::check(field.text));
        } else if (i == 2) {
            addProblems(field, IpaField::check(field.text));
        }
    }
    QStringList texts;
    // The English field gives the stored texts and the count of lines with sense markers for
    // notes.
    if (!fields.at(3).text.isEmpty()) {
        const EnglishField::Reading english = EnglishField::read(fields.at(3).text);
        addProblems(fields.at(3), english.problems);
        for (const EnglishField::Note &note : english.notes)
            addNote(JoinedEnglish, fields.at(3), note.offset, note.text);
        texts = english.texts;
        markedLines += english.marked;
    }
    // A line with any problem, or a stop, reaches neither the notes below nor the sink.
    if (problemTotal != before || stopped)
        return;
    const QString ipaNote = IpaField::note(fields.at(2).text, fields.at(1).text);
    if (!ipaNote.isEmpty())
        addNote(GlassmanLikeIpa, fields.at(2), 0, ipaNote);
    // The Glassman and IPA are compared only when readingsChecked is set.
    if (readingsChecked)
        checkReading(fields.at(1), fields.at(2));

    const Headword headword{fields.at(0).text, fields.at(1).text, fields.at(2).text, texts};
    int earlier = 0;
    QString earlierSpelling;
    // The sink reports an earlier line of the same headword in earlier, with its spelling; a
    // refusal ends reading and makes finish return false with no message of its own.
    if (!sink->addHeadword(headword, record.line, &earlier, &earlierSpelling)) {
        sinkFailure = true;
        stopped = true;
        return;
    }
    // The same headword spelled differently is a variant; spelled the same, a repeat.
    if (earlier > 0 && earlierSpelling != headword.persian) {
        addProblem(SourceProblem::VariantHeadword, record.line, 0,
                   QStringLiteral("the headword %1 (%2, %3) is the headword %4 of line %5, "
                                  "written with or without a ZWNJ, a space, harakat, a tatweel "
                                  "or a hamza, which the Dari search takes as one word; give its "
                                  "English equivalents on line %5, separated by ;")
                       .arg(headword.persian, headword.glassman, headword.ipa, earlierSpelling)
                       .arg(earlier));
        return;
    }
    if (earlier > 0) {
        addProblem(SourceProblem::RepeatedHeadword, record.line, 0,
                   QStringLiteral("the headword %1 (%2, %3) is already listed on line %4; give "
                                  "its English equivalents on that line, separated by ;")
                       .arg(headword.persian, headword.glassman, headword.ipa)
                       .arg(earlier));
        return;
    }
    // Counts only headwords the sink took as new; finish uses it to warn of an empty file.
    ++headwordCount;
}

void DictionarySource::checkVersion(const Record &record)
{
    // After check trimmed trailing empties, exactly @version, a label and a note.
    if (record.fields.size() != 3) {
        addProblem(SourceProblem::BadVersion, record.line, 0,
                   QStringLiteral("expected @version, a label and a note separated by %1, found "
                                  "%2 fields; write the three on one line")
                       .arg(csv ? QStringLiteral("commas") : QStringLiteral("tabs"))
                       .arg(record.fields.size()));
        return;
    }
    if (record.fields.at(1).text.isEmpty() || record.fields.at(2).text.isEmpty()) {
        addProblem(SourceProblem::BadVersion, record.line, 0,
                   QStringLiteral("the version label or note is empty; write both"));
        return;
    }
    int at = 0;
    const QString markup = VersionNote::markupProblem(record.fields.at(2).text, &at);
    if (!markup.isEmpty()) {
        // The offset into the note is turned into a line and column by the field form of
        // addProblem.
        addProblem(SourceProblem::BadVersion, record.fields.at(2), at,
                   QStringLiteral("the version note's markup: %1").arg(markup));
        return;
    }
    // A refusal by the sink ends reading and makes finish return false.
    if (!sink->addVersion(Version{record.fields.at(1).text, record.fields.at(2).text})) {
        sinkFailure = true;
        stopped = true;
    }
}

void DictionarySource::addProblem(SourceProblem::Kind kind, int line, int column,
                                  const QString &text)
{
    // Every problem is counted, shown or not; finish uses the total for the empty-file test and
    // the counts per kind for the fold lines.
    ++problemTotal;
    if (++problemCounts[kind] > shownPerKind)
        return;
    // Where the fold line of this kind goes if more than shownPerKind come.
    lastShown[kind] = problemList.size();
    problemList << Problem{line, column, text};
}

// A field of a CSV file may span lines, so the column of a character inside it
// counts from the last line break before it.
void DictionarySource::addProblem(SourceProblem::Kind kind, const Field &field, int offset,
                                  const QString &text)
{
    const int lineBreak = offset > 0 ? field.text.lastIndexOf(QLatin1Char('\n'), offset - 1) : -1;
    if (lineBreak < 0)
        addProblem(kind, field.line, field.column + offset, text);
    else
        addProblem(kind, field.line + field.text.left(offset).count(QLatin1Char('\n')),
                   offset - lineBreak, text);
}

void DictionarySource::addProblems(const Field &field, const QVector<SourceProblem> &problems)
{
    // Each offset counts from the start of the field's trimmed text.
    for (const SourceProblem &problem : problems)
        addProblem(problem.kind, field, problem.offset, problem.text);
}
