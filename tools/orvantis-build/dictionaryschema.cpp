// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionaryschema.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// A file that fails to open reads as empty and yields no statements. Each line is cut from "--"
// onward, then the text is split on ";". The resource must therefore hold neither sequence inside
// a literal.
QStringList statementsOf(const QString &resource)
{
    QFile file(resource);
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

} // namespace

// The resource lives in a static library, whose registration the linker would
// otherwise drop.
QStringList DictionarySchema::statements()
{
    Q_INIT_RESOURCE(schema);
    return statementsOf(QStringLiteral(":/schema.sql"));
}

QStringList DictionarySchema::trigramStatements()
{
    Q_INIT_RESOURCE(schema);
    return statementsOf(QStringLiteral(":/trigram.sql"));
}

QStringList DictionarySchema::tables()
{
    static const QRegularExpression createTable(QStringLiteral("^create table (\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption);
    // Only statements that begin with "create table" count, in any letter case, and the first word
    // after it is taken as written.
    QStringList names;
    for (const QString &statement : statements()) {
        const QRegularExpressionMatch match = createTable.match(statement);
        if (match.hasMatch())
            names << match.captured(1);
    }
    return names;
}
