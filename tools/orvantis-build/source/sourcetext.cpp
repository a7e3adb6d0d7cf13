// SPDX-License-Identifier: GPL-3.0-or-later
#include "sourcetext.h"

#include <QTextCodec>

namespace {

const int shownBadLines = 3;

const char saveAsUtf8[] = "Save it as UTF-8: in Notepad, File > Save As with Encoding \"UTF-8\"; "
                          "in LibreOffice, File > Save As, Text CSV, with Character set "
                          "\"Unicode (UTF-8)\".";

// The length of the UTF-8 sequence at data[i], or 0 when it is not one: no
// overlong forms, no surrogates, nothing above U+10FFFF.
int utf8SequenceLength(const unsigned char *data, int i, int size)
{
    const unsigned char lead = data[i];
    if (lead < 0x80)
        return 1;
    int length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > size)
        return 0;
    if (data[i + 1] < low || data[i + 1] > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        if (data[i + k] < 0x80 || data[i + k] > 0xBF)
            return 0;
    }
    return length;
}

// Persian saved by an Arabic Windows editor reads as Persian letters when its
// bytes are taken as Windows-1256.
bool looksLikeWindows1256(const QByteArray &data)
{
    QTextCodec *codec = QTextCodec::codecForName("windows-1256");
    if (!codec)
        return false;
    const QString text = codec->toUnicode(data.left(1 << 16));
    int nonAscii = 0;
    int arabicLetters = 0;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            continue;
        ++nonAscii;
        if (c.script() == QChar::Script_Arabic && c.isLetter())
            ++arabicLetters;
    }
    return nonAscii > 0 && arabicLetters * 10 >= nonAscii * 7;
}

// UTF-16 saved without a byte order mark has a NUL byte beside every Latin
// letter.
bool looksLikeUtf16(const QByteArray &data)
{
    const QByteArray head = data.left(4096);
    return head.size() >= 4 && head.count('\0') * 4 >= head.size();
}

} // namespace

bool SourceText::decode(const QByteArray &data)
{
    decoded.clear();
    reason.clear();
    firstBadLines.clear();
    badLinesInAll = 0;

    if (data.startsWith("\xFF\xFE"))
        return decodeUtf16(data.mid(2), 1014);
    if (data.startsWith("\xFE\xFF"))
        return decodeUtf16(data.mid(2), 1013);
    const QByteArray bytes = data.startsWith("\xEF\xBB\xBF") ? data.mid(3) : data;

    if (looksLikeUtf16(bytes)) {
        reason = QStringLiteral("the file is not UTF-8: it holds a NUL byte beside its letters, "
                                "as UTF-16 without a byte order mark does. ")
                 + QLatin1String(saveAsUtf8);
        return false;
    }
    if (findBadUtf8(bytes)) {
        reason = looksLikeWindows1256(bytes)
                     ? QStringLiteral("the file is not UTF-8: its bytes read as Persian letters "
                                      "in Windows-1256 (Arabic Windows), the encoding it was "
                                      "most likely saved in. ")
                     : QStringLiteral("the file is not UTF-8: it may be in a Windows code page "
                                      "such as Windows-1252, or in Latin-1. ");
        reason += QLatin1String(saveAsUtf8);
        return false;
    }
    decoded = QString::fromUtf8(bytes.constData(), bytes.size());
    return true;
}

bool SourceText::decodeUtf16(const QByteArray &data, int mib)
{
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    decoded = QTextCodec::codecForMib(mib)->toUnicode(data.constData(), data.size(), &state);
    bool paired = state.invalidChars == 0 && state.remainingChars == 0;
    for (int i = 0; paired && i < decoded.size(); ++i) {
        if (decoded.at(i).isHighSurrogate() && i + 1 < decoded.size()
            && decoded.at(i + 1).isLowSurrogate())
            ++i;
        else if (decoded.at(i).isSurrogate())
            paired = false;
    }
    if (paired)
        return true;
    decoded.clear();
    reason = QStringLiteral("the file begins as UTF-16 but is not whole UTF-16 text: it ends in "
                            "half a character or holds half of a pair. ")
             + QLatin1String(saveAsUtf8);
    return false;
}

bool SourceText::findBadUtf8(const QByteArray &data)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const int size = data.size();
    int line = 1;
    int lineStart = 0;
    int badLine = 0;
    for (int i = 0; i < size;) {
        if (bytes[i] == '\n') {
            ++line;
            lineStart = ++i;
            continue;
        }
        const int length = utf8SequenceLength(bytes, i, size);
        if (length > 0) {
            i += length;
            continue;
        }
        if (badLine != line) {
            badLine = line;
            if (++badLinesInAll <= shownBadLines)
                firstBadLines << BadLine{line, i - lineStart + 1, bytes[i]};
        }
        ++i;
    }
    return badLinesInAll > 0;
}
