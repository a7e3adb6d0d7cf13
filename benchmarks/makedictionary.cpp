// SPDX-License-Identifier: GPL-3.0-or-later
// makedictionary: writes a synthetic dictionary to measure searches against,
// or the same words as a source for orvantis-build, to measure the builder.
//
//     makedictionary PATH HEADWORDS
//     makedictionary --source PATH HEADWORDS
//
// Each headword is made of Dari-like syllables and written in Glassman, IPA
// and Persian script from the same syllables, so that its forms agree. First
// sounds are drawn from a skewed distribution, as in a real word list: some
// short prefixes match thousands of headwords, others only a handful. The
// output depends only on HEADWORDS, so benchmark runs can be compared.

#include "dictionarywriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

struct Sound
{
    const char *glassman;
    const char *ipa;
    const char *persian;
    // Short vowels are not written inside a word, but need a carrier letter at
    // its start and are often written at its end.
    const char *persianInitial;
    const char *persianFinal;
    double initialWeight;
    double weight;
};

const Sound consonants[] = {
    {"b", "b", "ب", "ب", "ب", 8, 5},   {"p", "p", "پ", "پ", "پ", 4, 3},
    {"t", "t", "ت", "ت", "ت", 5, 6},   {"d", "d", "د", "د", "د", 6, 6},
    {"k", "k", "ک", "ک", "ک", 9, 5},   {"g", "g", "گ", "گ", "گ", 4, 3},
    {"q", "q", "ق", "ق", "ق", 2, 2},   {"f", "f", "ف", "ف", "ف", 3, 2},
    {"s", "s", "س", "س", "س", 6, 5},   {"z", "z", "ز", "ز", "ز", 2, 3},
    {"sh", "ʃ", "ش", "ش", "ش", 5, 3},  {"zh", "ʒ", "ژ", "ژ", "ژ", 0.1, 0.3},
    {"ch", "tʃ", "چ", "چ", "چ", 3, 2}, {"j", "dʒ", "ج", "ج", "ج", 3, 2},
    {"kh", "x", "خ", "خ", "خ", 3, 2},  {"gh", "ɣ", "غ", "غ", "غ", 1, 1},
    {"m", "m", "م", "م", "م", 8, 5},   {"n", "n", "ن", "ن", "ن", 5, 7},
    {"l", "l", "ل", "ل", "ل", 2, 5},   {"r", "r", "ر", "ر", "ر", 3, 8},
    {"h", "h", "ه", "ه", "ه", 4, 2},   {"y", "j", "ی", "ی", "ی", 1, 2},
    {"w", "w", "و", "و", "و", 1, 1.5},
};

const Sound vowels[] = {
    {"a", "a", "", "ا", "ه", 8, 10},     {"aa", "ɑ", "ا", "آ", "ا", 4, 8},
    {"e", "e", "", "ا", "ه", 1, 5},      {"i", "ɪ", "", "ا", "ی", 2, 6},
    {"ee", "i", "ی", "ای", "ی", 0.5, 4}, {"o", "o", "", "ا", "و", 1, 3},
    {"u", "ʊ", "", "ا", "و", 1, 3},      {"oo", "u", "و", "او", "و", 0.3, 3},
};

// Pieces of English-looking words. Onsets are weighted roughly like the first
// letters of an English word list; the empty onset starts a word with a vowel.
struct Piece
{
    const char *text;
    double weight;
};

const Piece englishOnsets[] = {
    {"", 12},    {"s", 6},    {"st", 2},  {"sh", 1.5}, {"sp", 1},   {"str", 0.5}, {"c", 5},
    {"ch", 1.5}, {"cl", 1},   {"cr", 1},  {"p", 5},    {"pr", 2},   {"pl", 1},    {"b", 5},
    {"br", 1},   {"bl", 1},   {"d", 5},   {"dr", 0.5}, {"t", 4},    {"th", 2},    {"tr", 1.5},
    {"m", 5},    {"f", 4},    {"fl", 1},  {"fr", 1},   {"r", 4},    {"h", 4},     {"l", 3},
    {"g", 3},    {"gr", 1},   {"w", 3},   {"wh", 0.5}, {"n", 2},    {"k", 1},     {"v", 1},
    {"j", 1},    {"qu", 0.5}, {"y", 0.3}, {"z", 0.2},  {"x", 0.05},
};

const Piece englishVowels[] = {
    {"a", 8},  {"e", 10},   {"i", 7},  {"o", 7},  {"u", 3},
    {"ea", 2}, {"ou", 1.5}, {"oo", 1}, {"ai", 1}, {"ee", 1},
};

const Piece englishCodas[] = {
    {"", 40}, {"n", 6},  {"r", 6},    {"t", 5},    {"s", 4},    {"l", 4},
    {"d", 3}, {"ck", 1}, {"st", 1.5}, {"nd", 1.5}, {"ng", 1},   {"m", 2},
    {"p", 1}, {"ll", 1}, {"sh", 0.5}, {"ch", 0.5}, {"nt", 1.5}, {"rt", 1},
};

const char *const englishSuffixes[] = {"ing",  "er",   "ed",   "ly", "tion",
                                       "ness", "ment", "able", "y",  "s"};

template <typename T, std::size_t N, typename Weight>
std::discrete_distribution<int> weighted(const T (&items)[N], Weight weight)
{
    std::vector<double> weights;
    for (const T &item : items)
        weights.push_back(weight(item));
    return std::discrete_distribution<int>(weights.begin(), weights.end());
}

double pieceWeight(const Piece &piece)
{
    return piece.weight;
}

class WordMaker
{
public:
    struct Headword
    {
        QString glassman;
        QString ipa;
        QString persian;
    };

    WordMaker();

    Headword headword();
    QString englishWord();
    int randomInt(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }
    bool chance(double probability) { return std::bernoulli_distribution(probability)(random); }

private:
    std::mt19937 random;
    std::discrete_distribution<int> firstSound;
    std::discrete_distribution<int> consonant;
    std::discrete_distribution<int> vowel;
    std::discrete_distribution<int> syllableCount;
    std::discrete_distribution<int> englishSyllableCount;
    std::discrete_distribution<int> englishOnset;
    std::discrete_distribution<int> englishVowel;
    std::discrete_distribution<int> englishCoda;
    std::unordered_set<std::string> glassmanSeen;
    std::unordered_set<std::string> englishSeen;
};

WordMaker::WordMaker()
    : random(20240611)
    , consonant(weighted(consonants, [](const Sound &sound) { return sound.weight; }))
    , vowel(weighted(vowels, [](const Sound &sound) { return sound.weight; }))
    , syllableCount({0, 6, 45, 37, 12})
    , englishSyllableCount({0, 30, 45, 25})
    , englishOnset(weighted(englishOnsets, pieceWeight))
    , englishVowel(weighted(englishVowels, pieceWeight))
    , englishCoda(weighted(englishCodas, pieceWeight))
{
    // The first sound of a word is drawn from consonants and vowels together:
    // a word that starts with a vowel has no onset.
    std::vector<double> weights;
    for (const Sound &sound : consonants)
        weights.push_back(sound.initialWeight);
    for (const Sound &sound : vowels)
        weights.push_back(sound.initialWeight);
    firstSound = std::discrete_distribution<int>(weights.begin(), weights.end());
}

WordMaker::Headword WordMaker::headword()
{
    const int consonantCount = int(std::size(consonants));
    for (;;) {
        std::string glassman;
        std::string ipa;
        std::string persian;
        const auto append = [&](const Sound &sound, const char *persianForm) {
            glassman += sound.glassman;
            ipa += sound.ipa;
            persian += persianForm;
        };

        const int syllables = syllableCount(random);
        for (int i = 0; i < syllables; ++i) {
            const bool last = i == syllables - 1;
            const bool coda = chance(0.3);
            int nucleus;
            bool initial = false;
            if (i == 0) {
                const int first = firstSound(random);
                if (first < consonantCount) {
                    append(consonants[first], consonants[first].persian);
                    nucleus = vowel(random);
                } else {
                    nucleus = first - consonantCount;
                    initial = true;
                }
            } else {
                const Sound &onset = consonants[consonant(random)];
                append(onset, onset.persian);
                nucleus = vowel(random);
            }
            const Sound &v = vowels[nucleus];
            append(v, initial ? v.persianInitial : (last && !coda ? v.persianFinal : v.persian));
            if (coda) {
                const Sound &c = consonants[consonant(random)];
                append(c, c.persian);
            }
        }
        // Headwords are unique in their transcription, as in a real word list;
        // the script form may repeat, since it leaves short vowels out.
        if (glassmanSeen.insert(glassman).second) {
            return {QString::fromStdString(glassman), QString::fromStdString(ipa),
                    QString::fromStdString(persian)};
        }
    }
}

QString WordMaker::englishWord()
{
    for (;;) {
        std::string word;
        const int n = englishSyllableCount(random);
        for (int i = 0; i < n; ++i) {
            // A later syllable needs an onset, or vowels would run together.
            int onset = englishOnset(random);
            while (i > 0 && onset == 0)
                onset = englishOnset(random);
            word += englishOnsets[onset].text;
            word += englishVowels[englishVowel(random)].text;
            word += englishCodas[englishCoda(random)].text;
        }
        if (chance(0.3))
            word += englishSuffixes[randomInt(int(std::size(englishSuffixes)))];
        if (englishSeen.insert(word).second)
            return QString::fromStdString(word);
    }
}

QString versionNote(int headwords)
{
    return QStringLiteral("A synthetic dictionary of %1 headwords, written by makedictionary for "
                          "measuring searches.")
        .arg(headwords);
}

// One English word a headword, but a fifth share theirs with another
// headword, which leaves some English words without any.
int linkedEnglish(WordMaker &maker, int did, int headwords)
{
    return maker.chance(0.2) ? maker.randomInt(headwords) + 1 : did;
}

bool writeDatabase(const QString &path, int headwords, QString *error)
{
    DictionaryWriter writer(path);
    WordMaker maker;
    bool written =
        writer.begin() && writer.addVersion(QStringLiteral("synthetic"), versionNote(headwords));
    for (int eid = 1; written && eid <= headwords; ++eid)
        written = writer.addEnglish(eid, maker.englishWord());
    for (int did = 1; written && did <= headwords; ++did) {
        const WordMaker::Headword headword = maker.headword();
        written = writer.addHeadword(did, headword.glassman, headword.ipa, headword.persian)
                  && writer.addLink(linkedEnglish(maker, did, headwords), did);
    }
    if (written && writer.finish())
        return true;
    *error = writer.errorString();
    return false;
}

// The same words as writeDatabase, one headword a line, with the English word
// it is linked to.
bool writeSource(const QString &path, int headwords, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    WordMaker maker;
    QStringList english;
    for (int eid = 1; eid <= headwords; ++eid)
        english << maker.englishWord();
    QByteArray text = "@version\tsynthetic\t" + versionNote(headwords).toUtf8() + '\n';
    for (int did = 1; did <= headwords; ++did) {
        const WordMaker::Headword headword = maker.headword();
        const QString &word = english.at(linkedEnglish(maker, did, headwords) - 1);
        text += (headword.persian + QLatin1Char('\t') + headword.glassman + QLatin1Char('\t')
                 + headword.ipa + QLatin1Char('\t') + word + QLatin1Char('\n'))
                    .toUtf8();
        if (text.size() > (1 << 20) || did == headwords) {
            if (file.write(text) != text.size())
                break;
            text.clear();
        }
    }
    if (file.commit())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool source = !args.isEmpty() && args.first() == QLatin1String("--source");
    if (source)
        args.removeFirst();
    bool ok = false;
    const int headwords = args.size() == 2 ? args.at(1).toInt(&ok) : 0;
    if (!ok || headwords < 1) {
        err() << "usage: makedictionary [--source] PATH HEADWORDS\n"
                 "Writes a synthetic dictionary of HEADWORDS headwords to PATH, or with\n"
                 "--source the same words as a source for orvantis-build.\n";
        return 2;
    }
    const QString path = args.at(0);

    // Both are written beside PATH and renamed over it when complete, so an
    // interrupted run never leaves a file that looks complete.
    QElapsedTimer timer;
    timer.start();
    QString error;
    if (!(source ? writeSource(path, headwords, &error) : writeDatabase(path, headwords, &error))) {
        err() << "makedictionary: " << error << "; " << path << " was not written\n";
        return 1;
    }
    QTextStream(stdout) << path << ": " << headwords << " headwords in "
                        << QString::number(timer.elapsed() / 1000.0, 'f', 1) << " s\n";
    return 0;
}
