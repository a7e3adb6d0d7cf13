// SPDX-License-Identifier: GPL-3.0-or-later
#include "history.h"

namespace {

// A day's work, while a place stays a few dozen bytes.
const int maximumPlaces = 1000;

} // namespace

// Equality ignores row, so the same entry from the same search at another row adds nothing.
// Otherwise the places after current go: with A, B, C and current on A, visiting D leaves A, D.
// Past 1000 places the oldest is dropped, and current ends on the last.
void History::visit(const Place &place)
{
    shown = true;
    if (current >= 0) {
        const Place &here = places.at(current);
        if (here.key == place.key && here.text == place.text && here.picked == place.picked)
            return;
    }
    places.resize(current + 1);
    places.append(place);
    if (places.size() > maximumPlaces)
        places.removeFirst();
    current = places.size() - 1;
}

void History::leave()
{
    shown = false;
}

std::optional<History::Place> History::back()
{
    // When nothing is shown the screen lies after current, so back returns current itself.
    const int target = shown ? current - 1 : current;
    if (target < 0)
        return std::nullopt;
    current = target;
    shown = true;
    return places.at(current);
}

std::optional<History::Place> History::forward()
{
    if (current + 1 >= places.size())
        return std::nullopt;
    ++current;
    shown = true;
    return places.at(current);
}
