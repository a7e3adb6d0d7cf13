// SPDX-License-Identifier: GPL-3.0-or-later
#include "versionnote.h"

#include <QStringList>
#include <QVector>

// The version box would show the rest of the box in bold, or a tag as text.
QString VersionNote::markupProblem(const QString &note, int *at)
{
    // These tags stand alone and are never pushed as open, so "<br>" needs no "</br>".
    static const QStringList empty = {"br", "hr", "img"};
    struct Open
    {
        QString name;
        int at;
    };
    QVector<Open> open;
    // Tags open and close on a stack of names; the first problem found returns at once, with its
    // index in AT.
    for (int i = 0; i < note.size(); ++i) {
        const QChar c = note.at(i);
        if (c == QLatin1Char('&')) {
            // An entity is & and an optional #, then ASCII letters or digits, then ;. So "&amp;"
            // passes, while "&;" and "& b" are refused.
            int end = i + 1;
            if (end < note.size() && note.at(end) == QLatin1Char('#'))
                ++end;
            while (end < note.size() && note.at(end).isLetterOrNumber()
                   && note.at(end).unicode() < 0x80)
                ++end;
            if (end == i + 1 || end >= note.size() || note.at(end) != QLatin1Char(';')) {
                *at = i;
                return QStringLiteral("a & that begins no entity such as &amp; or &lt;; write "
                                      "&amp; for the sign itself, or \"and\"");
            }
            // Only the & is stepped over; the entity's letters are then read as plain text.
            continue;
        }
        if (c != QLatin1Char('<'))
            continue;
        const int close = note.indexOf(QLatin1Char('>'), i);
        const int nextOpen = note.indexOf(QLatin1Char('<'), i + 1);
        // A < seen before the next > means this one is unclosed. In "a < b <i>", the first < is
        // reported.
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)) {
            *at = i;
            return QStringLiteral("a < that no > closes; end the tag with >, or write &lt; for "
                                  "the sign itself");
        }
        QString tag = note.mid(i + 1, close - i - 1).trimmed();
        const bool closing = tag.startsWith(QLatin1Char('/'));
        const bool selfClosing = tag.endsWith(QLatin1Char('/'));
        if (closing)
            tag = tag.mid(1);
        // The name is the first word with slashes dropped and lowercased, so "<B>" is closed by
        // "</b>" and "<br/>" names "br".
        const QString name = tag.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('/')).toLower();
        if (name.isEmpty() || !name.at(0).isLetter()) {
            *at = i;
            return QStringLiteral("\"%1\" is no tag; write &lt; for the sign <")
                .arg(note.mid(i, close - i + 1));
        }
        if (closing) {
            // A closing tag must match the innermost open one; "<b><i></b>" fails at "</b>".
            if (open.isEmpty() || open.last().name != name) {
                *at = i;
                return open.isEmpty()
                           ? QStringLiteral("</%1> closes no <%1>; remove it").arg(name)
                           : QStringLiteral("</%1> comes while <%2> is open; close <%2> first")
                                 .arg(name, open.last().name);
            }
            open.removeLast();
        } else if (!selfClosing && !empty.contains(name)) {
            open.append({name, i});
        }
        // The loop's ++i then moves past the >.
        i = close;
    }
    // Of the tags still open, the innermost is reported, at its <.
    if (!open.isEmpty()) {
        *at = open.last().at;
        return QStringLiteral("<%1> is not closed, so the rest of the version box would be in "
                              "it too; end it with </%1>")
            .arg(open.last().name);
    }
    return QString();
}
