#include "dictionaryschema.h"

#include <QFile>

QStringList DictionarySchema::statements()
{
    // The resource lives in a static library, whose registration the linker
    // would otherwise drop.
    Q_INIT_RESOURCE(schema);

    QFile file(QStringLiteral(":/schema.sql"));
    file.open(QIODevice::ReadOnly);
    QString text;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const int comment = line.indexOf(QLatin1String("--"));
        text += (comment < 0 ? line : line.left(comment)) + QLatin1Char('\n');
    }
    QStringList statements;
    for (const QString &statement : text.split(QLatin1Char(';'))) {
        if (!statement.trimmed().isEmpty())
            statements << statement.trimmed();
    }
    return statements;
}
