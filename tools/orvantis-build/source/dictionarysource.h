// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DICTIONARYSOURCE_H
#define DICTIONARYSOURCE_H

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include "sourceproblem.h"
#include "sourcetext.h"

// Reads the plain-text source of a dictionary: one headword per line,
// Persian script, Glassman, IPA and English equivalents separated by tabs, or
// by commas in a file whose name ends in .csv. The source may come from
// anyone, so every line is checked, and whatever would make a word
// unfindable or shown wrong is refused with its fix. The source is read a
// piece at a time and each line handed on as soon as it is checked, so that
// a file of any size is read in little memory.
class DictionarySource
{
public:
    struct Headword
    {
        QString persian;
        QString glassman;
        QString ipa;
        QStringList english; // each text once, sense markers taken off
    };

    struct Version
    {
        QString label;
        QString note;
    };

    // One message for the maker. Line 0 is about the whole file; column 0
    // about the whole line.
    struct Problem
    {
        int line;
        int column;
        QString text;
    };

    // Takes the checked lines. What is found wrong on a later line does not
    // take back what was handed on, so a sink collects and decides at the end.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        // Stores a headword, or sets EARLIER to the line of one with the same
        // three forms, and EARLIERSPELLING to its Persian form, which may
        // differ in what a search does not tell apart. False when it could
        // not be stored: reading stops.
        virtual bool addHeadword(const Headword &headword, int line, int *earlier,
                                 QString *earlierSpelling) = 0;
        virtual bool addVersion(const Version &version) = 0;
    };

    explicit DictionarySource(Sink *sink);

    // Reads FILENAME as comma-separated when it ends in .csv, or when CSV is
    // set; call feed() with the file's bytes in order, then finish().
    void begin(const QString &fileName, bool csv = false);
    void feed(const QByteArray &bytes);
    // True when the source has no problem and every line was stored.
    bool finish();
    // All of begin(), feed() and finish() at once.
    bool parse(const QByteArray &data, const QString &fileName);
    // Whether the notes also tell the lines whose IPA is not what the
    // transcription rules make of their Glassman, where the dictionary
    // follows those rules: where at least half of its headword lines do.
    // Otherwise one note says that the IPA follows rules of its own.
    void setReadingsChecked(bool checked) { readingsChecked = checked; }

    // The problems as printed: "FILE:LINE:COLUMN: text".
    QStringList errors() const;
    const QVector<Problem> &problems() const { return problemList; }
    // What the maker may want to change, though nothing is wrong.
    QStringList notes() const;
    // The lines read so far.
    int lineCount() const { return lineNumber - 1; }
    bool sinkFailed() const { return sinkFailure; }

    // The first and the last line of what orvantis-build --dump writes: a
    // source that begins as a dump must end as one, with the count of its
    // headwords, so that a dump cut off is never built.
    static QString dumpHeader(const QString &dictionaryName);
    static QString dumpEnd(qint64 headwords);

private:
    struct Field
    {
        QString text;
        int line;
        int column;
    };
    struct Record
    {
        int line;
        QVector<Field> fields;
    };

    void read(const QString &text, bool last);
    void checkLength();
    int readTsv(const QString &text, bool last);
    int readCsv(const QString &text, bool last);
    void check(Record &record);
    bool readHeader(const Record &record);
    void checkHeadword(const Record &record, bool first);
    void checkVersion(const Record &record);
    enum NoteKind {
        JoinedEnglish,
        GlassmanLikeIpa,
        HeaderColumns,
        IpaReading,
        NoteKindCount
    };
    void addNote(NoteKind kind, const Field &field, int offset, const QString &text);
    void checkReading(const Field &glassman, const Field &ipa);
    void readComment(int line, QStringView text);
    void checkDumpEnd();
    void addProblem(SourceProblem::Kind kind, int line, int column, const QString &text);
    void addProblem(SourceProblem::Kind kind, const Field &field, int offset, const QString &text);
    void addProblems(const Field &field, const QVector<SourceProblem> &problems);

    Sink *sink;
    SourceText decoder;
    QString sourceName;
    QString pending;      // decoded text not yet read as whole lines
    int lineNumber = 1;   // the line that pending starts on
    int lineEnds = 0;     // 0 until known, else '\n' or '\r'
    bool afterCr = false; // the last character read was a CR
    int retryAt = 0;      // the size of pending to read it again at
    bool csv = false;
    bool firstRecord = true;
    bool stopped = false;
    bool sinkFailure = false;
    QVector<Problem> problemList;
    int problemCounts[SourceProblem::KindCount];
    int lastShown[SourceProblem::KindCount];
    int problemTotal = 0;
    int headwordCount = 0;
    int markedLines = 0; // lines whose English carries a sense marker
    int headwordLines = 0;
    QVector<int> columns; // the columns of the four fields, as a header names them
    int headerSize = 0;   // the columns a header names, 0 without one
    QVector<Problem> noteList;
    int noteCounts[NoteKindCount];
    bool readingsChecked = false;
    int readLines = 0;      // the headword lines whose reading was checked
    int followingLines = 0; // those whose IPA is what the rules make
    // The first notes of the others, kept apart until the end of the file
    // tells whether the dictionary follows the rules.
    QVector<Problem> readingNotes;
    bool dumped = false;   // the source begins as a dump does
    qint64 dumpCount = -1; // the count of the dump's last line, once read
    int dumpEndLine = 0;
};

#endif // DICTIONARYSOURCE_H
