// SPDX-License-Identifier: GPL-3.0-or-later
// The search form makes every way Afghan writing spells a word one text, and
// orders texts as the Persian alphabet does.
#include "persiansearchform.h"

#include <QStringList>
#include <QTest>

#include <algorithm>

class SearchFormTest : public QObject
{
    Q_OBJECT

private slots:
    void sameWord_data();
    void sameWord();
    void differentWords_data();
    void differentWords();
    void alphabeticalOrder();
};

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
    QTest::newRow("space against ZWNJ")
        << QStringLiteral(u"سه\u200cشنبه") << QStringLiteral(u"سه شنبه");
    QTest::newRow("harakat") << QStringLiteral(u"کتاب") << QStringLiteral(u"کِتاب");
    QTest::newRow("tanwin") << QStringLiteral(u"فعلا") << QStringLiteral(u"فعلاً");
    QTest::newRow("tatweel") << QStringLiteral(u"کتاب") << QStringLiteral(u"کتـاب");
    QTest::newRow("direction mark") << QStringLiteral(u"کتاب") << QStringLiteral(u"\u200fکتاب");
    QTest::newRow("decomposed alef madda")
        << QStringLiteral(u"آب") << QStringLiteral(u"\u0627\u0653ب");
    QTest::newRow("decomposed hamza on yeh")
        << QStringLiteral(u"رئیس") << QStringLiteral(u"ر\u06cc\u0654یس");
    QTest::newRow("presentation form") << QStringLiteral(u"کتاب") << QStringLiteral(u"\ufedbتاب");
    QTest::newRow("hamza on alef") << QStringLiteral(u"رأی") << QStringLiteral(u"رای");
    QTest::newRow("hamza on waw") << QStringLiteral(u"مؤسسه") << QStringLiteral(u"موسسه");
    QTest::newRow("hamza on yeh") << QStringLiteral(u"رئیس") << QStringLiteral(u"رییس");
    QTest::newRow("Persian and ASCII digits") << QStringLiteral(u"۱۴۰۵") << QStringLiteral(u"1405");
    QTest::newRow("Arabic-Indic digits")
        << QStringLiteral(u"۱۴۰۵") << QStringLiteral(u"\u0661\u0664\u0660\u0665");
}

void SearchFormTest::sameWord()
{
    QFETCH(QString, written);
    QFETCH(QString, typed);
    QCOMPARE(persianSearchForm(typed), persianSearchForm(written));
    QVERIFY(!persianSearchForm(written).isEmpty());
}

void SearchFormTest::differentWords_data()
{
    QTest::addColumn<QString>("one");
    QTest::addColumn<QString>("other");

    QTest::newRow("alef madda and alef") << QStringLiteral(u"آب") << QStringLiteral(u"اب");
    QTest::newRow("hamza and none") << QStringLiteral(u"جزء") << QStringLiteral(u"جز");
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
        QStringLiteral(u"آب اسپ باغ پدر تب ثور جان چای حال خانه درد ذره روز زن "
                       u"ژاله سال شب صبح ضعیف طفل ظرف عید غم فردا قلم کتاب "
                       u"کتاب\u200cخانه کتابها گل لب مرد نان وقت هفت یک")
            .split(QLatin1Char(' '));
    QStringList words = expected;
    std::reverse(words.begin(), words.end());
    std::sort(words.begin(), words.end(), [](const QString &a, const QString &b) {
        return persianSearchForm(a).toUtf8() < persianSearchForm(b).toUtf8();
    });
    QCOMPARE(words, expected);
}

QTEST_APPLESS_MAIN(SearchFormTest)
#include "tst_searchform.moc"
