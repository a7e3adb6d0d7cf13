// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef DICTIONARYSOURCE_H
#define DICTIONARYSOURCE_H

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// Reads the plain-text source of a dictionary: one headword per line,
// Persian script, Glassman, IPA and English equivalents separated by tabs, or
// by commas in a file whose name ends in .csv. The source may come from
// anyone, so every line is checked before any of it is used, and whatever
// would make a word unfindable or shown wrong is refused with its fix.
class DictionarySource
{
public:
    struct Headword
    {
        QString persian;
        QString glassman;
        QString ipa;
        QVector<int> english; // indexes into englishWords()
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

    bool parse(const QByteArray &data, const QString &fileName);

    // The problems as printed: "FILE:LINE:COLUMN: text".
    QStringList errors() const;
    const QVector<Problem> &problems() const { return problemList; }
    const QVector<Headword> &headwords() const { return headwordList; }
    const QStringList &englishWords() const { return englishList; }
    const QVector<Version> &versions() const { return versionList; }
    int linkCount() const;

    // The characters a Glassman or an IPA transcription is written with.
    static const QString &glassmanAlphabet();
    static const QString &ipaInventory();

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
    enum Kind {
        Encoding,
        ControlCharacter,
        LineBreak,
        NoTab,
        FieldCount,
        EmptyField,
        QuotedField,
        UnclosedQuote,
        ArabicLetter,
        NonJoiner,
        Invisible,
        GlassmanCapital,
        GlassmanLetter,
        IpaMark,
        IpaLetter,
        Markup,
        SenseDigits,
        EmptyEquivalent,
        RepeatedEquivalent,
        RepeatedHeadword,
        BadVersion,
        NoHeadword,
        KindCount
    };

    void readTsv(const QString &text);
    void readCsv(const QString &text);
    void check(const Record &record);
    void checkHeadword(const Record &record);
    void checkVersion(const Record &record);
    bool checkCharacters(const QVector<Field> &fields);
    bool checkEnglish(const Field &field, QStringList &keys, QStringList &texts);
    void addProblem(Kind kind, int line, int column, const QString &text);
    void addProblem(Kind kind, const Field &field, int offset, const QString &text);

    QString sourceName;
    bool csv = false;
    bool firstRecord = true;
    QVector<Problem> problemList;
    int problemCounts[KindCount];
    int lastShown[KindCount];
    int problemTotal = 0;
    QVector<Headword> headwordList;
    QStringList englishList;
    QVector<Version> versionList;
    QHash<QString, int> englishIndex;  // English key ("spring#2") to its row
    QHash<QString, int> headwordLines; // Persian, Glassman and IPA to their line
};

#endif // DICTIONARYSOURCE_H
