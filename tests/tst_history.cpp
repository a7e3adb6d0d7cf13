// SPDX-License-Identifier: GPL-3.0-or-later
// The history keeps the last thousand places of a long day, and going back
// and forth walks them in order.
#include "history.h"

#include <QtTest>

class HistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheLastThousand();
};

void HistoryTest::keepsTheLastThousand()
{
    History history;
    const int visited = 1005;
    for (int i = 0; i < visited; ++i)
        history.visit({0, QString::number(i), QStringLiteral("word"), 0});

    int steps = 0;
    QString first;
    while (const std::optional<History::Place> place = history.back()) {
        QCOMPARE(place->text, QString::number(visited - 2 - steps));
        first = place->text;
        ++steps;
    }
    QCOMPARE(steps, 999);
    QCOMPARE(first, QString::number(visited - 1000));

    for (int i = 1; i < 1000; ++i)
        QCOMPARE(history.forward()->text, QString::number(visited - 1000 + i));
    QVERIFY(!history.forward());
}

QTEST_GUILESS_MAIN(HistoryTest)
#include "tst_history.moc"
