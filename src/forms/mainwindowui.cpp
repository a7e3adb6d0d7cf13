// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindowui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QStringList>
#include <QTextEdit>
#include <QVBoxLayout>

void MainWindowUi::setupUi(QMainWindow *window)
{
    // A name the caller has already given the window is kept; only an unnamed window is called
    // MainWindow.
    if (window->objectName().isEmpty())
        window->setObjectName(QString::fromUtf8("MainWindow"));
    window->resize(829, 443);

    // Each widget is created with centralwidget as parent and each layout is put into another, so
    // Qt deletes them all with the window once setCentralWidget hands centralwidget over; the
    // members only point at them and are null until setupUi runs.
    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QString::fromUtf8("centralwidget"));
    horizontalLayout = new QHBoxLayout(centralwidget);
    horizontalLayout->setObjectName(QString::fromUtf8("horizontalLayout"));
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName(QString::fromUtf8("verticalLayout"));

    searchEdit = new QLineEdit(centralwidget);
    searchEdit->setObjectName(QString::fromUtf8("searchEdit"));
    // The order of the addWidget and addLayout calls on verticalLayout is the top-to-bottom order
    // of the left column.
    verticalLayout->addWidget(searchEdit);

    label = new QLabel(centralwidget);
    label->setObjectName(QString::fromUtf8("label"));
    verticalLayout->addWidget(label);

    // Its items are filled in retranslateUi, and their positions must follow SearchMode, since the
    // chooser's row is read as the search key.
    comboBox = new QComboBox(centralwidget);
    comboBox->setObjectName(QString::fromUtf8("comboBox"));
    verticalLayout->addWidget(comboBox);

    listWidget = new QListWidget(centralwidget);
    listWidget->setObjectName(QString::fromUtf8("listWidget"));
    // Every item is one line of text. Measuring each of a hundred thousand
    // of them would stall the first repaint of a long list.
    listWidget->setUniformItemSizes(true);
    verticalLayout->addWidget(listWidget);

    substringCheckBox = new QCheckBox(centralwidget);
    substringCheckBox->setObjectName(QString::fromUtf8("substringCheckBox"));
    verticalLayout->addWidget(substringCheckBox);

    // The result-count row holds a label, a narrow number field and a second label, with a spacer
    // that takes the spare width so the three stay at the left.
    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QString::fromUtf8("horizontalLayout_2"));
    label_2 = new QLabel(centralwidget);
    label_2->setObjectName(QString::fromUtf8("label_2"));
    horizontalLayout_2->addWidget(label_2);

    numberEdit = new QLineEdit(centralwidget);
    numberEdit->setObjectName(QString::fromUtf8("numberEdit"));
    // Only the width is capped, at 30 pixels, room for a few digits; the height is left free.
    numberEdit->setMaximumSize(30, QWIDGETSIZE_MAX);
    horizontalLayout_2->addWidget(numberEdit);

    label_3 = new QLabel(centralwidget);
    label_3->setObjectName(QString::fromUtf8("label_3"));
    horizontalLayout_2->addWidget(label_3);

    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_2->addItem(horizontalSpacer);
    verticalLayout->addLayout(horizontalLayout_2);

    versionButton = new QPushButton(centralwidget);
    versionButton->setObjectName(QString::fromUtf8("versionButton"));
    verticalLayout->addWidget(versionButton);

    horizontalLayout->addLayout(verticalLayout);

    // The right-hand pane shows the chosen entry, read-only, at 8 points, the size the welcome
    // page's HTML also asks for.
    textEdit = new QTextEdit(centralwidget);
    textEdit->setObjectName(QString::fromUtf8("textEdit"));
    QFont font;
    font.setPointSize(8);
    textEdit->setFont(font);
    // An empty style sheet leaves the pane to the application's style.
    textEdit->setStyleSheet(QString());
    textEdit->setReadOnly(true);
    horizontalLayout->addWidget(textEdit);

    // Stretch factors 1 and 3 share the spare width about one to three, so of 800 spare pixels the
    // search column takes some 200 and the text pane some 600.
    horizontalLayout->setStretch(0, 1);
    horizontalLayout->setStretch(1, 3);
    window->setCentralWidget(centralwidget);

    // Texts are set only now, because retranslateUi writes to every member and needs each widget
    // to exist.
    retranslateUi(window);

    // This runs last, once every object has its name, so the window's slots named
    // on_<object>_<signal> find the widgets above.
    QMetaObject::connectSlotsByName(window);
}

// Every visible text goes through translate with the context MainWindow; setupUi must have run
// first, and this may run again, such as after a change of language.
void MainWindowUi::retranslateUi(QMainWindow *window)
{
    window->setWindowTitle(QCoreApplication::translate("MainWindow", "Orvantis", nullptr));
    searchEdit->setPlaceholderText(
        QCoreApplication::translate("MainWindow", "Type your search here...", nullptr));
    label->setText(QCoreApplication::translate("MainWindow", "Search by...", nullptr));
    // Clearing first keeps a second call from adding the four items again.
    comboBox->clear();
    // The position of each key fixes its function key: F1 English, F2 IPA,
    // F3 Glassman, F4 Dari.
    comboBox->insertItems(0, QStringList()
                                 << QCoreApplication::translate("MainWindow", "English", nullptr)
                                 << QCoreApplication::translate("MainWindow", "IPA", nullptr)
                                 << QCoreApplication::translate("MainWindow", "Glassman", nullptr)
                                 << QCoreApplication::translate("MainWindow", "Dari", nullptr));
    substringCheckBox->setText(
        QCoreApplication::translate("MainWindow", "Search for any substring", nullptr));
    label_2->setText(QCoreApplication::translate("MainWindow", "Returning up to", nullptr));
    // The default count of results is a translatable string, so a translation could give another
    // number.
    numberEdit->setText(QCoreApplication::translate("MainWindow", "25", nullptr));
    label_3->setText(QCoreApplication::translate("MainWindow", "results", nullptr));
    versionButton->setText(
        QCoreApplication::translate("MainWindow", "Version information", nullptr));
    // setHtml replaces the whole content of the pane, so calling this again also removes any entry
    // shown there.
    textEdit->setHtml(QCoreApplication::translate(
        "MainWindow",
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
        "\"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
        "p, li { white-space: pre-wrap; }\n"
        "</style></head><body style=\" font-family:'MS Shell Dlg 2'; font-size:8pt; "
        "font-weight:400; font-style:normal;\">\n"
        "<p style=\" margin-top:18px; margin-bottom:12px; margin-left:0px; margin-right:0px; "
        "-qt-block-indent:0; text-indent:0px;\"><span style=\" font-size:16pt; "
        "font-weight:600;\">Welcome</span></p>\n"
        "<p style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; "
        "-qt-block-indent:0; text-indent:0px;\">To begin, start typing a word in the box in the "
        "upper left, and then select the desired dictionary entry from the one below it. Search "
        "either by the English word, or by the Glassman transcription.</p></body></html>",
        nullptr));
}
