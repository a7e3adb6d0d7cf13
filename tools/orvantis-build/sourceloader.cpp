// SPDX-License-Identifier: GPL-3.0-or-later
#include "sourceloader.h"

#include "dictionarywriter.h"

namespace {

QString counted(int count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

SourceLoader::SourceLoader(DictionaryWriter &writer)
    : writer(writer)
{
}

bool SourceLoader::addHeadword(const DictionarySource::Headword &headword, int line, int *earlier)
{
    const int found = writer.headwordId(headword.persian, headword.glassman, headword.ipa);
    if (found < 0)
        return false;
    if (found > 0) {
        *earlier = lines.at(size_t(found) - 1);
        return true;
    }
    lines.push_back(line);
    const int did = int(lines.size());
    if (!writer.addHeadword(did, headword.glassman, headword.ipa, headword.persian))
        return false;
    for (const QString &english : headword.english) {
        int eid = writer.englishId(english);
        if (eid < 0)
            return false;
        if (eid == 0) {
            eid = ++englishCount;
            if (!writer.addEnglish(eid, english))
                return false;
        }
        if (!writer.addLink(eid, did))
            return false;
        ++linkCount;
    }
    return true;
}

bool SourceLoader::addVersion(const DictionarySource::Version &version)
{
    return writer.addVersion(version.label, version.note);
}

QString SourceLoader::summary() const
{
    return QStringLiteral("%1, %2, %3")
        .arg(counted(int(lines.size()), "headword", "headwords"),
             counted(englishCount, "English word", "English words"),
             counted(linkCount, "link", "links"));
}
