#ifndef DICTIONARYSCHEMA_H
#define DICTIONARYSCHEMA_H

#include <QStringList>

// The statements of schema.sql, built into the programs that write
// dictionaries, one statement a string.
class DictionarySchema
{
public:
    static QStringList statements();
};

#endif // DICTIONARYSCHEMA_H
