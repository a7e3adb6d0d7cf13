// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SOURCETEXT_H
#define SOURCETEXT_H

#include <QByteArray>
#include <QString>
#include <QVector>

// Turns the bytes of a dictionary source into text. Editors save UTF-8 with
// or without a byte order mark, and Windows editors save UTF-16 with one; any
// other bytes are refused with a guess at the encoding they are in.
class SourceText
{
public:
    // A line whose bytes are not UTF-8, and the first such byte in it.
    struct BadLine
    {
        int line;
        int byteColumn;
        unsigned char byte;
    };

    bool decode(const QByteArray &data);

    const QString &text() const { return decoded; }
    // Why the bytes are not text, and what to do about it.
    const QString &problem() const { return reason; }
    // The first few lines that are not UTF-8, and how many there are in all.
    const QVector<BadLine> &badLines() const { return firstBadLines; }
    int badLineCount() const { return badLinesInAll; }

private:
    bool decodeUtf16(const QByteArray &data, int mib);
    bool findBadUtf8(const QByteArray &data);

    QString decoded;
    QString reason;
    QVector<BadLine> firstBadLines;
    int badLinesInAll = 0;
};

#endif // SOURCETEXT_H
