// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef MAINWINDOWUI_H
#define MAINWINDOWUI_H

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QMainWindow;
class QPushButton;
class QSpacerItem;
class QTextEdit;
class QVBoxLayout;
class QWidget;

// The main window's widget tree, written by hand in the shape a designer form
// would generate: every member points to the object of the same name.
class MainWindowUi
{
public:
    QWidget *centralwidget = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLineEdit *searchEdit = nullptr;
    QLabel *label = nullptr;
    QComboBox *comboBox = nullptr;
    QListWidget *listWidget = nullptr;
    QCheckBox *substringCheckBox = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QLabel *label_2 = nullptr;
    QLineEdit *numberEdit = nullptr;
    QLabel *label_3 = nullptr;
    QSpacerItem *horizontalSpacer = nullptr;
    QPushButton *versionButton = nullptr;
    QTextEdit *textEdit = nullptr;

    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);
};

#endif // MAINWINDOWUI_H
