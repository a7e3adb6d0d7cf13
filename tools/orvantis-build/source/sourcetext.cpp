// SPDX-License-Identifier: GPL-3.0-or-later
#include "sourcetext.h"

#include <QTextCodec>

#include <algorithm>

namespace {

// Only the first three bad lines are kept in firstBadLines, while badLinesInAll goes on counting
// every one.
const int shownBadLines = 3;

// Enough of the start of a file to tell what it is, and to guess the
// encoding of one that is not UTF-8.
const int headSize = 4096;
// Up to 64 KiB from the start of the file is kept in HEAD, so problem() can guess a Windows-1256
// encoding once UTF-8 has failed.
const int guessSize = 1 << 16;

// Appended to each message that asks for the file to be saved again as UTF-8.
const char saveAsUtf8[] = "Save it as UTF-8: in Notepad, File > Save As with Encoding \"UTF-8\"; "
                          "in LibreOffice, File > Save As, Text CSV, with Character set "
                          "\"Unicode (UTF-8)\".";

// The length of the UTF-8 sequence at data[i], or 0 when it is not one: no
// overlong forms, no surrogates, nothing above U+10FFFF.
int utf8SequenceLength(const unsigned char *data, int i, int size)
{
    // ASCII is a one-byte sequence.
    const unsigned char lead = data[i];
    if (lead < 0x80)
        return 1;
    int length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Leads 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 the second byte must be at least 0xA0, or the form is overlong. After 0xED it
        // must be at most 0x9F, which excludes the surrogates U+D800 to U+DFFF. For example, ED A0
        // 80 gives 0.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 the second byte must be at least 0x90, or the form is overlong. After 0xF4 it
        // must be at most 0x8F, which caps the value at U+10FFFF. Leads from 0xF5 up, and stray
        // continuation bytes, fall to the else branch.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence running past SIZE is not accepted here. decodeUtf8 avoids this case for all but
    // the last piece by holding back the tail.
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
    // The codec may be missing from the Qt build, in which case no guess is made.
    QTextCodec *codec = QTextCodec::codecForName("windows-1256");
    if (!codec)
        return false;
    const QString text = codec->toUnicode(data);
    int nonAscii = 0;
    int arabicLetters = 0;
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            continue;
        ++nonAscii;
        if (c.script() == QChar::Script_Arabic && c.isLetter())
            ++arabicLetters;
    }
    // At least 70% of the non-ASCII characters must be Arabic-script letters. For example, 7 of 10
    // gives true and 6 of 10 gives false. A text that is all ASCII never matches.
    return nonAscii > 0 && arabicLetters * 10 >= nonAscii * 7;
}

// UTF-16 saved without a byte order mark has a NUL byte beside every Latin
// letter.
bool looksLikeUtf16(const QByteArray &data)
{
    // At least a quarter of the first 4096 bytes must be NUL. For example, "a\0b\0" (4 bytes, 2
    // NULs) gives true. Fewer than 4 bytes never matches.
    const QByteArray head = data.left(4096);
    return head.size() >= 4 && head.count('\0') * 4 >= head.size();
}

} // namespace

SourceText::SourceText() = default;
SourceText::~SourceText() = default;
SourceText &SourceText::operator=(SourceText &&other) = default;

// Pieces must arrive in file order, with LAST set on the final one. The result is the text decoded
// so far, and it stays empty once the file has been refused.
QString SourceText::decode(const QByteArray &bytes, bool last)
{
    // HEAD fills from every piece until it reaches guessSize, whatever state decoding is in.
    if (head.size() < guessSize)
        head += bytes.left(guessSize - head.size());
    if (!started) {
        // What a file is shows in its first bytes, so they are gathered first.
        pending += bytes;
        // Holds pieces back until 4096 bytes or the end, so that start() sees enough of the file
        // to recognise it.
        if (pending.size() < headSize && !last)
            return QString();
        started = true;
        const QByteArray first = pending;
        pending.clear();
        if (!start(first))
            return QString();
        // Skips the two BOM bytes that start() matched.
        if (utf16)
            return decodeUtf16(first.mid(2), last);
        // Drops a UTF-8 BOM so it does not appear in the text.
        return decodeUtf8(first.startsWith("\xEF\xBB\xBF") ? first.mid(3) : first, last);
    }
    // Past the first bad UTF-8 byte the file is only scanned for more of them.
    if (refused && (utf16 || badLinesInAll == 0))
        return QString();
    // After a bad UTF-8 byte, decodeUtf8 still runs so every bad line is counted, but it returns
    // nothing.
    return utf16 ? decodeUtf16(bytes, last) : decodeUtf8(bytes, last);
}

// Tells from the first bytes what the file is, and refuses what is no text.
bool SourceText::start(const QByteArray &first)
{
    // FF FE is the little-endian BOM, MIB 1014 (UTF-16LE); FE FF is the big-endian BOM, MIB 1013
    // (UTF-16BE).
    if (first.startsWith("\xFF\xFE") || first.startsWith("\xFE\xFF")) {
        QTextCodec *codec = QTextCodec::codecForMib(first.startsWith("\xFF\xFE") ? 1014 : 1013);
        // A decoder is kept rather than a one-shot conversion, so a character split between two
        // pieces is joined.
        utf16.reset(codec->makeDecoder(QTextCodec::IgnoreHeader));
        return true;
    }
    // The signature of a ZIP local file header.
    if (first.startsWith("PK\x03\x04")) {
        refuse(QStringLiteral("the file is a ZIP archive, as a spreadsheet saved as .xlsx or .ods "
                              "is, not a text file. Save it as CSV: in LibreOffice, File > Save "
                              "As, Text CSV (.csv), with Character set \"Unicode (UTF-8)\"; in "
                              "Excel, Save As \"CSV UTF-8 (Comma delimited)\"."));
        return false;
    }
    // The 16 bytes include the NUL after the text, as in the SQLite file header.
    if (first.startsWith(QByteArray("SQLite format 3", 16))) {
        refuse(QStringLiteral("the file is an SQLite database, such as a dictionary that "
                              "orvantis-build wrote, not a source. Name the text file it is "
                              "built from first and the dictionary to write second: "
                              "orvantis-build SOURCE TARGET."));
        return false;
    }
    // Files of other programs that makers take for a list of words.
    const struct
    {
        QByteArray magic;
        const char *what;
    } others[] = {
        {QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8),
         "the file is an Excel 97-2003 workbook (.xls) or another Office document, not a text "
         "file. Save it as CSV: in Excel, File > Save As \"CSV UTF-8 (Comma delimited)\"; in "
         "LibreOffice, File > Save As, Text CSV (.csv), with Character set \"Unicode (UTF-8)\"."},
        {QByteArray("\x1F\x8B", 2),
         "the file is compressed with gzip (.gz), not a text file. Unpack it first (gunzip "
         "FILE, or on Windows 7-Zip: Extract Here) and build from the file inside."},
        {QByteArray("%PDF-", 5),
         "the file is a PDF document, not a text file. Copy its words into a spreadsheet or a "
         "text editor, four columns a headword, and save that as CSV or as UTF-8 text."},
        {QByteArray("{\\rtf", 5),
         "the file is a Rich Text document (.rtf), as WordPad or Word saves it, not plain text. "
         "Save it as plain text: in Word, Save As \"Plain Text (.txt)\" with the encoding "
         "\"Unicode (UTF-8)\"; in WordPad, Save As \"Text Document\" gives ANSI, so use Notepad "
         "instead."},
    };
    for (const auto &other : others) {
        if (first.startsWith(other.magic)) {
            refuse(QString::fromUtf8(other.what));
            return false;
        }
    }
    // A UTF-8 BOM would otherwise lower the NUL share in the UTF-16 guess.
    const QByteArray bytes = first.startsWith("\xEF\xBB\xBF") ? first.mid(3) : first;
    if (looksLikeUtf16(bytes)) {
        refuse(QStringLiteral("the file is not UTF-8: it holds a NUL byte beside its letters, "
                              "as UTF-16 without a byte order mark does. ")
               + QLatin1String(saveAsUtf8));
        return false;
    }
    return true;
}

QString SourceText::decodeUtf8(const QByteArray &bytes, bool last)
{
    // PENDING carries the bytes that the previous piece cut off mid-character.
    const QByteArray data = pending + bytes;
    pending.clear();
    const auto *chars = reinterpret_cast<const unsigned char *>(data.constData());
    const int size = data.size();
    int i = 0;
    while (i < size) {
        // LINESTART is the absolute offset of the byte after the newline, from which a bad byte's
        // column is taken.
        if (chars[i] == '\n') {
            ++line;
            lineStart = offset + ++i;
            continue;
        }
        // A character cut by the end of this piece is read with the next.
        if (!last && chars[i] >= 0x80 && size - i < 4) {
            pending = data.mid(i);
            break;
        }
        const int length = utf8SequenceLength(chars, i, size);
        if (length > 0) {
            i += length;
            continue;
        }
        // One bad byte marks the whole file refused, and only the first bad byte of each line is
        // recorded. Its column is 1-based: a line starting at offset 100 with a bad byte at 104
        // gives column 5.
        refused = true;
        if (badLine != line) {
            badLine = line;
            if (++badLinesInAll <= shownBadLines)
                firstBadLines << BadLine{line, int(offset + i - lineStart + 1), chars[i]};
        }
        // Skips one byte and tries the next, so a single bad byte does not hide later lines.
        ++i;
    }
    // OFFSET counts only the bytes consumed here; bytes moved to PENDING are counted with the next
    // piece.
    offset += i;
    // Once refused, nothing is returned, even the valid part of this piece.
    return refused ? QString() : QString::fromUtf8(data.constData(), i);
}

QString SourceText::decodeUtf16(const QByteArray &bytes, bool last)
{
    // A failure from the decoder (hasFailure) counts as unpaired from the start, and the loop
    // below is skipped.
    const QString text = utf16->toUnicode(bytes);
    bool paired = !utf16->hasFailure();
    // HIGHSURROGATELAST carries across pieces. A low surrogate is accepted only right after a high
    // one, and a high one must be followed by a low one. For example, D83D DE00 passes, while D83D
    // 0041 fails.
    for (int i = 0; paired && i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (highSurrogateLast)
            paired = c.isLowSurrogate();
        else
            paired = !c.isLowSurrogate();
        highSurrogateLast = paired && c.isHighSurrogate();
    }
    // At the end, an odd byte left in the decoder or a trailing high surrogate means the text
    // stopped mid-character.
    if (last && (utf16->needsMoreData() || highSurrogateLast))
        paired = false;
    if (paired)
        return text;
    refuse(QStringLiteral("the file begins as UTF-16 but is not whole UTF-16 text: it ends in "
                          "half a character or holds half of a pair. ")
           + QLatin1String(saveAsUtf8));
    return QString();
}

QString SourceText::problem() const
{
    // A reason set by refuse() wins over any guess. A file that was never refused returns the
    // stored reason as it stands.
    if (!refused || !reason.isEmpty())
        return reason;
    // Reached only when bad UTF-8 bytes refused the file, so the guess is made from HEAD.
    return (looksLikeWindows1256(head)
                ? QStringLiteral("the file is not UTF-8: its bytes read as Persian letters in "
                                 "Windows-1256 (Arabic Windows), the encoding it was most likely "
                                 "saved in. ")
                : QStringLiteral("the file is not UTF-8: it may be in a Windows code page such "
                                 "as Windows-1252, or in Latin-1. "))
           + QLatin1String(saveAsUtf8);
}

void SourceText::refuse(const QString &why)
{
    // Setting REFUSED as well makes decode() stop returning text and problem() return this reason.
    reason = why;
    refused = true;
}
