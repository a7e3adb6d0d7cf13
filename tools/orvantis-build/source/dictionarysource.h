#ifndef DICTIONARYSOURCE_H
#define DICTIONARYSOURCE_H

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// Reads the plain-text source of a dictionary: one headword per line,
// Persian script, Glassman, IPA and English equivalents separated by tabs.
// The source may come from anyone, so every line is checked before any of it
// is used.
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

    bool parse(const QByteArray &data, const QString &fileName);

    const QStringList &errors() const { return errorList; }
    const QVector<Headword> &headwords() const { return headwordList; }
    const QStringList &englishWords() const { return englishList; }
    const QVector<Version> &versions() const { return versionList; }
    int linkCount() const;

private:
    void parseHeadword(const QStringList &fields, int lineNumber);
    void parseVersion(const QStringList &fields, int lineNumber);
    void addError(int lineNumber, const QString &message);

    QString sourceName;
    QStringList errorList;
    QVector<Headword> headwordList;
    QStringList englishList;
    QVector<Version> versionList;
    QHash<QString, int> englishIndex; // English key ("spring#2") to its row
    QSet<QString> headwordKeys;
};

#endif // DICTIONARYSOURCE_H
