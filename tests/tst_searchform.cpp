// SPDX-License-Identifier: GPL-3.0-or-later
// The search form makes every way Afghan writing spells a word one text, and
// orders texts as the Persian alphabet does.
#include "dariletters.h"
#include "persiansearchform.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <algorithm>

// Each slot pair follows QtTest's data-driven pattern: the _data slot adds named rows, and the
// slot of the same name runs once per row, reading the columns with QFETCH.
class SearchFormTest : public QObject
{
    Q_OBJECT

private slots:
    void sameWord_data();
    void sameWord();
    void differentWords_data();
    void differentWords();
    void alphabeticalOrder();
    void everyCharacter_data();
    void everyCharacter();
    void everyListedCharacterHasARow();
    void headwordLetters_data();
    void headwordLetters();
};

namespace {

// What the search makes of a character: the letter it is taken as, nothing
// (left out), or the character itself, kept.
const QString leftOut;

// One row of the table below: a single UTF-16 code unit and the text the search form should make
// of it when it stands alone between letters.
struct Character
{
    // A char16_t holds one UTF-16 unit, so each entry is one character from the Basic Multilingual
    // Plane, turned into a one-character QString in everyCharacter_data().
    char16_t code;
    // Empty (leftOut) when the character should vanish from the form; may be longer than one
    // character, as with 0xFEFC, which expects two letters.
    QString becomes;
};

// Every character that letters.tsv names, and both ends of each range.
const Character characters[] = {
    // The alphabet, in order.
    {0x0621, QStringLiteral(u"ء")},
    {0x0622, QStringLiteral(u"ا")},
    {0x0627, QStringLiteral(u"ا")},
    {0x0628, QStringLiteral(u"ب")},
    {0x067E, QStringLiteral(u"پ")},
    {0x062A, QStringLiteral(u"ت")},
    {0x062B, QStringLiteral(u"ث")},
    {0x062C, QStringLiteral(u"ج")},
    {0x0681, QStringLiteral(u"ځ")},
    {0x0686, QStringLiteral(u"چ")},
    {0x0685, QStringLiteral(u"څ")},
    {0x062D, QStringLiteral(u"ح")},
    {0x062E, QStringLiteral(u"خ")},
    {0x062F, QStringLiteral(u"د")},
    {0x0630, QStringLiteral(u"ذ")},
    {0x0631, QStringLiteral(u"ر")},
    {0x0632, QStringLiteral(u"ز")},
    {0x0698, QStringLiteral(u"ژ")},
    {0x0633, QStringLiteral(u"س")},
    {0x0634, QStringLiteral(u"ش")},
    {0x0635, QStringLiteral(u"ص")},
    {0x0636, QStringLiteral(u"ض")},
    {0x0637, QStringLiteral(u"ط")},
    {0x0638, QStringLiteral(u"ظ")},
    {0x0639, QStringLiteral(u"ع")},
    {0x063A, QStringLiteral(u"غ")},
    {0x0641, QStringLiteral(u"ف")},
    {0x0642, QStringLiteral(u"ق")},
    {0x06A9, QStringLiteral(u"ک")},
    {0x06AF, QStringLiteral(u"گ")},
    {0x0644, QStringLiteral(u"ل")},
    {0x0645, QStringLiteral(u"م")},
    {0x0646, QStringLiteral(u"ن")},
    {0x0648, QStringLiteral(u"و")},
    {0x0647, QStringLiteral(u"ه")},
    {0x06CC, QStringLiteral(u"ی")},
    // Forms a Persian keyboard types.
    {0x0623, QStringLiteral(u"ا")},
    {0x0625, QStringLiteral(u"ا")},
    {0x0624, QStringLiteral(u"و")},
    {0x0626, QStringLiteral(u"ی")},
    {0x06C0, QStringLiteral(u"ه")},
    // Look-alikes.
    {0x0643, QStringLiteral(u"ک")},
    {0x064A, QStringLiteral(u"ی")},
    {0x0649, QStringLiteral(u"ی")},
    {0x06D0, QStringLiteral(u"ی")},
    {0x06CD, QStringLiteral(u"ی")},
    {0x0629, QStringLiteral(u"ه")},
    {0x06C1, QStringLiteral(u"ه")},
    {0x06BE, QStringLiteral(u"ه")},
    {0x06D5, QStringLiteral(u"ه")},
    // Marks and signs.
    {0x064B, leftOut},
    {0x0652, leftOut},
    {0x0670, leftOut},
    {0x0640, leftOut},
    {0x0653, leftOut},
    {0x065F, leftOut},
    {0x06D6, leftOut},
    {0x06ED, leftOut},
    // Invisible characters.
    {0x200C, leftOut},
    {0x200D, leftOut},
    {0x200E, leftOut},
    {0x200F, leftOut},
    {0x061C, leftOut},
    {0x200B, leftOut},
    {0x2060, leftOut},
    {0xFEFF, leftOut},
    {0x202A, leftOut},
    {0x202E, leftOut},
    {0x2066, leftOut},
    {0x2069, leftOut},
    // Punctuation.
    {0x00AB, leftOut},
    {0x00BB, leftOut},
    {0x060C, leftOut},
    {u',', leftOut},
    {0x061B, leftOut},
    {u';', leftOut},
    {0x061F, leftOut},
    {u'?', leftOut},
    {u'.', leftOut},
    {0x06D4, leftOut},
    {u'!', leftOut},
    {u':', leftOut},
    {u'"', leftOut},
    {u'\'', leftOut},
    {0x201C, leftOut},
    {0x201D, leftOut},
    {0x2018, leftOut},
    {0x2019, leftOut},
    {u'(', leftOut},
    {u')', leftOut},
    // Digits, searched as their value.
    {0x06F0, QStringLiteral("0")},
    {0x06F9, QStringLiteral("9")},
    // Presentation forms: the first of each range, which stands for a
    // letter that Dari does not write, and the last.
    {0xFB50, QStringLiteral(u"\u0671")},
    {0xFDFF, QStringLiteral(u"\uFDFF")},
    {0xFE70, leftOut},
    {0xFEFC, QStringLiteral(u"لا")},
};

} // namespace

// Each row pairs a spelling as written with a variant a user might type; both must give the same
// non-empty form.
void SearchFormTest::sameWord_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("typed");

    QTest::newRow("Arabic kaf") << QStringLiteral(u"کتاب") << QStringLiteral(u"كتاب");
    QTest::newRow("Arabic yeh") << QStringLiteral(u"ماهی") << QStringLiteral(u"ماهي");
    QTest::newRow("alef maksura") << QStringLiteral(u"ماهی") << QStringLiteral(u"ماهى");
    QTest::newRow("teh marbuta") << QStringLiteral(u"علاقه") << QStringLiteral(u"علاقة");
    QTest::newRow("ZWNJ against joined")
        << QStringLiteral(u"کتابخانه") << QStringLiteral(u"کتاب\u200cخانه");
    // A space and a ZWNJ between the parts of a compound are treated alike, just as a ZWNJ and a
    // joined compound are in the row above.
    QTest::newRow("space against ZWNJ")
        << QStringLiteral(u"سه\u200cشنبه") << QStringLiteral(u"سه شنبه");
    QTest::newRow("harakat") << QStringLiteral(u"کتاب") << QStringLiteral(u"کِتاب");
    QTest::newRow("tanwin") << QStringLiteral(u"فعلا") << QStringLiteral(u"فعلاً");
    QTest::newRow("tatweel") << QStringLiteral(u"کتاب") << QStringLiteral(u"کتـاب");
    QTest::newRow("direction mark") << QStringLiteral(u"کتاب") << QStringLiteral(u"\u200fکتاب");
    // A base letter followed by a combining mark must match the precomposed letter, so decomposed
    // input folds the same way.
    QTest::newRow("decomposed alef madda")
        << QStringLiteral(u"آب") << QStringLiteral(u"\u0627\u0653ب");
    QTest::newRow("decomposed hamza on yeh")
        << QStringLiteral(u"رئیس") << QStringLiteral(u"ر\u06cc\u0654یس");
    // The presentation-form character placed before تاب must fold to the same form as the ordinary
    // ک in کتاب.
    QTest::newRow("presentation form") << QStringLiteral(u"کتاب") << QStringLiteral(u"\ufedbتاب");
    // Hamza carried on alef, waw or yeh folds to the bare carrier, unlike a standalone hamza,
    // which differentialWords keeps apart.
    QTest::newRow("hamza on alef") << QStringLiteral(u"رأی") << QStringLiteral(u"رای");
    QTest::newRow("hamza on waw") << QStringLiteral(u"مؤسسه") << QStringLiteral(u"موسسه");
    QTest::newRow("hamza on yeh") << QStringLiteral(u"رئیس") << QStringLiteral(u"رییس");
    // Persian, ASCII and Arabic-Indic digits all reach one form, so a number matches whichever
    // digits were typed.
    QTest::newRow("Persian and ASCII digits") << QStringLiteral(u"۱۴۰۵") << QStringLiteral(u"1405");
    QTest::newRow("ا typed for آ") << QStringLiteral(u"آب") << QStringLiteral(u"اب");
    QTest::newRow("guillemets and a comma")
        << QStringLiteral(u"کتاب") << QStringLiteral(u"«کتاب»،");
    QTest::newRow("parentheses and a question mark")
        << QStringLiteral(u"کتاب") << QStringLiteral(u"(کتاب؟)");
    QTest::newRow("Arabic-Indic digits")
        << QStringLiteral(u"۱۴۰۵") << QStringLiteral(u"\u0661\u0664\u0660\u0665");
}

void SearchFormTest::sameWord()
{
    QFETCH(QString, written);
    QFETCH(QString, typed);
    QCOMPARE(persianSearchForm(typed), persianSearchForm(written));
    // Without this check, two inputs that both folded to nothing would compare equal and pass.
    QVERIFY(!persianSearchForm(written).isEmpty());
}

void SearchFormTest::differentWords_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");

    // A standalone hamza must survive, so folding may not simply drop every hamza.
    QTest::newRow("hamza and none") << QStringLiteral(u"جزء") << QStringLiteral(u"جز");
    // Teh marbuta folds to heh, yet heh and teh must still differ.
    QTest::newRow("heh and teh") << QStringLiteral(u"رحمه") << QStringLiteral(u"رحمت");
    QTest::newRow("kaf and gaf") << QStringLiteral(u"کرم") << QStringLiteral(u"گرم");
}

void SearchFormTest::differentWords()
{
    QFETCH(QString, one);
    QFETCH(QString, other);
    QVERIFY(persianSearchForm(one) != persianSearchForm(other));
}

// SQLite compares text as UTF-8 bytes, so that is the order to check: a word
// for each letter, and a compound between the longer words that begin with
// its first part, whether it is written with a ZWNJ or joined.
void SearchFormTest::alphabeticalOrder()
{
    const QStringList expected =
        QStringLiteral(u"آب اسپ باغ پدر تب ثور جان ځای چای څار حال خانه درد ذره روز زن "
                       u"ژاله سال شب صبح ضعیف طفل ظرف عید غم فردا قلم کتاب "
                       u"کتاب\u200cخانه کتابها گل لب مرد نان وقت هفت یک")
            .split(QLatin1Char(' '));
    // Reversing first means the sort must move every word to reach the expected order; an input
    // already in order would pass even with a comparator that did nothing.
    QStringList words = expected;
    std::reverse(words.begin(), words.end());
    std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
        // Raw code points would misorder the alphabet: پ is D9 BE in UTF-8 and ت is D8 AA, so ت
        // would come first. The test passes only if the forms put پ before ت.
        return persianSearchForm(a).toUtf8() < persianSearchForm(b).toUtf8();
    });
    QCOMPARE(words, expected);
}

void SearchFormTest::everyCharacter_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("becomes");
    // Row names come from the code, for example "U+0621", so a failure points at the character.
    for (const Character &c : characters)
        QTest::addRow("U+%04X", unsigned(c.code)) << QString(QChar(c.code)) << c.becomes;
    // What the file does not name is kept as it is.
    QTest::newRow("a Latin letter") << QStringLiteral("a") << QStringLiteral("a");
    // Characters outside the table, such as ASCII digits, are expected to pass through unchanged.
    QTest::newRow("an ASCII digit") << QStringLiteral("5") << QStringLiteral("5");
    QTest::newRow("a hyphen") << QStringLiteral("-") << QStringLiteral("-");
}

// Each character between two letters, so that a form from a decomposition
// or a presentation form shows too; the letters' own forms are held against
// the alphabet's order in alphabeticalOrder().
void SearchFormTest::everyCharacter()
{
    QFETCH(QString, character);
    QFETCH(QString, becomes);
    // The same letter on both sides, so joining and decomposition show up in context rather than
    // on a lone character.
    const QString around = QStringLiteral(u"ب");
    // The expected side is built from the forms of each piece, so the check holds whatever letters
    // the form maps to, and only asserts that the character behaves like its becomes text.
    QCOMPARE(persianSearchForm(around + character + around),
             persianSearchForm(around) + persianSearchForm(becomes) + persianSearchForm(around));
    // The size check applies only when the expected text starts with an alphabet letter (rank not
    // negative). For 0xFEFC, becomes is "لا", so the lone form must be two units long.
    if (!becomes.isEmpty() && DariLetters::alphabeticalRank(becomes.at(0)) >= 0)
        QCOMPARE(persianSearchForm(character).size(), becomes.size());
}

// Ties the table to letters.tsv: every code or range end the file lists must appear in characters,
// so a new row in the file needs a test entry.
void SearchFormTest::everyListedCharacterHasARow()
{
    QFile file(QStringLiteral(LETTERS_PATH));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QSet<char16_t> rows;
    for (const Character &c : characters)
        rows.insert(c.code);
    QStringList missing;
    // Blank lines and lines starting with # are skipped; every other line is read by its first
    // tab-separated field.
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // A field with ".." names a range, and both of its ends are checked separately.
        for (const QString &end :
             line.section(QLatin1Char('\t'), 0, 0).split(QStringLiteral(".."))) {
            // The first two characters of each end are dropped before the rest is read as hex. A
            // failed parse, or a value too large for 16 bits, gives 0, which no entry holds, so it
            // is reported as missing.
            if (!rows.contains(char16_t(end.mid(2).toUShort(nullptr, 16))))
                missing << end;
        }
    }
    // The failure message joins the unmatched ends with spaces, as they were written in the file.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

// What orvantis-build's check of the Persian field asks of the letters.
void SearchFormTest::headwordLetters_data()
{
    // For each character: whether it counts as a headword letter, whether it is a mark, and the
    // letter to write instead (empty when there is none).
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("letter");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<QString>("write");

    QTest::newRow("a letter") << QStringLiteral(u"ک") << true << false << QString();
    QTest::newRow("the Pashto dze") << QStringLiteral(u"ځ") << true << false << QString();
    QTest::newRow("alef with madda") << QStringLiteral(u"آ") << true << false << QString();
    QTest::newRow("hamza on ye") << QStringLiteral(u"ئ") << true << false << QString();
    QTest::newRow("Arabic kaf") << QStringLiteral(u"ك") << false << false << QStringLiteral(u"ک");
    QTest::newRow("Pashto ye") << QStringLiteral(u"ې") << false << false << QStringLiteral(u"ی");
    QTest::newRow("teh marbuta") << QStringLiteral(u"ة") << false << false << QStringLiteral(u"ه");
    // Kasra and tatweel count as marks, but a separate hamza above is neither a letter nor a mark.
    QTest::newRow("kasra") << QStringLiteral(u"\u0650") << false << true << QString();
    QTest::newRow("tatweel") << QStringLiteral(u"\u0640") << false << true << QString();
    QTest::newRow("hamza above apart") << QStringLiteral(u"\u0654") << false << false << QString();
    QTest::newRow("ZWNJ") << QStringLiteral(u"\u200c") << false << false << QString();
    QTest::newRow("Arabic comma") << QStringLiteral(u"،") << false << false << QString();
    // A Persian digit is neither a letter nor a mark and has no replacement letter.
    QTest::newRow("Persian digit") << QStringLiteral(u"۵") << false << false << QString();
}

void SearchFormTest::headwordLetters()
{
    QFETCH(QString, character);
    QFETCH(bool, letter);
    QFETCH(bool, mark);
    QFETCH(QString, write);
    // Every row holds a single character, so only its first unit is tested.
    const QChar c = character.at(0);
    QCOMPARE(DariLetters::isLetter(c), letter);
    QCOMPARE(DariLetters::isMark(c), mark);
    // An empty write column stands for a null QChar, the value expected when there is no
    // replacement letter.
    QCOMPARE(DariLetters::letterFor(c), write.isEmpty() ? QChar() : write.at(0));
}

// The macro builds main() without an application object, because these tests only call functions
// and read a file.
QTEST_APPLESS_MAIN(SearchFormTest)
#include "tst_searchform.moc"
