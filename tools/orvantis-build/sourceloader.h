// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SOURCELOADER_H
#define SOURCELOADER_H

#include "dictionarysource.h"

#include <vector>

class DictionaryWriter;

// Hands the checked lines of a source to the writer as they are read: each
// headword once, each English text once with a link from every headword that
// carries it. The writer's own indexes find what was added before, so the
// memory stays small however long the source is.
class SourceLoader : public DictionarySource::Sink
{
public:
    explicit SourceLoader(DictionaryWriter &writer);

    bool addHeadword(const DictionarySource::Headword &headword, int line, int *earlier) override;
    bool addVersion(const DictionarySource::Version &version) override;

    // "2 headwords, 3 English words, 3 links"
    QString summary() const;

private:
    DictionaryWriter &writer;
    std::vector<int> lines; // the line of each headword, by its row
    int englishCount = 0;
    int linkCount = 0;
};

#endif // SOURCELOADER_H
