// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef WINDOWDRIVER_H
#define WINDOWDRIVER_H

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTextEdit;
class QWidget;

// Drives a Window through the widgets of its form, as the user's edits reach
// them, for the tests and the search benchmark alike.
class WindowDriver
{
public:
    explicit WindowDriver(QWidget *window);

    // Whether the window has every widget that the driver works.
    bool isValid() const;

    // As the user's edit arrives: the text changes, then textEdited fires.
    void type(const QString &text);
    // Searches for TEXT in the search key at row KEY of the chooser with one
    // run of the search: the text is put in the field, then the key chosen,
    // as a user who types Persian script, which chooses the Dari key, and
    // then another key does.
    void searchIn(int key, const QString &text);
    void setLimit(const QString &limit);
    // The texts of the suggestions, in order.
    QStringList items() const;
    // Makes a suggestion current, which shows its entry.
    void pick(int row);

    QLineEdit *const searchEdit;
    QLineEdit *const numberEdit;
    QComboBox *const comboBox;
    QCheckBox *const substringCheckBox;
    QListWidget *const list;
    QTextEdit *const view;
};

#endif // WINDOWDRIVER_H
