// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionarysource.h"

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

// The phonemes of Kabuli Dari as the makers' README writes them.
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

// What one "…and N more" line calls the problems it counts, each beside its
// kind, so that the compiler finds a kind without a name or out of step.
struct KindName
{
    DictionarySource::Kind kind;
    const char *name;
};

constexpr KindName kindNames[] = {
    {DictionarySource::Encoding, "bytes that are not UTF-8"},
    {DictionarySource::LongLine, "lines without an end"},
    {DictionarySource::ControlCharacter, "control characters"},
    {DictionarySource::LineBreak, "line breaks inside a field"},
    {DictionarySource::NoTab, "lines without the field separator"},
    {DictionarySource::FieldCount, "lines with the wrong number of fields"},
    {DictionarySource::EmptyField, "empty fields"},
    {DictionarySource::QuotedField, "fields in double quotes"},
    {DictionarySource::UnclosedQuote, "quoted fields not closed"},
    {DictionarySource::LatinLetter, "Latin letters in the Persian field"},
    {DictionarySource::ArabicLetter, "Arabic look-alike letters"},
    {DictionarySource::PresentationForm, "Arabic presentation forms"},
    {DictionarySource::Digit, "digits that are not Persian"},
    {DictionarySource::Harakat, "harakat or tatweel without a letter"},
    {DictionarySource::Decomposed, "letters written in two parts"},
    {DictionarySource::OtherCharacter, "characters that are no Persian letters"},
    {DictionarySource::SpaceRun, "runs of spaces in the Persian field"},
    {DictionarySource::NonJoiner, "stray zero-width non-joiners"},
    {DictionarySource::Invisible, "invisible characters"},
    {DictionarySource::GlassmanLetter, "characters not in the Glassman alphabet"},
    {DictionarySource::IpaMark, "transcription marks in the IPA field"},
    {DictionarySource::IpaLetter, "characters not in the IPA inventory"},
    {DictionarySource::Markup, "markup characters in the English field"},
    {DictionarySource::SenseDigits, "sense markers not in ASCII digits"},
    {DictionarySource::SenseMarker, "# signs that are no sense marker"},
    {DictionarySource::EmptyEquivalent, "empty English equivalents"},
    {DictionarySource::RepeatedEquivalent, "English equivalents listed twice"},
    {DictionarySource::RepeatedHeadword, "repeated headwords"},
    {DictionarySource::LostLetters, "Persian fields whose letters were lost"},
    {DictionarySource::ColumnOrder, "lines whose columns are in another order"},
    {DictionarySource::VariantHeadword,
     "headwords that differ only in what a search does not tell apart"},
    {DictionarySource::BadVersion, "bad version lines"},
    {DictionarySource::NoHeadword, "files without a headword"},
    {DictionarySource::CutOff, "dumps cut off"},
};

constexpr bool everyKindNamedInOrder()
{
    for (int i = 0; i < DictionarySource::KindCount; ++i) {
        if (kindNames[i].kind != i)
            return false;
    }
    return true;
}
static_assert(std::size(kindNames) == DictionarySource::KindCount,
              "every kind of problem has a name");
static_assert(everyKindNamedInOrder(), "the names stand in the order of the kinds");

const char dumpMark[] = ", written back as a source by orvantis-build --dump, which ends it "
                        "with the count of its headwords";
const char dumpEndMark[] = "# end of the dump: ";

// A line longer than this, or a quoted field that runs on for longer, is not
// a dictionary line, and holding it would take memory without bound.
const int longestLine = 1 << 20;

QString plural(int count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// Arabic and Urdu letters that look like Persian ones but are other
// characters, so a word typed on a Persian keyboard would not find them.
struct Lookalike
{
    ushort arabic;
    ushort persian;
    const char *language;
    const char *fix;
};

const Lookalike lookalikes[] = {
    {0x064A, 0x06CC, "Arabic", "write the Persian letter ی (U+06CC)"},
    {0x0649, 0x06CC, "Arabic", "write the Persian letter ی (U+06CC)"},
    {0x0643, 0x06A9, "Arabic", "write the Persian letter ک (U+06A9)"},
    {0x0629, 0x0647, "Arabic",
     "write the Persian letter ه (U+0647), or ت (U+062A) where it is said t"},
    {0x06C1, 0x0647, "Arabic", "write the Persian letter ه (U+0647)"},
    {0x06D5, 0x0647, "Arabic", "write the Persian letter ه (U+0647)"},
    {0x06BE, 0x0647, "Arabic", "write the Persian letter ه (U+0647)"},
    // Pashto, Urdu and Sindhi letters, which a Dari word does not hold.
    {0x06AB, 0x06AF, "Pashto", "write the Persian letter گ (U+06AF)"},
    {0x06CD, 0x06CC, "Pashto", "write the Persian letter ی (U+06CC)"},
    {0x06D0, 0x06CC, "Pashto", "write the Persian letter ی (U+06CC)"},
    {0x06D2, 0x06CC, "Urdu", "write the Persian letter ی (U+06CC)"},
    {0x06AA, 0x06A9, "Sindhi", "write the Persian letter ک (U+06A9)"},
    {0x069A, 0x0634, "Pashto",
     "write the Persian letter ش (U+0634) or س (U+0633), as "
     "the word is said in Dari"},
    {0x0681, 0x062C, "Pashto",
     "write the Persian letter ج (U+062C) or ز (U+0632), as "
     "the word is said in Dari"},
    {0x0685, 0x0686, "Pashto",
     "write the Persian letter چ (U+0686) or س (U+0633), as "
     "the word is said in Dari"},
    {0x067C, 0x062A, "Pashto", "write the Persian letter ت (U+062A)"},
    {0x0689, 0x062F, "Pashto", "write the Persian letter د (U+062F)"},
    {0x0693, 0x0631, "Pashto", "write the Persian letter ر (U+0631)"},
    {0x0696, 0x0698, "Pashto",
     "write the Persian letter ژ (U+0698) or گ (U+06AF), as "
     "the word is said in Dari"},
    {0x06BC, 0x0646, "Pashto", "write the Persian letter ن (U+0646)"},
};

const Lookalike *lookalike(QChar c)
{
    for (const Lookalike &letter : lookalikes) {
        if (c.unicode() == letter.arabic)
            return &letter;
    }
    return nullptr;
}

bool isPresentationForm(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFC);
}

// The letters a presentation form stands for, as a Persian keyboard types them.
QString presentationFix(QChar c)
{
    QString letters;
    for (const QChar letter : c.decomposition()) {
        const Lookalike *arabic = lookalike(letter);
        letters += arabic ? QChar(arabic->persian) : letter;
    }
    return letters;
}

bool isEquivalentSeparator(QChar c)
{
    return c == QLatin1Char(';') || c.unicode() == 0x061B || c.unicode() == 0xFF1B;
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
        return QStringLiteral("character %1").arg(codePoint(c));
    }
}

QString glassmanFix(QChar c)
{
    if (c.unicode() == 0x2019 || c.unicode() == 0x2018 || c.unicode() == 0x02BC
        || c.unicode() == 0x02BF || c.unicode() == 0x02BE)
        return QStringLiteral("write the straight apostrophe ' for ع and ء");
    if (c.decomposition().size() > 1 || c.unicode() == 0x2013 || c.unicode() == 0x2010)
        return QStringLiteral("write long vowels double (aa, ee, oo) and the ezafe with the plain "
                              "hyphen -, as the tables of writing-a-dictionary.md show "
                              "(in /usr/share/doc/orvantis)");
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

// What keeps the markup of a version note from being read as its maker
// meant, which the version box would show with the rest of the box in bold or
// a tag as text; an empty string when it parses. AT is set to the place.
QString markupProblem(const QString &note, int *at)
{
    static const QStringList empty = {"br", "hr", "img"};
    struct Open
    {
        QString name;
        int at;
    };
    QVector<Open> open;
    for (int i = 0; i < note.size(); ++i) {
        const QChar c = note.at(i);
        if (c == QLatin1Char('&')) {
            int end = i + 1;
            if (end < note.size() && note.at(end) == QLatin1Char('#'))
                ++end;
            while (end < note.size() && note.at(end).isLetterOrNumber()
                   && note.at(end).unicode() < 0x80)
                ++end;
            if (end == i + 1 || end >= note.size() || note.at(end) != QLatin1Char(';')) {
                *at = i;
                return QStringLiteral("a & that begins no entity such as &amp; or &lt;; write "
                                      "&amp; for the sign itself, or \"and\"");
            }
            continue;
        }
        if (c != QLatin1Char('<'))
            continue;
        const int close = note.indexOf(QLatin1Char('>'), i);
        const int nextOpen = note.indexOf(QLatin1Char('<'), i + 1);
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
            *at = i;
            return QStringLiteral("a < that no > closes; end the tag with >, or write &lt; for "
                                  "the sign itself");
        }
        QString tag = note.mid(i + 1, close - i - 1).trimmed();
        const bool closing = tag.startsWith(QLatin1Char('/'));
        const bool selfClosing = tag.endsWith(QLatin1Char('/'));
        if (closing)
            tag = tag.mid(1);
        const QString name = tag.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('/')).toLower();
        if (name.isEmpty() || !name.at(0).isLetter()) {
            *at = i;
            return QStringLiteral("\"%1\" is no tag; write &lt; for the sign <")
                .arg(note.mid(i, close - i + 1));
        }
        if (closing) {
            if (open.isEmpty() || open.last().name != name) {
                *at = i;
                return open.isEmpty()
                           ? QStringLiteral("</%1> closes no <%1>; remove it").arg(name)
                           : QStringLiteral("</%1> comes while <%2> is open; close <%2> first")
                                 .arg(name, open.last().name);
            }
            open.removeLast();
        } else if (!selfClosing && !empty.contains(name)) {
            open.append({name, i});
        }
        i = close;
    }
    if (!open.isEmpty()) {
        *at = open.last().at;
        return QStringLiteral("<%1> is not closed, so the rest of the version box would be in "
                              "it too; end it with </%1>")
            .arg(open.last().name);
    }
    return QString();
}

int leadingSpaces(QStringView text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// Single spaces between the words of an English text, straight quotes for
// curly ones: a typed ' or a double space would not find it otherwise.
QString plainEnglish(QStringView text)
{
    QString plain;
    for (const QChar c : text) {
        if (c.isSpace()) {
            if (!plain.endsWith(QLatin1Char(' ')))
                plain += QLatin1Char(' ');
        } else if (c.unicode() == 0x2018 || c.unicode() == 0x2019) {
            plain += QLatin1Char('\'');
        } else if (c.unicode() == 0x201C || c.unicode() == 0x201D) {
            plain += QLatin1Char('"');
        } else {
            plain += c;
        }
    }
    return plain.trimmed();
}

} // namespace

DictionarySource::DictionarySource(Sink *sink)
    : sink(sink)
{
}

// The letters of the Persian alphabet as a Persian keyboard types them, with
// the hamza forms that Arabic loanwords keep.
bool DictionarySource::isPersianLetter(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 0x0621 && u <= 0x063A)
        return u != 0x0629;
    if (u >= 0x0641 && u <= 0x0648)
        return u != 0x0643;
    switch (u) {
    case 0x067E:
    case 0x0686:
    case 0x0698:
    case 0x06A9:
    case 0x06AF:
    case 0x06C0:
    case 0x06CC:
        return true;
    default:
        return false;
    }
}

// Harakat, the superscript alef and tatweel: kept for display, since a search
// ignores them.
bool DictionarySource::isHaraka(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x064B && u <= 0x0652) || u == 0x0670 || u == 0x0640;
}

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

QString DictionarySource::dumpHeader(const QString &dictionaryName)
{
    return QStringLiteral("# ") + dictionaryName + QLatin1String(dumpMark);
}

QString DictionarySource::dumpEnd(qint64 headwords)
{
    return QLatin1String(dumpEndMark) + plural(int(headwords), "headword", "headwords");
}

void DictionarySource::begin(const QString &fileName, bool readCsv)
{
    sourceName = fileName;
    csv = readCsv || fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    decoder = SourceText();
    pending.clear();
    lineNumber = 1;
    lineEnds = 0;
    afterCr = false;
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
    headwordLines = 0;
    columns.clear();
    headerSize = 0;
    dumped = false;
    dumpCount = -1;
    dumpEndLine = 0;
}

void DictionarySource::feed(const QByteArray &bytes)
{
    const QString text = decoder.decode(bytes, false);
    if (!stopped && !decoder.failed())
        read(text, false);
}

bool DictionarySource::finish()
{
    QString text = decoder.decode(QByteArray(), true);
    if (decoder.failed()) {
        // Text that is not what it seems gives wrong messages on every line.
        problemList.clear();
        std::fill(std::begin(problemCounts), std::end(problemCounts), 0);
        problemTotal = 0;
        addProblem(Encoding, 0, 0, decoder.problem());
        for (const SourceText::BadLine &bad : decoder.badLines()) {
            const QString byte = QString::number(bad.byte, 16).toUpper();
            problemList << Problem{bad.line, bad.byteColumn,
                                   QStringLiteral("byte 0x%1 is not UTF-8 (byte column %2)")
                                       .arg(byte)
                                       .arg(bad.byteColumn)};
        }
        const int more = decoder.badLineCount() - decoder.badLines().size();
        if (more > 0)
            problemList << Problem{
                0, 0,
                QStringLiteral("…and %1 that %2 not UTF-8")
                    .arg(plural(more, "more line", "more lines"),
                         more == 1 ? QStringLiteral("is") : QStringLiteral("are"))};
        return false;
    }
    if (!stopped)
        read(text, true);
    if (!stopped)
        checkDumpEnd();
    // An empty dictionary would replace a full one without a word of warning.
    if (problemTotal == 0 && headwordCount == 0 && !sinkFailure)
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
            folds.emplace_back(lastShown[kind], kind);
    }
    std::sort(folds.rbegin(), folds.rend());
    for (const auto &fold : folds) {
        const int more = problemCounts[fold.second] - shownPerKind;
        problemList.insert(fold.first + 1,
                           Problem{0, 0,
                                   QStringLiteral("…and %1 more of this kind (%2)")
                                       .arg(more)
                                       .arg(QLatin1String(kindNames[fold.second].name))});
    }
    return problemList.isEmpty() && !sinkFailure;
}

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
    };
    QStringList lines;
    for (const Problem &note : noteList)
        lines << QStringLiteral("%1:%2:%3: note: %4")
                     .arg(sourceName, QString::number(note.line), QString::number(note.column),
                          note.text);
    for (int kind = 0; kind < NoteKindCount; ++kind) {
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
                     .arg(sourceName, plural(markedLines, "line carries", "lines carry"));
    return lines;
}

void DictionarySource::addNote(NoteKind kind, const Field &field, int offset, const QString &text)
{
    if (++noteCounts[kind] <= shownPerKind)
        noteList << Problem{field.line, field.column + offset, text};
}

// "son, boy" or "he/she" is most likely two equivalents, of which a search
// finds only the first; a comma inside ( ) or a longer phrase ("rice with
// lamb, carrots and raisins") is one text.
void DictionarySource::noteEnglish(const Field &field, int offset, const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('/')))
        return;
    QString outside;
    int depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            depth = std::max(0, depth - 1);
        else if (depth == 0)
            outside += c;
    }
    static const QRegularExpression joiner(QStringLiteral("\\s*[,/]\\s*"));
    const QStringList parts = outside.split(joiner);
    if (parts.size() < 2)
        return;
    for (const QString &part : parts) {
        const int words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
        if (words == 0 || words > 2)
            return;
    }
    QStringList separate;
    for (const QString &part : parts)
        separate << part.trimmed();
    addNote(JoinedEnglish, field, offset,
            QStringLiteral("\"%1\" looks like %2 English equivalents joined by %3, of which a "
                           "search finds only the first; if they are, separate them with ; (%4)")
                .arg(text)
                .arg(parts.size())
                .arg(outside.contains(QLatin1Char('/')) ? QStringLiteral("\"/\"")
                                                        : QStringLiteral("commas"))
                .arg(separate.join(QStringLiteral("; "))));
}

// Glassman in the IPA column reads as other sounds: kh as k and h, aa as two
// vowels.
void DictionarySource::noteIpa(const Field &ipa, const Field &glassman)
{
    static const char *const glassmanLetters[] = {"kh", "sh", "ch", "gh", "zh", "aa", "ee", "oo"};
    QStringList found;
    for (const char *letters : glassmanLetters) {
        if (ipa.text.contains(QLatin1String(letters)))
            found << QLatin1String(letters);
    }
    // The two write short i, short u and ی as a consonant with other letters.
    const bool same =
        ipa.text == glassman.text
        && std::any_of(glassman.text.cbegin(), glassman.text.cend(), [](QChar c) {
               return c == QLatin1Char('e') || c == QLatin1Char('o') || c == QLatin1Char('j');
           });
    if (found.isEmpty() && !same)
        return;
    addNote(GlassmanLikeIpa, ipa, 0,
            QStringLiteral("the IPA \"%1\" looks like a Glassman transcription (%2); the IPA "
                           "writes خ x, ش ʃ, چ tʃ, غ ɣ, ژ ʒ, long a ɑ, ee i, oo u, short e ɪ, "
                           "short o ʊ and ی j: check that this field is the IPA")
                .arg(ipa.text, found.isEmpty() ? QStringLiteral("the same as its Glassman field")
                                               : found.join(QStringLiteral(", "))));
}

// Adds TEXT to what is pending and reads the whole lines in it, or at the end
// of the file all of it.
void DictionarySource::read(const QString &text, bool last)
{
    // Old Mac editors end lines with a CR alone; the first line end tells.
    bool lineEnd = false;
    for (int i = 0; i < text.size() && !lineEnd; ++i) {
        if (lineEnds == 0 && afterCr)
            lineEnds = text.at(i) == QLatin1Char('\n') ? '\n' : '\r';
        afterCr = text.at(i) == QLatin1Char('\r');
        lineEnd = text.at(i) == QLatin1Char('\n') || (lineEnds == '\r' && afterCr);
        if (lineEnds == 0 && text.at(i) == QLatin1Char('\n'))
            lineEnds = '\n';
    }
    if (lineEnds == 0 && afterCr && last)
        lineEnds = '\r';
    pending += text;
    if (lineEnds == '\r')
        pending.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Nothing more is whole before another line end; and a record that runs
    // on over many lines (a quoted field) is read again only once what is
    // pending has doubled, which keeps the reading in linear time.
    if (!last && (!lineEnd || lineEnds == 0 || pending.size() < retryAt))
        return checkLength();
    const int used = csv ? readCsv(pending, last) : readTsv(pending, last);
    pending.remove(0, used);
    retryAt = 2 * pending.size();
    if (stopped || last)
        pending.clear();
    checkLength();
}

void DictionarySource::checkLength()
{
    if (stopped || pending.size() <= longestLine)
        return;
    addProblem(
        LongLine, lineNumber, 0,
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
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) {
            if (!last)
                break;
            end = text.size();
        }
        // Views until the fields: a line may be long.
        QStringRef line = text.midRef(start, end - start);
        start = end + 1;
        const int number = lineNumber++;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int indent = leadingSpaces(line);
        if (indent < line.size() && line.at(indent) == QLatin1Char('#'))
            readComment(number, line);
        if (indent == line.size() || line.at(indent) == QLatin1Char('#'))
            continue;

        Record record{number, {}};
        for (int fieldStart = 0;;) {
            int fieldEnd = line.indexOf(QLatin1Char('\t'), fieldStart);
            if (fieldEnd < 0)
                fieldEnd = line.size();
            const QStringRef raw = line.mid(fieldStart, fieldEnd - fieldStart);
            record.fields << Field{raw.trimmed().toString(), number,
                                   fieldStart + leadingSpaces(raw) + 1};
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
    int lineStart = 0;
    int pos = 0;
    const int size = text.size();
    while (pos < size && !stopped) {
        const int recordStart = pos;
        const int recordLine = lineNumber;
        int end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0) {
            if (!last)
                return recordStart;
            end = size;
        }
        const int indent = leadingSpaces(text.mid(pos, end - pos));
        if (pos + indent >= end || text.at(pos + indent) == QLatin1Char('#')) {
            pos = end + 1;
            lineStart = pos;
            ++lineNumber;
            continue;
        }

        Record record{lineNumber, {}};
        bool whole = true;
        for (;;) {
            Field field{QString(), lineNumber, pos - lineStart + 1};
            if (pos < size && text.at(pos) == QLatin1Char('"')) {
                ++field.column;
                for (++pos;;) {
                    const int quote = text.indexOf(QLatin1Char('"'), pos);
                    // Whether a quote at the end closes the field or starts
                    // a doubled one shows only in what follows.
                    if ((quote < 0 || quote + 1 == size) && !last) {
                        whole = false;
                        break;
                    }
                    if (quote < 0) {
                        addProblem(UnclosedQuote, field.line, field.column - 1,
                                   QStringLiteral("the quoted field is not closed; end it with a "
                                                  "double quote, and double any quote inside it "
                                                  "(\"\")"));
                        stopped = true;
                        return size;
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
                if (!whole)
                    break;
            }
            // Unquoted text, or what follows a closing quote, runs to the next
            // comma or line end.
            int next = pos;
            while (next < size && text.at(next) != QLatin1Char(',')
                   && text.at(next) != QLatin1Char('\n'))
                ++next;
            if (next == size && !last) {
                whole = false;
                break;
            }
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
        if (!whole) {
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
    const bool first = firstRecord;
    firstRecord = false;
    // Spreadsheets write an empty column after the last one that holds text.
    const bool version = record.fields.first().text == QLatin1String("@version");
    const int expected = version ? 3 : std::max(4, headerSize);
    while (record.fields.size() > expected && record.fields.last().text.isEmpty())
        record.fields.removeLast();
    if (first && readHeader(record))
        return;
    if (version) {
        checkVersion(record);
        return;
    }
    if (headerSize > 0 && record.fields.size() == headerSize) {
        // The columns the header names, in the order of a line.
        QVector<Field> named;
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
        if (names.count(name) != 1)
            return false;
        found << names.indexOf(name);
    }
    if (found == QVector<int>({0, 1, 2, 3}) && names.size() == 4)
        return true;
    columns = found;
    headerSize = names.size();
    QStringList others;
    for (int i = 0; i < names.size(); ++i) {
        if (!found.contains(i))
            others << record.fields.at(i).text;
    }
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
    if (line == 1 && text.endsWith(QLatin1String(dumpMark)))
        dumped = true;
    if (dumped && text.startsWith(QLatin1String(dumpEndMark))) {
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
        addProblem(CutOff, lineCount(), 0,
                   QStringLiteral("the dump was cut off: it ends here, without its last line "
                                  "\"%1\"; write it again with orvantis-build --dump "
                                  "DICTIONARY -o FILE")
                       .arg(dumpEnd(headwordLines)));
    } else if (dumpCount != headwordLines) {
        addProblem(CutOff, dumpEndLine, 0,
                   QStringLiteral("the dump's last line counts %1, but it holds %2: it was cut "
                                  "off or joined to another. Write it again with orvantis-build "
                                  "--dump DICTIONARY -o FILE; if you added or removed headwords "
                                  "yourself, delete its first line, which asks for the count")
                       .arg(plural(int(dumpCount), "headword", "headwords"))
                       .arg(headwordLines));
    }
}

void DictionarySource::checkHeadword(const Record &record, bool first)
{
    ++headwordLines;
    QVector<Field> fields = record.fields;
    if (fields.size() != 4) {
        QString line;
        for (const Field &field : fields)
            line += field.text;
        const QString separator = csv ? QStringLiteral("comma") : QStringLiteral("TAB");
        if (fields.size() < 4 && line.count(QLatin1Char(';')) >= 3) {
            addProblem(NoTab, record.line, 0,
                       QStringLiteral("the line has no %1 but semicolons, as a spreadsheet in "
                                      "many languages writes between fields; save the file as "
                                      "CSV with commas (in LibreOffice, File > Save As, Text CSV, "
                                      "Edit filter settings, Field delimiter \",\"), or as text "
                                      "with TABs")
                           .arg(separator));
        } else if (fields.size() == 1 && !csv && line.contains(QLatin1Char(','))) {
            addProblem(NoTab, record.line, 0,
                       QStringLiteral("the line has no TAB, but commas; separate the four fields "
                                      "with TAB, or, for a comma-separated file, give it a name "
                                      "ending in .csv"));
        } else if (fields.size() == 1 && !csv && line.contains(QLatin1String("  "))) {
            addProblem(NoTab, record.line, 0,
                       QStringLiteral("the line has no TAB, but runs of spaces; separate the four "
                                      "fields with one TAB each (some editors turn a TAB into "
                                      "spaces when they save)"));
        } else if (fields.size() == 1 && csv && line.contains(QLatin1Char('\t'))) {
            addProblem(NoTab, record.line, 0,
                       QStringLiteral("the line has TABs, but a file whose name ends in .csv is "
                                      "read as comma-separated; give it a name ending in .tsv"));
        } else if (headerSize > 0) {
            addProblem(FieldCount, record.line, 0,
                       QStringLiteral("expected %1 %2-separated fields, as the first line names "
                                      "the columns, found %3; %4")
                           .arg(headerSize)
                           .arg(csv ? QStringLiteral("comma") : QStringLiteral("tab"))
                           .arg(fields.size())
                           .arg(csv ? QStringLiteral("put a field that holds a comma in double "
                                                     "quotes")
                                    : QStringLiteral("separate the fields with one TAB each")));
        } else {
            addProblem(FieldCount, record.line, 0,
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
        return std::any_of(text.cbegin(), text.cend(), isPersianLetter);
    };
    if (!holdsPersian(fields.at(0).text)) {
        for (int i = 1; i < 4; ++i) {
            if (!holdsPersian(fields.at(i).text))
                continue;
            addProblem(ColumnOrder, record.line, 0,
                       QStringLiteral("the columns are in another order: the Persian script "
                                      "stands in column %1. Put them in the order Persian, "
                                      "Glassman, IPA, English, or name them in a first line, in "
                                      "the order they stand (such as Glassman, Persian, IPA, "
                                      "English)")
                           .arg(i + 1));
            return;
        }
    }

    const int before = problemTotal;
    // Decomposed letters, such as ا followed by the madda U+0653, are stored
    // as the one letter a keyboard types.
    fields[0].text = fields.at(0).text.normalized(QString::NormalizationForm_C);
    for (int i = 0; i < 4; ++i) {
        const Field &field = fields.at(i);
        if (field.text.isEmpty()) {
            addProblem(EmptyField, field, 0,
                       QStringLiteral("the %1 field is empty; every headword needs all four")
                           .arg(QLatin1String(fieldNames[i])));
        } else if (!csv && field.text.size() >= 2 && field.text.startsWith(QLatin1Char('"'))
                   && field.text.endsWith(QLatin1Char('"'))) {
            addProblem(QuotedField, field, 0,
                       QStringLiteral("the %1 field is in double quotes, which a TAB-separated "
                                      "file keeps as part of the word; remove them")
                           .arg(QLatin1String(fieldNames[i])));
        } else if (i == 0) {
            checkPersian(field, first);
        } else if (i < 3) {
            checkTranscription(field, i);
        }
    }
    QStringList texts;
    if (!fields.at(3).text.isEmpty())
        checkEnglish(fields.at(3), texts);
    if (problemTotal != before || stopped)
        return;
    noteIpa(fields.at(2), fields.at(1));

    const Headword headword{fields.at(0).text, fields.at(1).text, fields.at(2).text, texts};
    int earlier = 0;
    QString earlierSpelling;
    if (!sink->addHeadword(headword, record.line, &earlier, &earlierSpelling)) {
        sinkFailure = true;
        stopped = true;
        return;
    }
    if (earlier > 0 && earlierSpelling != headword.persian) {
        addProblem(VariantHeadword, record.line, 0,
                   QStringLiteral("the headword %1 (%2, %3) is the headword %4 of line %5, "
                                  "written with or without a ZWNJ, a space, harakat, a tatweel "
                                  "or a hamza, which the Dari search takes as one word; give its "
                                  "English equivalents on line %5, separated by ;")
                       .arg(headword.persian, headword.glassman, headword.ipa, earlierSpelling)
                       .arg(earlier));
        return;
    }
    if (earlier > 0) {
        addProblem(RepeatedHeadword, record.line, 0,
                   QStringLiteral("the headword %1 (%2, %3) is already listed on line %4; give "
                                  "its English equivalents on that line, separated by ;")
                       .arg(headword.persian, headword.glassman, headword.ipa)
                       .arg(earlier));
        return;
    }
    ++headwordCount;
}

// The Persian field holds what a Persian keyboard types and a search finds:
// Persian letters, a ZWNJ between two of them, single spaces and Persian
// digits, and the harakat a word is shown with. Each kind of fault is
// reported once a field, at its first place.
void DictionarySource::checkPersian(const Field &field, bool first)
{
    const QString &text = field.text;
    // Each character that is wrong once, and each of a kind that needs one
    // fix (a run of spaces, a stray ZWNJ) once.
    QSet<int> reported;
    const auto report = [&](Kind kind, int i, const QString &message) {
        const int key = kind == SpaceRun || kind == NonJoiner || kind == Harakat
                            ? kind << 16
                            : kind << 16 | text.at(i).unicode();
        if (reported.contains(key))
            return;
        reported.insert(key);
        addProblem(kind, field, i, message);
    };
    if (text.contains(QLatin1Char('?'))
        && !std::any_of(text.cbegin(), text.cend(), isPersianLetter)) {
        addProblem(LostLetters, field, text.indexOf(QLatin1Char('?')),
                   QStringLiteral("the Persian field is \"%1\": the letters were lost when the "
                                  "file was saved in an encoding without Persian letters (such as "
                                  "ANSI or Windows-1252). Type them again, and save the file as "
                                  "UTF-8: in Notepad, File > Save As with Encoding \"UTF-8\"; in "
                                  "Excel, Save As \"CSV UTF-8 (Comma delimited)\"; in "
                                  "LibreOffice, Character set \"Unicode (UTF-8)\"")
                       .arg(text));
        return;
    }
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar previous = i > 0 ? text.at(i - 1) : QChar();
        if (isPersianLetter(c) || (c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9))
            continue;
        if (c == QLatin1Char(' ')) {
            if (previous == QLatin1Char(' '))
                report(SpaceRun, i,
                       QStringLiteral("two spaces in a row in the Persian field; write one"));
            continue;
        }
        if (isHaraka(c)) {
            if (!isPersianLetter(previous) && !isHaraka(previous))
                report(Harakat, i,
                       QStringLiteral("%1 follows no letter in the Persian field; remove it, or "
                                      "write it after the letter it belongs to")
                           .arg(shown(c)));
            continue;
        }
        if (c == QLatin1Char('\n')) {
            report(LineBreak, i,
                   QStringLiteral("a line break inside the Persian field; put the whole field on "
                                  "one line"));
        } else if (c.category() == QChar::Other_Control) {
            report(ControlCharacter, i,
                   QStringLiteral("the Persian field holds the control character %1; remove it")
                       .arg(codePoint(c)));
        } else if (c.unicode() == 0x200C) {
            if (i + 1 < text.size() && (isPersianLetter(previous) || isHaraka(previous))
                && isPersianLetter(text.at(i + 1)))
                continue;
            report(NonJoiner, i,
                   QStringLiteral("a zero-width non-joiner (ZWNJ, U+200C) that is not between two "
                                  "Persian letters; remove it (it belongs only inside a word, as "
                                  "in سه‌شنبه)"));
        } else if (isInvisible(c)) {
            report(Invisible, i,
                   QStringLiteral("an invisible %1 in the Persian field; remove it")
                       .arg(invisibleName(c)));
        } else if (const Lookalike *arabic = lookalike(c)) {
            report(ArabicLetter, i,
                   QStringLiteral("the %1 letter %2 (%3) in the Persian field; %4")
                       .arg(QLatin1String(arabic->language))
                       .arg(c)
                       .arg(codePoint(c), QString::fromUtf8(arabic->fix)));
        } else if (isPresentationForm(c)) {
            const QString letters = presentationFix(c);
            report(PresentationForm, i,
                   QStringLiteral("the presentation form %1 in the Persian field, which no "
                                  "Persian keyboard types; write %2 %3")
                       .arg(shown(c),
                            letters.size() == 1 ? QStringLiteral("the letter")
                                                : QStringLiteral("the letters"),
                            letters));
        } else if (c.digitValue() >= 0) {
            report(Digit, i,
                   QStringLiteral("the digit %1 in the Persian field; write the Persian digit %2")
                       .arg(shown(c), shown(QChar(0x06F0 + c.digitValue()))));
        } else if (c.unicode() == 0x0654 || c.unicode() == 0x0653) {
            const bool yeh = previous.unicode() == 0x06CC;
            const bool heh = previous.unicode() == 0x0647;
            report(Decomposed, i,
                   QStringLiteral("%1 written apart from its letter; %2")
                       .arg(shown(c),
                            c.unicode() == 0x0653 ? QStringLiteral("write آ (U+0622) for ا with "
                                                                   "a madda")
                            : yeh ? QStringLiteral("write ئ (U+0626) for ی with a hamza")
                            : heh ? QStringLiteral("write ۀ (U+06C0) for ه with a hamza")
                                  : QStringLiteral("write the letter with its hamza as one "
                                                   "character, as أ ؤ ئ, or ء alone")));
        } else if (c.script() == QChar::Script_Latin && c.isLetter()) {
            report(LatinLetter, i,
                   QStringLiteral("the Latin letter %1 in the Persian field, which holds Persian "
                                  "script only%2")
                       .arg(shown(c),
                            first ? QStringLiteral("; if this line names the columns, write them "
                                                   "as Persian, Glassman, IPA, English or "
                                                   "remove the line")
                                  : QString()));
        } else {
            report(OtherCharacter, i,
                   QStringLiteral("%1 in the Persian field, which holds only Persian letters and "
                                  "digits, single spaces and the ZWNJ; remove it")
                       .arg(shown(c)));
        }
    }
}

// Checks a Glassman, IPA or English field for the characters that would keep
// its word from being found or shown as written; each character once.
void DictionarySource::checkTranscription(const Field &field, int f)
{
    const QString &text = field.text;
    const QString name = QLatin1String(fieldNames[f]);
    QSet<QChar> reported;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool known = f == 1 ? glassmanAlphabet().contains(c)
                           : f == 2
                               ? ipaInventory().contains(c)
                               : c >= QLatin1Char(' ') && c < QChar(0x7F) && c != QLatin1Char('<')
                                     && c != QLatin1Char('>') && c != QLatin1Char('&');
        if (known || reported.contains(c))
            continue;
        const int count = problemTotal;
        if (c == QLatin1Char('\n')) {
            addProblem(LineBreak, field, i,
                       QStringLiteral("a line break inside the %1 field; put the whole field "
                                      "on one line")
                           .arg(name));
        } else if (c.category() == QChar::Other_Control) {
            addProblem(ControlCharacter, field, i,
                       QStringLiteral("the %1 field holds the control character %2; remove it")
                           .arg(name, codePoint(c)));
        } else if (isInvisible(c)) {
            addProblem(Invisible, field, i,
                       QStringLiteral("an invisible %1 in the %2 field; remove it (a typed "
                                      "word never holds one, so it would not be found)")
                           .arg(invisibleName(c), name));
        } else if (f == 1 && c.isUpper()) {
            addProblem(GlassmanLetter, field, i,
                       QStringLiteral("a capital %1 in the Glassman field; write it in "
                                      "lower case: %2")
                           .arg(shown(c), text.toLower()));
        } else if (f == 1) {
            addProblem(GlassmanLetter, field, i,
                       QStringLiteral("%1 is not in the Glassman alphabet; %2")
                           .arg(shown(c), glassmanFix(c)));
        } else if (f == 2) {
            if (const char *fix = ipaMarkFix(c)) {
                addProblem(IpaMark, field, i,
                           QStringLiteral("%1 in the IPA field; %2")
                               .arg(shown(c), QString::fromUtf8(fix)));
            } else {
                addProblem(IpaLetter, field, i,
                           QStringLiteral("%1 is not in the IPA inventory; %2")
                               .arg(shown(c), ipaLetterFix(c)));
            }
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&')) {
            addProblem(Markup, field, i,
                       QStringLiteral("%1 in the English field, which the entry view would "
                                      "read as markup; %2")
                           .arg(shown(c), c == QLatin1Char('&')
                                              ? QStringLiteral("write \"and\"")
                                              : QStringLiteral("write the words out, or use ( )")));
        }
        if (problemTotal != count)
            reported.insert(c);
    }
}

// Splits the English field into its equivalents, each as it is stored: a
// sense marker ("spring#2") taken off, since each text is stored once.
void DictionarySource::checkEnglish(const Field &field, QStringList &texts)
{
    checkTranscription(field, 3);
    QSet<QString> seen;
    bool marked = false;
    const QString &english = field.text;
    for (int start = 0; start <= english.size();) {
        int end = start;
        while (end < english.size() && !isEquivalentSeparator(english.at(end)))
            ++end;
        // Views, not copies: an equivalent may be a long run of spaces.
        const QStringRef part = english.midRef(start, end - start);
        const int offset = start + leadingSpaces(part);
        start = end + 1;

        const QStringRef equivalent = part.trimmed();
        const int hash = equivalent.indexOf(QLatin1Char('#'));
        const QStringRef marker = equivalent.mid(hash < 0 ? equivalent.size() : hash);
        if (hash >= 0) {
            const QStringRef digits = marker.mid(1);
            bool number = !digits.isEmpty();
            bool ascii = true;
            for (const QChar c : digits) {
                number = number && c.isDigit();
                ascii = ascii && c >= QLatin1Char('0') && c <= QLatin1Char('9');
            }
            if (!number) {
                addProblem(SenseMarker, field, offset + hash,
                           QStringLiteral("\"%1\": a # in the English field begins a sense "
                                          "marker, # and digits at the end, as spring#2; write "
                                          "the number, or leave the # out")
                               .arg(equivalent.toString()));
            } else if (!ascii) {
                QString plain;
                for (const QChar c : digits)
                    plain += QString::number(c.digitValue());
                addProblem(SenseDigits, field, offset + hash,
                           QStringLiteral("the sense marker %1 is not in ASCII digits; write #%2")
                               .arg(marker.toString(), plain));
            }
            marked = true;
        }
        const QString text = plainEnglish(equivalent.left(hash < 0 ? equivalent.size() : hash));
        const QString key = text + marker;
        if (text.isEmpty()) {
            addProblem(EmptyEquivalent, field, offset,
                       QStringLiteral("an English equivalent is empty; remove the extra ;"));
        } else if (seen.contains(key)) {
            addProblem(RepeatedEquivalent, field, offset,
                       QStringLiteral("the English equivalent \"%1\" is listed twice; keep one")
                           .arg(equivalent.toString()));
        } else {
            seen.insert(key);
            noteEnglish(field, offset, text);
            // "spring" and "spring#2" on one line are one text, linked once.
            if (!texts.contains(text))
                texts << text;
        }
        if (end == english.size())
            break;
    }
    if (marked)
        ++markedLines;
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
    int at = 0;
    const QString markup = markupProblem(record.fields.at(2).text, &at);
    if (!markup.isEmpty()) {
        addProblem(BadVersion, record.fields.at(2), at,
                   QStringLiteral("the version note's markup: %1").arg(markup));
        return;
    }
    if (!sink->addVersion(Version{record.fields.at(1).text, record.fields.at(2).text})) {
        sinkFailure = true;
        stopped = true;
    }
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
