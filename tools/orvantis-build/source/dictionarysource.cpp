// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionarysource.h"

#include "sourcetext.h"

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

// The phonemes of Kabuli Dari as schema/README.md writes them.
const char *const ipaConsonants[] = {"b", "p", "t", "s", "dʒ", "tʃ", "h", "x", "d", "z", "r", "ʒ",
                                     "ʃ", "ʔ", "ɣ", "f", "q",  "k",  "g", "l", "m", "n", "w", "j"};
const char *const ipaVowels[] = {"ɑ", "i", "u", "e", "o", "a", "ɪ", "ʊ"};

QString codePoint(QChar c)
{
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

QString shown(QChar c)
{
    return QStringLiteral("'%1' (%2)").arg(c).arg(codePoint(c));
}

QString ipaListing()
{
    QStringList consonants;
    for (const char *phoneme : ipaConsonants)
        consonants << QString::fromUtf8(phoneme);
    QStringList vowels;
    for (const char *phoneme : ipaVowels)
        vowels << QString::fromUtf8(phoneme);
    return consonants.join(QLatin1Char(' ')) + QStringLiteral(", the vowels ")
           + vowels.join(QLatin1Char(' ')) + QStringLiteral(" and space");
}

// Arabic letters that look like Persian ones but are other characters, so a
// word typed on a Persian keyboard would not find them.
struct ArabicLookalike
{
    ushort arabic;
    const char *fix;
};

const ArabicLookalike arabicLookalikes[] = {
    {0x064A, "write the Persian letter ی (U+06CC)"},
    {0x0649, "write the Persian letter ی (U+06CC)"},
    {0x0643, "write the Persian letter ک (U+06A9)"},
    {0x0629, "write the Persian letter ه (U+0647), or ت (U+062A) where it is said t"},
};

const char *arabicLetterFix(QChar c)
{
    for (const ArabicLookalike &letter : arabicLookalikes) {
        if (c.unicode() == letter.arabic)
            return letter.fix;
    }
    return nullptr;
}

bool isInvisible(QChar c)
{
    return c.category() == QChar::Other_Format || c.unicode() == 0x00A0 || c.unicode() == 0x2007
           || c.unicode() == 0x202F;
}

QString invisibleName(QChar c)
{
    switch (c.unicode()) {
    case 0x200C:
        return QStringLiteral("zero-width non-joiner (ZWNJ, U+200C)");
    case 0x200D:
        return QStringLiteral("zero-width joiner (ZWJ, U+200D)");
    case 0x200E:
        return QStringLiteral("left-to-right mark (LRM, U+200E)");
    case 0x200F:
        return QStringLiteral("right-to-left mark (RLM, U+200F)");
    case 0xFEFF:
        return QStringLiteral("byte order mark (BOM, U+FEFF)");
    case 0x00A0:
        return QStringLiteral("no-break space (NBSP, U+00A0)");
    default:
        return QStringLiteral("invisible character %1").arg(codePoint(c));
    }
}

bool isPersianLetter(QChar c, bool orMark)
{
    return c.script() == QChar::Script_Arabic && (c.isLetter() || (orMark && c.isMark()));
}

QString glassmanFix(QChar c)
{
    if (c.unicode() == 0x2019 || c.unicode() == 0x2018 || c.unicode() == 0x02BC
        || c.unicode() == 0x02BF || c.unicode() == 0x02BE)
        return QStringLiteral("write the straight apostrophe ' for ع and ء");
    if (c.decomposition().size() > 1 || c.unicode() == 0x2013 || c.unicode() == 0x2010)
        return QStringLiteral("write long vowels double (aa, ee, oo) and the ezafe with the plain "
                              "hyphen -, as the README's tables show");
    return QStringLiteral("the alphabet is a to z, the apostrophe ', space and the ezafe hyphen -");
}

// Marks that a transcription copied from a book carries and the README leaves
// out; 0 when the character is none of them.
const char *ipaMarkFix(QChar c)
{
    switch (c.unicode()) {
    case '/':
        return "leave out the slashes: write xɑna, not /xɑna/";
    case '[':
    case ']':
        return "leave out the brackets: write xɑna, not [xɑna]";
    case ':':
    case 0x02D0:
    case 0x02D1:
        return "length is not marked: write the vowel once (ɑ i u e o are the long ones)";
    case 0x02C8:
    case 0x02CC:
        return "stress is not marked: leave the mark out";
    case 0x0361:
    case 0x035C:
        return "write affricates without a tie bar: dʒ, tʃ";
    case '\'':
    case 0x2019:
        return "write ʔ for the glottal stop";
    default:
        return nullptr;
    }
}

QString ipaLetterFix(QChar c)
{
    switch (c.unicode()) {
    case 0x0261:
        return QStringLiteral("write the plain letter g");
    case 0x03C7:
        return QStringLiteral("write x for خ");
    case 0x02A7:
        return QStringLiteral("write the two letters tʃ");
    case 0x02A4:
        return QStringLiteral("write the two letters dʒ");
    case 'y':
        return QStringLiteral("write j for ی as a consonant");
    default:
        break;
    }
    if (c.isUpper())
        return QStringLiteral("write it in lower case");
    return QStringLiteral("the inventory is ") + ipaListing();
}

// Where "#N" starts in an equivalent such as "spring #2", or -1. One scan
// from the end: a run of spaces before the marker costs linear time.
int senseMarkerStart(const QString &equivalent, bool *asciiDigits)
{
    const int hash = equivalent.lastIndexOf(QLatin1Char('#'));
    if (hash < 0 || hash == equivalent.size() - 1)
        return -1;
    *asciiDigits = true;
    for (int i = hash + 1; i < equivalent.size(); ++i) {
        const QChar c = equivalent.at(i);
        if (!c.isDigit())
            return -1;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            *asciiDigits = false;
    }
    return hash;
}

bool isHeader(const QStringList &names)
{
    static const QStringList header = {"persian", "glassman", "ipa", "english"};
    return names == header;
}

int leadingSpaces(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

} // namespace

const QString &DictionarySource::glassmanAlphabet()
{
    static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz' -");
    return alphabet;
}

const QString &DictionarySource::ipaInventory()
{
    static const QString inventory = [] {
        QString characters = QStringLiteral(" ");
        for (const char *phoneme : ipaConsonants)
            characters += QString::fromUtf8(phoneme);
        for (const char *phoneme : ipaVowels)
            characters += QString::fromUtf8(phoneme);
        return characters;
    }();
    return inventory;
}

bool DictionarySource::parse(const QByteArray &data, const QString &fileName)
{
    sourceName = fileName;
    csv = fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    firstRecord = true;
    problemList.clear();
    std::fill(std::begin(problemCounts), std::end(problemCounts), 0);
    problemTotal = 0;
    headwordList.clear();
    englishList.clear();
    versionList.clear();
    englishIndex.clear();
    headwordLines.clear();

    SourceText source;
    if (!source.decode(data)) {
        addProblem(Encoding, 0, 0, source.problem());
        for (const SourceText::BadLine &bad : source.badLines()) {
            const QString byte = QString::number(bad.byte, 16).toUpper();
            problemList << Problem{bad.line, bad.byteColumn,
                                   QStringLiteral("byte 0x%1 is not UTF-8 (byte column %2)")
                                       .arg(byte)
                                       .arg(bad.byteColumn)};
        }
        const int more = source.badLineCount() - source.badLines().size();
        if (more > 0)
            problemList << Problem{0, 0, QStringLiteral("…and %1 more lines like this").arg(more)};
        return false;
    }
    if (csv)
        readCsv(source.text());
    else
        readTsv(source.text());
    // An empty dictionary would replace a full one without a word of warning.
    if (problemTotal == 0 && headwordList.isEmpty())
        addProblem(NoHeadword, 0, 0,
                   QStringLiteral("the file holds no headword; write one a line, Persian, "
                                  "Glassman, IPA and English separated by %1")
                       .arg(csv ? QStringLiteral("commas") : QStringLiteral("TAB")));

    // One line for the messages that were counted and not shown, after the
    // last one shown of their kind; the later positions first, so that the
    // earlier ones stay where they are.
    std::vector<std::pair<int, int>> folds;
    for (int kind = 0; kind < KindCount; ++kind) {
        if (problemCounts[kind] > shownPerKind)
            folds.emplace_back(lastShown[kind], problemCounts[kind] - shownPerKind);
    }
    std::sort(folds.rbegin(), folds.rend());
    for (const auto &fold : folds) {
        problemList.insert(
            fold.first + 1,
            Problem{0, 0, QStringLiteral("…and %1 more lines like this").arg(fold.second)});
    }
    return problemList.isEmpty();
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

int DictionarySource::linkCount() const
{
    int count = 0;
    for (const Headword &headword : headwordList)
        count += headword.english.size();
    return count;
}

void DictionarySource::readTsv(const QString &text)
{
    int lineNumber = 0;
    for (int start = 0; start < text.size();) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QString line = text.mid(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int indent = leadingSpaces(line);
        if (indent == line.size() || line.at(indent) == QLatin1Char('#'))
            continue;

        Record record{lineNumber, {}};
        for (int fieldStart = 0;;) {
            int fieldEnd = line.indexOf(QLatin1Char('\t'), fieldStart);
            if (fieldEnd < 0)
                fieldEnd = line.size();
            const QString raw = line.mid(fieldStart, fieldEnd - fieldStart);
            record.fields << Field{raw.trimmed(), lineNumber, fieldStart + leadingSpaces(raw) + 1};
            if (fieldEnd == line.size())
                break;
            fieldStart = fieldEnd + 1;
        }
        check(record);
    }
}

// RFC 4180: fields separated by commas, a field in double quotes may hold
// commas, line breaks and doubled quotes.
void DictionarySource::readCsv(const QString &text)
{
    int lineNumber = 1;
    int lineStart = 0;
    int pos = 0;
    const int size = text.size();
    while (pos < size) {
        int end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0)
            end = size;
        const int indent = leadingSpaces(text.mid(pos, end - pos));
        if (pos + indent >= end || text.at(pos + indent) == QLatin1Char('#')) {
            pos = end + 1;
            lineStart = pos;
            ++lineNumber;
            continue;
        }

        Record record{lineNumber, {}};
        for (;;) {
            Field field{QString(), lineNumber, pos - lineStart + 1};
            if (pos < size && text.at(pos) == QLatin1Char('"')) {
                ++field.column;
                for (++pos;;) {
                    const int quote = text.indexOf(QLatin1Char('"'), pos);
                    if (quote < 0) {
                        addProblem(UnclosedQuote, field.line, field.column - 1,
                                   QStringLiteral("the quoted field is not closed; end it with a "
                                                  "double quote, and double any quote inside it "
                                                  "(\"\")"));
                        return;
                    }
                    QString chunk = text.mid(pos, quote - pos);
                    for (int i = pos; i < quote; ++i) {
                        if (text.at(i) == QLatin1Char('\n')) {
                            ++lineNumber;
                            lineStart = i + 1;
                        }
                    }
                    field.text += chunk.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                    pos = quote + 1;
                    if (pos < size && text.at(pos) == QLatin1Char('"')) {
                        field.text += QLatin1Char('"');
                        ++pos;
                        continue;
                    }
                    break;
                }
            }
            // Unquoted text, or what follows a closing quote, runs to the next
            // comma or line end.
            int next = pos;
            while (next < size && text.at(next) != QLatin1Char(',')
                   && text.at(next) != QLatin1Char('\n'))
                ++next;
            QString rest = text.mid(pos, next - pos);
            if (rest.endsWith(QLatin1Char('\r')))
                rest.chop(1);
            if (field.text.isEmpty()) {
                field.column += leadingSpaces(rest);
                field.text = rest.trimmed();
            } else {
                field.text = (field.text + rest).trimmed();
            }
            record.fields << field;
            pos = next;
            if (pos < size && text.at(pos) == QLatin1Char(',')) {
                ++pos;
                continue;
            }
            if (pos < size) {
                ++pos;
                ++lineNumber;
                lineStart = pos;
            }
            break;
        }
        check(record);
    }
}

void DictionarySource::check(const Record &record)
{
    const bool first = firstRecord;
    firstRecord = false;
    if (first && record.fields.size() == 4) {
        QStringList names;
        for (const Field &field : record.fields)
            names << field.text.toLower();
        if (isHeader(names))
            return;
    }
    if (record.fields.first().text == QLatin1String("@version"))
        checkVersion(record);
    else
        checkHeadword(record);
}

void DictionarySource::checkHeadword(const Record &record)
{
    const QVector<Field> &fields = record.fields;
    if (fields.size() != 4) {
        const QString &text = fields.first().text;
        if (fields.size() == 1 && !csv && text.contains(QLatin1Char(','))) {
            addProblem(NoTab, record.line, 0,
                       QStringLiteral("the line has no TAB, but commas; separate the four fields "
                                      "with TAB, or, for a comma-separated file, give it a name "
                                      "ending in .csv"));
        } else if (fields.size() == 1 && !csv && text.contains(QLatin1String("  "))) {
            addProblem(NoTab, record.line, 0,
                       QStringLiteral("the line has no TAB, but runs of spaces; separate the four "
                                      "fields with one TAB each (some editors turn a TAB into "
                                      "spaces when they save)"));
        } else if (fields.size() == 1 && csv && text.contains(QLatin1Char('\t'))) {
            addProblem(NoTab, record.line, 0,
                       QStringLiteral("the line has TABs, but a file whose name ends in .csv is "
                                      "read as comma-separated; give it a name ending in .tsv"));
        } else {
            addProblem(FieldCount, record.line, 0,
                       QStringLiteral("expected 4 %1-separated fields (Persian, Glassman, IPA, "
                                      "English), found %2; %3")
                           .arg(csv ? QStringLiteral("comma") : QStringLiteral("tab"))
                           .arg(fields.size())
                           .arg(csv ? QStringLiteral("put a field that holds a comma in double "
                                                     "quotes")
                                    : QStringLiteral("separate the fields with one TAB each")));
        }
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (fields.at(i).text.isEmpty()) {
            addProblem(EmptyField, fields.at(i), 0,
                       QStringLiteral("the %1 field is empty; every headword needs all four")
                           .arg(QLatin1String(fieldNames[i])));
            return;
        }
    }
    if (!csv) {
        for (int i = 0; i < 4; ++i) {
            const QString &text = fields.at(i).text;
            if (text.size() >= 2 && text.startsWith(QLatin1Char('"'))
                && text.endsWith(QLatin1Char('"'))) {
                addProblem(QuotedField, fields.at(i), 0,
                           QStringLiteral("the %1 field is in double quotes, which a TAB-separated "
                                          "file keeps as part of the word; remove them")
                               .arg(QLatin1String(fieldNames[i])));
                return;
            }
        }
    }
    if (!checkCharacters(fields))
        return;

    QStringList keys;
    QStringList texts;
    if (!checkEnglish(fields.at(3), keys, texts))
        return;

    Headword headword{fields.at(0).text, fields.at(1).text, fields.at(2).text, {}};
    const QString headwordKey =
        headword.persian + QLatin1Char('\t') + headword.glassman + QLatin1Char('\t') + headword.ipa;
    const auto earlier = headwordLines.constFind(headwordKey);
    if (earlier != headwordLines.constEnd()) {
        addProblem(RepeatedHeadword, record.line, 0,
                   QStringLiteral("the headword %1 (%2, %3) is already listed on line %4; give "
                                  "its English equivalents on that line, separated by ;")
                       .arg(headword.persian, headword.glassman, headword.ipa)
                       .arg(earlier.value()));
        return;
    }

    for (int i = 0; i < keys.size(); ++i) {
        auto it = englishIndex.constFind(keys.at(i));
        if (it == englishIndex.constEnd()) {
            it = englishIndex.insert(keys.at(i), englishList.size());
            englishList << texts.at(i);
        }
        headword.english << it.value();
    }
    headwordLines.insert(headwordKey, record.line);
    headwordList << headword;
}

// Checks each field for the characters that would keep its word from being
// found or shown as written, and reports the first in each field.
bool DictionarySource::checkCharacters(const QVector<Field> &fields)
{
    const int before = problemTotal;
    for (int f = 0; f < fields.size(); ++f) {
        const Field &field = fields.at(f);
        const QString &text = field.text;
        const QString name = QLatin1String(fieldNames[f]);
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('\n')) {
                addProblem(LineBreak, field, i,
                           QStringLiteral("a line break inside the %1 field; put the whole field "
                                          "on one line")
                               .arg(name));
                break;
            }
            if (c.category() == QChar::Other_Control) {
                addProblem(ControlCharacter, field, i,
                           QStringLiteral("the %1 field holds the control character %2; remove it")
                               .arg(name, codePoint(c)));
                break;
            }
            if (f == 0) {
                if (const char *fix = arabicLetterFix(c)) {
                    addProblem(ArabicLetter, field, i,
                               QStringLiteral("the Arabic letter %1 (%2) in the Persian field; %3")
                                   .arg(c)
                                   .arg(codePoint(c), QString::fromUtf8(fix)));
                    break;
                }
                if (c.unicode() == 0x200C) {
                    if (i > 0 && i + 1 < text.size() && isPersianLetter(text.at(i - 1), true)
                        && isPersianLetter(text.at(i + 1), false))
                        continue;
                    addProblem(NonJoiner, field, i,
                               QStringLiteral("a zero-width non-joiner (ZWNJ, U+200C) that is not "
                                              "between two Persian letters; remove it (it belongs "
                                              "only inside a word, as in سه‌شنبه)"));
                    break;
                }
                // A joiner may shape a letter on purpose; the other invisible
                // characters only keep a typed word from matching.
                if (c.unicode() != 0x200D && isInvisible(c)) {
                    addProblem(Invisible, field, i,
                               QStringLiteral("an invisible %1 in the Persian field; remove it")
                                   .arg(invisibleName(c)));
                    break;
                }
                continue;
            }
            if (isInvisible(c)) {
                addProblem(Invisible, field, i,
                           QStringLiteral("an invisible %1 in the %2 field; remove it (a typed "
                                          "word never holds one, so it would not be found)")
                               .arg(invisibleName(c), name));
                break;
            }
            if (f == 1 && !glassmanAlphabet().contains(c)) {
                if (c.isUpper()) {
                    addProblem(GlassmanLetter, field, i,
                               QStringLiteral("a capital %1 in the Glassman field; write it in "
                                              "lower case: %2")
                                   .arg(shown(c), text.toLower()));
                } else {
                    addProblem(GlassmanLetter, field, i,
                               QStringLiteral("%1 is not in the Glassman alphabet; %2")
                                   .arg(shown(c), glassmanFix(c)));
                }
                break;
            }
            if (f == 2 && !ipaInventory().contains(c)) {
                if (const char *fix = ipaMarkFix(c)) {
                    addProblem(IpaMark, field, i,
                               QStringLiteral("%1 in the IPA field; %2")
                                   .arg(shown(c), QString::fromUtf8(fix)));
                } else {
                    addProblem(IpaLetter, field, i,
                               QStringLiteral("%1 is not in the IPA inventory of the README; %2")
                                   .arg(shown(c), ipaLetterFix(c)));
                }
                break;
            }
            if (f == 3
                && (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&'))) {
                addProblem(
                    Markup, field, i,
                    QStringLiteral("%1 in the English field, which the entry view would "
                                   "read as markup; %2")
                        .arg(shown(c), c == QLatin1Char('&')
                                           ? QStringLiteral("write \"and\"")
                                           : QStringLiteral("write the words out, or use ( )")));
                break;
            }
        }
    }
    return problemTotal == before;
}

// Splits the English field into its equivalents: the text of each and its key,
// which keeps a sense marker ("spring#2") apart from the plain word.
bool DictionarySource::checkEnglish(const Field &field, QStringList &keys, QStringList &texts)
{
    QSet<QString> seen;
    const QString &english = field.text;
    for (int start = 0; start <= english.size();) {
        int end = english.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            end = english.size();
        const QString part = english.mid(start, end - start);
        const int offset = start + leadingSpaces(part);
        start = end + 1;

        const QString equivalent = part.trimmed();
        bool asciiDigits = true;
        const int marker = senseMarkerStart(equivalent, &asciiDigits);
        if (marker >= 0 && !asciiDigits) {
            QString digits;
            for (int i = marker + 1; i < equivalent.size(); ++i)
                digits += QString::number(equivalent.at(i).digitValue());
            addProblem(SenseDigits, field, offset + marker,
                       QStringLiteral("the sense marker %1 is not in ASCII digits; write #%2")
                           .arg(equivalent.mid(marker), digits));
            return false;
        }
        const QString text = marker < 0 ? equivalent : equivalent.left(marker).trimmed();
        if (text.isEmpty()) {
            addProblem(EmptyEquivalent, field, offset,
                       QStringLiteral("an English equivalent is empty; remove the extra ;"));
            return false;
        }
        // "spring #2" and "spring#2" name the same sense.
        const QString key = marker < 0 ? text : text + equivalent.mid(marker);
        if (seen.contains(key)) {
            addProblem(
                RepeatedEquivalent, field, offset,
                QStringLiteral("the English equivalent \"%1\" is listed twice; keep one").arg(key));
            return false;
        }
        seen.insert(key);
        keys << key;
        texts << text;
        if (end == english.size())
            break;
    }
    return true;
}

void DictionarySource::checkVersion(const Record &record)
{
    if (record.fields.size() != 3) {
        addProblem(BadVersion, record.line, 0,
                   QStringLiteral("expected @version, a label and a note separated by %1, found "
                                  "%2 fields; write the three on one line")
                       .arg(csv ? QStringLiteral("commas") : QStringLiteral("tabs"))
                       .arg(record.fields.size()));
        return;
    }
    if (record.fields.at(1).text.isEmpty() || record.fields.at(2).text.isEmpty()) {
        addProblem(BadVersion, record.line, 0,
                   QStringLiteral("the version label or note is empty; write both"));
        return;
    }
    versionList << Version{record.fields.at(1).text, record.fields.at(2).text};
}

void DictionarySource::addProblem(Kind kind, int line, int column, const QString &text)
{
    ++problemTotal;
    if (++problemCounts[kind] > shownPerKind)
        return;
    lastShown[kind] = problemList.size();
    problemList << Problem{line, column, text};
}

// A field of a CSV file may span lines, so the column of a character inside it
// counts from the last line break before it.
void DictionarySource::addProblem(Kind kind, const Field &field, int offset, const QString &text)
{
    const int lineBreak = offset > 0 ? field.text.lastIndexOf(QLatin1Char('\n'), offset - 1) : -1;
    if (lineBreak < 0)
        addProblem(kind, field.line, field.column + offset, text);
    else
        addProblem(kind, field.line + field.text.left(offset).count(QLatin1Char('\n')),
                   offset - lineBreak, text);
}
