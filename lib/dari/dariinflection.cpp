// SPDX-License-Identifier: GPL-3.0-or-later
#include "dariinflection.h"

#include "dariletters.h"

#include <QFile>
#include <QHash>
#include <QVector>

#include <algorithm>

namespace {

// A proposed dictionary form and how far the analysis had to go to reach
// it: each ending taken off, each reading less likely than the plain one,
// adds to the cost.
struct Form
{
    QString text;
    int cost;
};

// What each step of the analysis costs.
const int endingCost = 2;      // a noun's ending taken off
const int rareEndingCost = 2;  // more for ام, اش and ای after a consonant
const int bareVerbCost = 1;    // a past stem or participle without prefix or ending
const int bareStemCost = 4;    // a present stem without prefix or ending
const int regularStemCost = 3; // a present stem that the table does not list
const int subjunctiveCost = 1; // ب, which also begins many words
const int preverbCost = 2;     // بر, در, باز and the others
const int droppedWordCost = 2; // each word before a compound verb left out
const int verbAloneCost = 3;   // the verb of a phrase without its compound
const int apartCost = 2;       // words of a phrase read as one

class Forms
{
public:
    void add(const QString &text, int cost)
    {
        const auto found = index.constFind(text);
        if (found == index.constEnd()) {
            index.insert(text, forms.size());
            forms.append({text, cost});
        } else if (cost < forms[*found].cost) {
            forms[*found].cost = cost;
        }
    }
    // Likeliest first; of two as likely, the one found first.
    QStringList texts(const QString &except, int limit) const
    {
        QVector<Form> sorted = forms;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Form &a, const Form &b) { return a.cost < b.cost; });
        QStringList texts;
        for (const Form &form : sorted) {
            if (texts.size() == limit)
                break;
            if (form.text != except)
                texts << form.text;
        }
        return texts;
    }
    const QVector<Form> &all() const { return forms; }

private:
    QVector<Form> forms;
    QHash<QString, int> index;
};

// The endings are written as the analysis sees words: without a ZWNJ, so
// that کتاب‌ها and کتابها are one word, and with ا for آ.
const QStringList raEnding = {QStringLiteral(u"را")};
const QStringList copulaEndings = {
    QStringLiteral(u"است"), QStringLiteral(u"ست"), QStringLiteral(u"ایم"), QStringLiteral(u"اید"),
    QStringLiteral(u"اند"), QStringLiteral(u"ام"), QStringLiteral(u"ای"),  QStringLiteral(u"یم"),
    QStringLiteral(u"ید"),  QStringLiteral(u"ند")};
// The personal endings of nouns in their three forms (after a consonant,
// after ه, after a vowel, with the glide ی), and the ezafe and indefinite ی.
const QStringList possessiveEndings = {
    QStringLiteral(u"یشان"), QStringLiteral(u"یتان"), QStringLiteral(u"یمان"),
    QStringLiteral(u"شان"),  QStringLiteral(u"تان"),  QStringLiteral(u"مان"),
    QStringLiteral(u"یش"),   QStringLiteral(u"یت"),   QStringLiteral(u"یم"),
    QStringLiteral(u"اش"),   QStringLiteral(u"ات"),   QStringLiteral(u"ام"),
    QStringLiteral(u"یی"),   QStringLiteral(u"ای"),   QStringLiteral(u"ش"),
    QStringLiteral(u"ت"),    QStringLiteral(u"م"),    QStringLiteral(u"ی")};
const QStringList pluralEndings = {
    QStringLiteral(u"جات"), QStringLiteral(u"یان"), QStringLiteral(u"گان"), QStringLiteral(u"ها"),
    QStringLiteral(u"ان"),  QStringLiteral(u"ات"),  QStringLiteral(u"ین")};
const QStringList degreeEndings = {QStringLiteral(u"ترین"), QStringLiteral(u"تر")};
const QVector<const QStringList *> nounLayers = {&raEnding, &copulaEndings, &possessiveEndings,
                                                 &pluralEndings, &degreeEndings};

// Endings that begin with the glide ی, which stands only after a vowel
// (پایش, دانشجویان), and those that begin with ا, which stand after ه, ی or
// a vowel (خانه‌ام) and seldom after a consonant.
const QStringList glideEndings = {QStringLiteral(u"یشان"), QStringLiteral(u"یتان"),
                                  QStringLiteral(u"یمان"), QStringLiteral(u"یش"),
                                  QStringLiteral(u"یت"),   QStringLiteral(u"یم"),
                                  QStringLiteral(u"یی"),   QStringLiteral(u"یان")};

const QStringList presentEndings = {
    QStringLiteral(u"یم"), QStringLiteral(u"ید"), QStringLiteral(u"ین"), QStringLiteral(u"ند"),
    QStringLiteral(u"م"),  QStringLiteral(u"ی"),  QStringLiteral(u"د"),  QString()};
const QStringList pastEndings = {QStringLiteral(u"یم"),
                                 QStringLiteral(u"ید"),
                                 QStringLiteral(u"ین"),
                                 QStringLiteral(u"ند"),
                                 QStringLiteral(u"م"),
                                 QStringLiteral(u"ی"),
                                 QString()};
const QStringList perfectEndings = {
    QStringLiteral(u"ایم"), QStringLiteral(u"اید"), QStringLiteral(u"اند"), QStringLiteral(u"است"),
    QStringLiteral(u"ام"),  QStringLiteral(u"ای"),  QStringLiteral(u"ست"),  QString()};
// The regular infinitives of a present stem: خر خریدن, فرست فرستادن, خور
// خوردن, کش کشتن.
const QStringList regularInfinitives = {QStringLiteral(u"یدن"), QStringLiteral(u"ادن"),
                                        QStringLiteral(u"دن"), QStringLiteral(u"تن")};
const QStringList verbPrefixes = {QStringLiteral(u"نمی"), QStringLiteral(u"می"),
                                  QStringLiteral(u"ن"), QStringLiteral(u"ب"), QString()};
const QStringList preverbs = {QStringLiteral(u"فرو"),
                              QStringLiteral(u"فرا"),
                              QStringLiteral(u"باز"),
                              QStringLiteral(u"بر"),
                              QStringLiteral(u"در"),
                              QStringLiteral(u"وا"),
                              QString()};
const QStringList prepositions = {QStringLiteral(u"به"),   QStringLiteral(u"از"),
                                  QStringLiteral(u"در"),   QStringLiteral(u"با"),
                                  QStringLiteral(u"برای"), QStringLiteral(u"تا")};

const QChar alef(0x0627);
const QChar waw(0x0648);
const QChar heh(0x0647);
const QChar yeh(0x06CC);

bool endsInVowel(const QString &word)
{
    return word.endsWith(alef) || word.endsWith(waw);
}

bool isPastStem(const QString &stem)
{
    return stem.size() >= 2 && (stem.endsWith(QChar(0x062F)) || stem.endsWith(QChar(0x062A)));
}

// Text in the letters the analysis works on: each letter as the search takes
// it, what the search leaves out dropped, and words parted by one space,
// where pasted text has spaces or punctuation.
QString folded(const QString &text)
{
    QString composed;
    for (const QChar c : text) {
        if (DariLetters::isPresentationForm(c))
            composed += QString(c).normalized(QString::NormalizationForm_KC);
        else
            composed += c;
    }
    QString words;
    bool apart = false;
    for (const QChar c : composed.normalized(QString::NormalizationForm_C)) {
        if (c.isSpace() || DariLetters::kind(c) == DariLetters::Punctuation) {
            apart = !words.isEmpty();
            continue;
        }
        if (DariLetters::isLeftOut(c))
            continue;
        if (apart)
            words += QLatin1Char(' ');
        apart = false;
        words += DariLetters::searchedAs(c);
    }
    return words;
}

// presentstems.tsv, read once, in the letters of the analysis.
QHash<QString, QStringList> readPresentStems()
{
    QHash<QString, QStringList> infinitives;
    QFile file(QStringLiteral(":/dari/presentstems.tsv"));
    file.open(QIODevice::ReadOnly);
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('#')) || fields.size() < 2)
            continue;
        infinitives[folded(fields.at(0))] << folded(fields.at(1));
    }
    return infinitives;
}

} // namespace

// The resource lives in a static library, whose registration the linker
// would otherwise drop; Q_INIT_RESOURCE may not stand in a namespace.
static const QHash<QString, QStringList> &presentStems()
{
    static const QHash<QString, QStringList> stems = [] {
        Q_INIT_RESOURCE(dari);
        return readPresentStems();
    }();
    return stems;
}

namespace {

// A noun or adjective without the endings of `layers` from `layer` on, each
// layer giving at most one, in the order they stand in a word.
void addNounBases(const QString &word, int layer, int cost, Forms *forms)
{
    for (int l = layer; l < nounLayers.size(); ++l) {
        for (const QString &ending : *nounLayers.at(l)) {
            if (!word.endsWith(ending) || word.size() - ending.size() < 2)
                continue;
            const QString base = word.chopped(ending.size());
            const bool suffixed =
                nounLayers.at(l) == &possessiveEndings || nounLayers.at(l) == &pluralEndings;
            if (suffixed && glideEndings.contains(ending) && !endsInVowel(base))
                continue;
            int more = endingCost;
            if (nounLayers.at(l) != &pluralEndings && ending.startsWith(alef) && ending.size() == 2
                && !endsInVowel(base) && !base.endsWith(heh) && !base.endsWith(yeh))
                more += rareEndingCost;
            QStringList bases = {base};
            if (ending == QStringLiteral(u"گان"))
                bases = QStringList{base + heh};
            // The Arabic plural ات takes the place of a final ت or ه:
            // ولایات ولایت, کلمات کلمه.
            if (ending == QStringLiteral(u"ات"))
                bases << base + QChar(0x062A) << base + heh;
            for (const QString &b : bases) {
                forms->add(b, cost + more);
                addNounBases(b, l + 1, cost + more, forms);
            }
        }
    }
}

void addNounForms(const QString &word, int cost, Forms *forms)
{
    addNounBases(word, 0, cost, forms);
    // به joined to the noun it governs: بخانه.
    if (word.startsWith(QChar(0x0628)) && word.size() > 3) {
        forms->add(word.mid(1), cost + endingCost);
        addNounBases(word.mid(1), 0, cost + endingCost, forms);
    }
}

// The infinitives of a present stem, from the table and by the regular rule.
void addPresentStem(const QString &stem, const QString &preverb, int cost, Forms *forms)
{
    QStringList stems = {stem};
    // The glide after a stem that ends in a vowel: گوید, آید.
    if (stem.size() >= 2 && stem.endsWith(yeh) && endsInVowel(stem.chopped(1)))
        stems << stem.chopped(1);
    for (const QString &s : stems) {
        for (const QString &infinitive : presentStems().value(s))
            forms->add(preverb + infinitive, cost);
        if (s.size() < 2)
            continue;
        for (const QString &ending : regularInfinitives)
            forms->add(preverb + s + ending, cost + regularStemCost);
    }
}

// A verb form after its preverb, if any: the prefixes می, نمی, ن and, before
// the present stem, ب; then the present stem with its endings, the past stem
// with its endings, or the past participle with the copula. A form without
// prefix or ending is less likely a verb.
void addVerbCore(const QString &word, const QString &preverb, int cost, Forms *forms)
{
    for (const QString &prefix : verbPrefixes) {
        if (!word.startsWith(prefix) || word.size() == prefix.size())
            continue;
        const bool marked = !prefix.isEmpty();
        const bool subjunctive = prefix == QStringLiteral(u"ب");
        const QString rest = word.mid(prefix.size());
        QStringList rests;
        // آ after ب or ن is written یا: بیا, نیامد, بیاورید.
        if (marked && rest.startsWith(QStringLiteral(u"یا")))
            rests << alef + rest.mid(2);
        rests << rest;
        for (const QString &r : rests) {
            for (const QString &ending : presentEndings) {
                if (r.endsWith(ending) && r.size() > ending.size())
                    addPresentStem(r.chopped(ending.size()), preverb,
                                   cost + (subjunctive ? subjunctiveCost : 0)
                                       + (ending.isEmpty() && !marked ? bareStemCost : 0),
                                   forms);
            }
            if (subjunctive)
                continue;
            for (const QString &ending : pastEndings) {
                const QString stem = r.chopped(ending.size());
                if (r.endsWith(ending) && isPastStem(stem))
                    forms->add(preverb + stem + QChar(0x0646),
                               cost + (ending.isEmpty() && !marked ? bareVerbCost : 0));
            }
            for (const QString &ending : perfectEndings) {
                if (!r.endsWith(ending) || !r.chopped(ending.size()).endsWith(heh))
                    continue;
                const QString stem = r.chopped(ending.size() + 1);
                if (isPastStem(stem))
                    forms->add(preverb + stem + QChar(0x0646),
                               cost + (ending.isEmpty() && !marked ? bareVerbCost : 0));
            }
        }
    }
}

void addVerbForms(const QString &word, int cost, Forms *forms)
{
    for (const QString &preverb : preverbs) {
        if (word.startsWith(preverb) && word.size() - preverb.size() >= 2)
            addVerbCore(word.mid(preverb.size()), preverb,
                        cost + (preverb.isEmpty() ? 0 : preverbCost), forms);
    }
}

// A personal ending as the object of a verb: دیدمش, گفتمت.
const QStringList objectEndings = {QStringLiteral(u"شان"), QStringLiteral(u"تان"),
                                   QStringLiteral(u"مان"), QStringLiteral(u"ش"),
                                   QStringLiteral(u"ت"),   QStringLiteral(u"م")};

Forms wordForms(const QString &word)
{
    Forms forms;
    addNounForms(word, 0, &forms);
    addVerbForms(word, 0, &forms);
    for (const QString &ending : objectEndings) {
        if (word.endsWith(ending) && word.size() - ending.size() >= 3)
            addVerbForms(word.chopped(ending.size()), endingCost, &forms);
    }
    return forms;
}

bool isFormOf(const QString &word, const QStringList &infinitives)
{
    const Forms forms = wordForms(word);
    for (const Form &form : forms.all()) {
        if (form.cost <= bareVerbCost && infinitives.contains(form.text))
            return true;
    }
    return false;
}

// بود, باشد, شد, است: what follows a participle in the perfect, the
// pluperfect, the perfect subjunctive and the passive.
bool isAuxiliary(const QString &word)
{
    static const QStringList infinitives = {folded(QStringLiteral(u"بودن")),
                                            folded(QStringLiteral(u"شدن"))};
    return word == QStringLiteral(u"است") || isFormOf(word, infinitives);
}

// خواهم, نخواهد: the future's auxiliary before the past stem.
bool isFutureAuxiliary(const QString &word)
{
    const QString rest = word.startsWith(QChar(0x0646)) ? word.mid(1) : word;
    if (!rest.startsWith(QStringLiteral(u"خواه")))
        return false;
    return pastEndings.contains(rest.mid(4)) || rest.mid(4) == QStringLiteral(u"د");
}

// دارم, داشتم: the continuous's auxiliary before a form with می.
bool isContinuousAuxiliary(const QString &word)
{
    static const QStringList infinitive = {folded(QStringLiteral(u"داشتن"))};
    return isFormOf(word, infinitive);
}

// Words that belong to the word before them: را, the plural ها and the
// copula written apart.
bool isClitic(const QString &word)
{
    return word == QStringLiteral(u"را") || word.startsWith(QStringLiteral(u"ها"))
           || word == QStringLiteral(u"است") || word == QStringLiteral(u"ای")
           || word == QStringLiteral(u"ی");
}

// The verb of a phrase and the words before it, which with its infinitive
// may make a compound verb.
struct Reading
{
    QStringList head;
    QString verb;
    int cost;
};

void addPhraseForms(const QStringList &words, Forms *forms)
{
    const int n = words.size();
    QVector<Reading> readings = {{words.mid(0, n - 1), words.last(), 0}};
    // A participle and its auxiliaries: رفته بود, ساخته شده است.
    for (int i = n - 2; i >= 0 && isAuxiliary(words.at(i + 1)); --i) {
        if (words.at(i).endsWith(heh))
            readings.append({words.mid(0, i), words.at(i), 0});
    }
    // The future: (کار) خواهم کرد.
    for (int k = 0; k + 1 < n; ++k) {
        if (isFutureAuxiliary(words.at(k)))
            readings.append({words.mid(0, k), words.at(k + 1), 0});
    }
    // The continuous: دارم می‌روم, (کار) داشتم می‌کردم.
    for (int r = readings.size() - 1; r >= 0; --r) {
        const Reading reading = readings.at(r);
        if (!reading.head.isEmpty() && reading.verb.startsWith(QStringLiteral(u"می"))
            && isContinuousAuxiliary(reading.head.last()))
            readings.append({reading.head.mid(0, reading.head.size() - 1), reading.verb, 0});
    }
    for (const Reading &reading : readings) {
        const Forms verbForms = wordForms(reading.verb);
        for (const Form &form : verbForms.all()) {
            const int cost = form.cost + reading.cost;
            // The compound from its last words, the fewer dropped the likelier.
            for (int j = 0; j < reading.head.size() && j < 3; ++j) {
                const QStringList head = reading.head.mid(j);
                const bool preposition = prepositions.contains(head.first()) && head.size() > 1;
                forms->add(head.join(QLatin1Char(' ')) + QLatin1Char(' ') + form.text,
                           cost + droppedWordCost * (j + (preposition ? 1 : 0)));
            }
            forms->add(form.text, cost + (reading.head.isEmpty() ? 0 : verbAloneCost));
        }
    }
}

} // namespace

QStringList DariInflection::dictionaryForms(const QString &text, int limit)
{
    const QString words = folded(text);
    QStringList tokens;
    for (const QString &word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // می written apart from its verb, and را or ها apart from their noun.
        if (!tokens.isEmpty()
            && (tokens.last() == QStringLiteral(u"می") || tokens.last() == QStringLiteral(u"نمی")
                || isClitic(word)))
            tokens.last() += word;
        else
            tokens << word;
    }
    if (tokens.isEmpty())
        return QStringList();

    Forms forms;
    const Forms joined = wordForms(tokens.join(QString()));
    if (tokens.size() == 1) {
        for (const Form &form : joined.all())
            forms.add(form.text, form.cost);
    } else {
        addPhraseForms(tokens, &forms);
        // Words of one headword written apart: سه شنبه‌ها.
        for (const Form &form : joined.all())
            forms.add(form.text, form.cost + apartCost);
        // A preposition before the word it governs: در مکتب.
        if (prepositions.contains(tokens.first()))
            forms.add(tokens.mid(1).join(QLatin1Char(' ')), droppedWordCost);
    }
    return forms.texts(words, limit);
}
