// SPDX-License-Identifier: GPL-3.0-or-later
// A Glassman transcription reads as the transcription rules say, and a letter
// they do not read is named with its place.
#include "glassmanreading.h"

#include <QTest>

// Each private slot that ends in _data fills a table, and QtTest runs the slot of the same name
// once per row with that row's columns.
class GlassmanReadingTest : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void unread_data();
    void unread();
};

// Each row pairs a transcription with the exact IPA expected. In "mashhoor" the sh is read as ʃ,
// the h after it stays a separate h, and oo becomes u, which gives "maʃhur".
void GlassmanReadingTest::read_data()
{
    QTest::addColumn<QString>("glassman");
    QTest::addColumn<QString>("ipa");

    QTest::newRow("long aa") << "khaana"
                             << "xɑna";
    QTest::newRow("long ee") << "sheer"
                             << "ʃir";
    QTest::newRow("long oo") << "khoob"
                             << "xub";
    QTest::newRow("short vowels") << "ketaab gol"
                                  << "kɪtɑb gʊl";
    QTest::newRow("ch and zh") << "chashma zhaala"
                               << "tʃaʃma ʒɑla";
    QTest::newRow("gh and kh") << "baagh khord"
                               << "bɑɣ xʊrd";
    QTest::newRow("a separate h after sh") << "mashhoor"
                                           << "maʃhur";
    QTest::newRow("j and y") << "jaan yak"
                             << "dʒɑn jak";
    QTest::newRow("glottal stop") << "saa'at"
                                  << "sɑʔat";
    // An ay before a consonant or at the word's end reads as a single e. Before a vowel ("hayaat")
    // or a second y ("tayyaara"), the y stays a consonant j. The same holds for ow with o and w.
    QTest::newRow("majhul ay") << "shayr"
                               << "ʃer";
    QTest::newRow("majhul ay at the end") << "balay"
                                          << "bale";
    QTest::newRow("majhul ow") << "rowz"
                               << "roz";
    QTest::newRow("ay before a vowel") << "hayaat"
                                       << "hajɑt";
    QTest::newRow("ow before a vowel") << "dowom"
                                       << "dʊwʊm";
    QTest::newRow("ay before a second y") << "tayyaara"
                                          << "tajjɑra";
    QTest::newRow("ow before a second w") << "qowwat"
                                          << "qʊwwat";
    QTest::newRow("diphthong ai") << "khair"
                                  << "xajr";
    QTest::newRow("diphthong au") << "nau daulat"
                                  << "naw dawlat";
    // The hyphen is dropped and the ezafe joins the word before it. -e becomes ɪ and -ye becomes
    // jɪ, while the space before the next word is kept.
    QTest::newRow("ezafe -e") << "baadenjaan-e roomee"
                              << "bɑdɪndʒɑnɪ rumi";
    QTest::newRow("ezafe -ye") << "khaana-ye man"
                               << "xɑnajɪ man";
    QTest::newRow("majhul ay before the ezafe") << "balay-e"
                                                << "baleɪ";
    QTest::newRow("doubled consonant") << "najjaar"
                                       << "nadʒdʒɑr";
}

// A successful reading must be valid and have no leftover unread state: position -1 and a null
// letter.
void GlassmanReadingTest::read()
{
    QFETCH(QString, glassman);
    QFETCH(QString, ipa);

    const GlassmanReading reading(glassman);
    QVERIFY(reading.isValid());
    QCOMPARE(reading.ipa(), ipa);
    QCOMPARE(reading.unreadPosition(), -1);
    QVERIFY(reading.unreadLetter().isNull());
}

// The position is a zero-based index into the whole string, counting spaces and hyphens. In
// "khaana xar" the x sits at index 7, after the six letters and the space; in "khaana-haa" the
// hyphen sits at index 6.
void GlassmanReadingTest::unread_data()
{
    QTest::addColumn<QString>("glassman");
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<int>("position");

    // "vitamin" also holds an i at index 1, which the "pir" row shows is unread. Only the v at
    // index 0 is expected, so the earliest unread letter is the one named.
    QTest::newRow("a letter outside the rules") << "vitamin" << QChar('v') << 0;
    QTest::newRow("i outside ai") << "pir" << QChar('i') << 1;
    QTest::newRow("u outside au") << "pur" << QChar('u') << 1;
    QTest::newRow("c outside ch") << "cat" << QChar('c') << 0;
    QTest::newRow("in the second word") << "khaana xar" << QChar('x') << 7;
    QTest::newRow("a hyphen that is no ezafe") << "khaana-haa" << QChar('-') << 6;
    // Capitals are not folded to lower case, so the K itself is unread.
    QTest::newRow("a capital") << "Khaana" << QChar('K') << 0;
}

// A failed reading gives an empty IPA, not a partial one.
void GlassmanReadingTest::unread()
{
    QFETCH(QString, glassman);
    QFETCH(QChar, letter);
    QFETCH(int, position);

    const GlassmanReading reading(glassman);
    QVERIFY(!reading.isValid());
    QCOMPARE(reading.unreadLetter(), letter);
    QCOMPARE(reading.unreadPosition(), position);
    QVERIFY(reading.ipa().isEmpty());
}

QTEST_APPLESS_MAIN(GlassmanReadingTest)
#include "tst_glassmanreading.moc"
