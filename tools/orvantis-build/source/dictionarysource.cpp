#include "dictionarysource.h"

#include <QTextCodec>

namespace {

// "spring#2" is the text "spring" kept as an English row of its own, for a
// second sense that must not share the first one's links.
QString withoutSenseMarker(const QString &key)
{
    const int hash = key.lastIndexOf(QLatin1Char('#'));
    if (hash < 0 || hash == key.size() - 1)
        return key;
    for (int i = hash + 1; i < key.size(); ++i) {
        if (key.at(i) < QLatin1Char('0') || key.at(i) > QLatin1Char('9'))
            return key;
    }
    return key.left(hash).trimmed();
}

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('\t') && c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

bool DictionarySource::parse(const QByteArray &data, const QString &fileName)
{
    sourceName = fileName;
    errorList.clear();
    headwordList.clear();
    englishList.clear();
    versionList.clear();
    englishIndex.clear();
    headwordKeys.clear();

    QTextCodec *utf8 = QTextCodec::codecForMib(106);
    const QList<QByteArray> lines = data.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        QByteArray bytes = lines.at(i);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        if (lineNumber == 1 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);

        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        const QString line = utf8->toUnicode(bytes.constData(), bytes.size(), &state);
        if (state.invalidChars > 0 || state.remainingChars > 0) {
            addError(lineNumber, QStringLiteral("the text is not valid UTF-8"));
            continue;
        }
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        if (hasControlCharacter(line)) {
            addError(lineNumber, QStringLiteral("the line holds a control character"));
            continue;
        }

        QStringList fields = line.split(QLatin1Char('\t'));
        for (QString &field : fields)
            field = field.trimmed();
        if (fields.first() == QLatin1String("@version"))
            parseVersion(fields, lineNumber);
        else
            parseHeadword(fields, lineNumber);
    }
    return errorList.isEmpty();
}

int DictionarySource::linkCount() const
{
    int count = 0;
    for (const Headword &headword : headwordList)
        count += headword.english.size();
    return count;
}

void DictionarySource::parseHeadword(const QStringList &fields, int lineNumber)
{
    if (fields.size() != 4) {
        addError(lineNumber, QStringLiteral("expected 4 tab-separated fields (Persian, Glassman, "
                                            "IPA, English), found %1")
                                 .arg(fields.size()));
        return;
    }
    static const char *const names[] = {"Persian", "Glassman", "IPA", "English"};
    for (int i = 0; i < 4; ++i) {
        if (fields.at(i).isEmpty()) {
            addError(lineNumber, QStringLiteral("the %1 field is empty").arg(names[i]));
            return;
        }
    }

    Headword headword{fields.at(0), fields.at(1), fields.at(2), {}};
    const QString headwordKey = fields.mid(0, 3).join(QLatin1Char('\t'));
    if (headwordKeys.contains(headwordKey)) {
        addError(lineNumber, QStringLiteral("the headword %1 (%2, %3) is already listed")
                                 .arg(headword.persian, headword.glassman, headword.ipa));
        return;
    }

    QStringList keys;
    QStringList texts;
    QSet<QString> seen;
    for (const QString &part : fields.at(3).split(QLatin1Char(';'))) {
        const QString equivalent = part.trimmed();
        const QString text = withoutSenseMarker(equivalent);
        if (text.isEmpty()) {
            addError(lineNumber, QStringLiteral("an English equivalent is empty"));
            return;
        }
        // "spring #2" and "spring#2" name the same sense.
        const QString key = text.size() == equivalent.size()
                                ? text
                                : text + equivalent.mid(equivalent.lastIndexOf(QLatin1Char('#')));
        if (seen.contains(key)) {
            addError(lineNumber,
                     QStringLiteral("the English equivalent \"%1\" is listed twice").arg(key));
            return;
        }
        seen.insert(key);
        keys << key;
        texts << text;
    }

    for (int i = 0; i < keys.size(); ++i) {
        auto it = englishIndex.constFind(keys.at(i));
        if (it == englishIndex.constEnd()) {
            it = englishIndex.insert(keys.at(i), englishList.size());
            englishList << texts.at(i);
        }
        headword.english << it.value();
    }
    headwordKeys.insert(headwordKey);
    headwordList << headword;
}

void DictionarySource::parseVersion(const QStringList &fields, int lineNumber)
{
    if (fields.size() != 3) {
        addError(lineNumber, QStringLiteral("expected @version, a label and a note separated by "
                                            "tabs, found %1 fields")
                                 .arg(fields.size()));
        return;
    }
    if (fields.at(1).isEmpty() || fields.at(2).isEmpty()) {
        addError(lineNumber, QStringLiteral("the version label or note is empty"));
        return;
    }
    versionList << Version{fields.at(1), fields.at(2)};
}

void DictionarySource::addError(int lineNumber, const QString &message)
{
    errorList << QStringLiteral("%1:%2: %3").arg(sourceName, QString::number(lineNumber), message);
}
