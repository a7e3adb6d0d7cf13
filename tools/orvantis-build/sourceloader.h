// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SOURCELOADER_H
#define SOURCELOADER_H

#include "dictionarysource.h"

#include <QtGlobal>

#include <vector>

class DictionaryWriter;

// Hands the checked lines of a source to the writer as they are read: each
// headword once, each English text once with a link from every headword that
// carries it. The writer's own indexes find what was added before, so the
// memory stays small however long the source is; a set of the texts' 64-bit
// hashes spares the look-up for most texts, which are new.
class SourceLoader : public DictionarySource::Sink
{
public:
    explicit SourceLoader(DictionaryWriter &writer);

    bool addHeadword(const DictionarySource::Headword &headword, int line, int *earlier,
                     QString *earlierSpelling) override;
    bool addVersion(const DictionarySource::Version &version) override;

    // Frees what finds the texts added before, once all are added.
    void forgetTexts();
    // "2 headwords, 3 English words, 3 links"
    QString summary() const;

private:
    // True when KEY may have been added before; false when it surely was not.
    bool seenBefore(const QString &key);
    bool insertHash(quint64 hash);

    DictionaryWriter &writer;
    std::vector<quint64> hashes; // open addressing, 0 for a free slot
    size_t hashCount = 0;
    std::vector<int> lines; // the line of each headword, by its row
    int englishCount = 0;
    int linkCount = 0;
};

#endif // SOURCELOADER_H
