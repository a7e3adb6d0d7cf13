// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef HISTORY_H
#define HISTORY_H

#include <QString>
#include <QVector>

#include <optional>

// The entries shown in one run of the window, in the order they were shown,
// to go back and forth through. It lives in memory only.
class History
{
public:
    // What brought an entry on screen: the search key's row in the chooser,
    // the search text, and the suggestion picked, with its row in the list.
    struct Place
    {
        int key;
        QString text;
        QString picked;
        int row;
    };

    // An entry is on screen. The same entry from the same search again adds
    // nothing; any other ends the places that lay ahead.
    void visit(const Place &place);
    // The screen shows no entry any more.
    void leave();

    // The place to show instead of the one on screen, and from then on the
    // current one, or nothing at either end.
    std::optional<Place> back();
    std::optional<Place> forward();

private:
    QVector<Place> places;
    int current = -1;
    // Whether the current place is on screen. When it is not, the screen
    // lies between it and the next.
    bool shown = false;
};

#endif // HISTORY_H
