// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowdriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>
#include <QWidget>

// Looks up each widget by object name. A missing widget stays null, and isValid reports that.
WindowDriver::WindowDriver(QWidget *window)
    : searchEdit(window->findChild<QLineEdit *>(QStringLiteral("searchEdit")))
    , numberEdit(window->findChild<QLineEdit *>(QStringLiteral("numberEdit")))
    , comboBox(window->findChild<QComboBox *>(QStringLiteral("comboBox")))
    , substringCheckBox(window->findChild<QCheckBox *>(QStringLiteral("substringCheckBox")))
    , list(window->findChild<QListWidget *>(QStringLiteral("listWidget")))
    , view(window->findChild<QTextEdit *>(QStringLiteral("textEdit")))
{
}

bool WindowDriver::isValid() const
{
    return searchEdit && numberEdit && comboBox && substringCheckBox && list && view;
}

// setText alone emits no textEdited, so the signal is emitted by hand to run the search the way
// typing does.
void WindowDriver::type(const QString &text)
{
    searchEdit->setText(text);
    emit searchEdit->textEdited(text);
}

void WindowDriver::searchIn(int key, const QString &text)
{
    // With the field empty, a change of key runs no query.
    searchEdit->clear();
    // Moving to a different key first, for example via 1 when key is 0, makes the final
    // setCurrentIndex an actual change, so it emits.
    comboBox->setCurrentIndex(key == 0 ? 1 : 0);
    searchEdit->setText(text);
    comboBox->setCurrentIndex(key);
}

// Same as type, for the limit field: emitting textEdited by hand makes the new limit run a search.
void WindowDriver::setLimit(const QString &limit)
{
    numberEdit->setText(limit);
    emit numberEdit->textEdited(limit);
}

QStringList WindowDriver::items() const
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void WindowDriver::pick(int row)
{
    list->setCurrentRow(row);
}
