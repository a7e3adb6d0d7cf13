// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SOURCETEXT_H
#define SOURCETEXT_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include <memory>

class QTextDecoder;

// Turns the bytes of a dictionary source into text, a piece at a time, so that
// a large source is never held whole. Editors save UTF-8 with or without a
// byte order mark, and Windows editors save UTF-16 with one; any other bytes
// are refused with a guess at what the file is.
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

    SourceText();
    ~SourceText();
    SourceText &operator=(SourceText &&other);

    // The text of the next bytes of the file; LAST says they end it. Once the
    // bytes are found not to be text, the rest is only scanned for bad lines.
    QString decode(const QByteArray &bytes, bool last);

    bool failed() const { return refused; }
    // Why the bytes are not text, and what to do about it.
    QString problem() const;
    // The first few lines that are not UTF-8, and how many there are in all.
    const QVector<BadLine> &badLines() const { return firstBadLines; }
    int badLineCount() const { return badLinesInAll; }

private:
    bool start(const QByteArray &first);
    QString decodeUtf8(const QByteArray &bytes, bool last);
    QString decodeUtf16(const QByteArray &bytes, bool last);
    void refuse(const QString &why);

    QByteArray head;    // the first bytes, to guess the encoding from
    QByteArray pending; // bytes held back until the next call
    bool started = false;
    bool refused = false;
    std::unique_ptr<QTextDecoder> utf16;
    bool highSurrogateLast = false;
    int line = 1;
    qint64 lineStart = 0; // byte offset of the current line
    qint64 offset = 0;    // byte offset of pending's first byte
    int badLine = 0;
    QString reason;
    QVector<BadLine> firstBadLines;
    int badLinesInAll = 0;
};

#endif // SOURCETEXT_H
