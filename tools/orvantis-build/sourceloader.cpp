// SPDX-License-Identifier: GPL-3.0-or-later
#include "sourceloader.h"

#include "dictionarywriter.h"
#include "persiansearchform.h"

#include <algorithm>

namespace {

QString counted(int count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// FNV-1a over the UTF-16 code units; never 0, which marks a free slot.
quint64 keyHash(const QString &key)
{
    quint64 hash = 14695981039346656037ULL;
    for (const QChar c : key) {
        hash ^= c.unicode();
        hash *= 1099511628211ULL;
    }
    // A hash of 0 would look like a free slot, so it becomes 1.
    return hash == 0 ? 1 : hash;
}

} // namespace

SourceLoader::SourceLoader(DictionaryWriter &writer)
    : writer(writer)
{
}

bool SourceLoader::seenBefore(const QString &key)
{
    // The table grows before an insert would fill more than half of it. The first call sees 0 >= 0
    // and makes 1024 slots; sizes stay powers of two, so the mask in insertHash works and a free
    // slot is always found.
    if (hashCount * 2 >= hashes.size()) {
        std::vector<quint64> old(std::max<size_t>(1024, hashes.size() * 2), 0);
        old.swap(hashes);
        hashCount = 0;
        for (quint64 hash : old) {
            if (hash != 0)
                insertHash(hash);
        }
    }
    // Keys that differ can share a hash, so true is only a maybe; the caller then asks the writer.
    return !insertHash(keyHash(key));
}

// Adds HASH to the set; false when it was there already.
bool SourceLoader::insertHash(quint64 hash)
{
    const size_t mask = hashes.size() - 1;
    // Multiplying mixes the bits before the mask picks a slot; a taken slot moves the search one
    // slot on, wrapping at the end.
    for (size_t slot = size_t(hash * 0x9E3779B97F4A7C15ULL >> 20) & mask;;
         slot = (slot + 1) & mask) {
        if (hashes[slot] == hash)
            return false;
        if (hashes[slot] == 0) {
            hashes[slot] = hash;
            ++hashCount;
            return true;
        }
    }
}

bool SourceLoader::addHeadword(const DictionarySource::Headword &headword, int line, int *earlier,
                               QString *earlierSpelling)
{
    // The three forms apart, and apart from the English texts. A spelling
    // that the search takes for another is the same headword.
    const QString key = QLatin1Char('\1') + persianSearchForm(headword.persian) + QLatin1Char('\t')
                        + headword.glassman + QLatin1Char('\t') + headword.ipa;
    const int found = seenBefore(key) ? writer.headwordId(headword.persian, headword.glassman,
                                                          headword.ipa, earlierSpelling)
                                      : 0;
    // A negative id is the writer's failure and stops the load.
    if (found < 0)
        return false;
    if (found > 0) {
        *earlier = lines.at(size_t(found) - 1);
        return true;
    }
    lines.push_back(line);
    // The id is the new count: the first headword gets 1.
    const int did = int(lines.size());
    if (!writer.addHeadword(did, headword.glassman, headword.ipa, headword.persian))
        return false;
    for (const QString &english : headword.english) {
        int eid = seenBefore(english) ? writer.englishId(english) : 0;
        if (eid < 0)
            return false;
        if (eid == 0) {
            // English ids also start at 1 and are counted here, not by the writer.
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

void SourceLoader::forgetTexts()
{
    // Swapping with an empty vector releases the memory, which clear() would keep.
    std::vector<quint64>().swap(hashes);
    hashCount = 0;
}

QString SourceLoader::summary() const
{
    return QStringLiteral("%1, %2, %3")
        .arg(counted(int(lines.size()), "headword", "headwords"),
             counted(englishCount, "English word", "English words"),
             counted(linkCount, "link", "links"));
}
