// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/mainwindowui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Maps each form member's object name to its pointer in the MainWindowUi; a name not in the table
// gives nullptr, which members() rejects with QVERIFY(object).
QObject *member(const MainWindowUi &ui, const QString &name)
{
    const QHash<QString, QObject *> members = {
        {"centralwidget", ui.centralwidget},
        {"horizontalLayout", ui.horizontalLayout},
        {"verticalLayout", ui.verticalLayout},
        {"searchEdit", ui.searchEdit},
        {"label", ui.label},
        {"comboBox", ui.comboBox},
        {"listWidget", ui.listWidget},
        {"substringCheckBox", ui.substringCheckBox},
        {"horizontalLayout_2", ui.horizontalLayout_2},
        {"label_2", ui.label_2},
        {"numberEdit", ui.numberEdit},
        {"label_3", ui.label_3},
        {"versionButton", ui.versionButton},
        {"textEdit", ui.textEdit},
    };
    return members.value(name);
}

// Position of a widget or a nested layout among the items of `layout`.
int itemIndex(QLayout *layout, QObject *object)
{
    // Checks both the widget and the layout of each item, since nested layouts are items too;
    // returns -1 when object is not directly in layout.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == object || item->layout() == object)
            return i;
    }
    return -1;
}

// Records every lookup so that the order and contexts of the form's texts
// can be checked, and marks each text so that its use can be seen.
class RecordingTranslator : public QTranslator
{
public:
    // Mutable because translate is const. Each entry reads context|source|n, plus |d when a
    // disambiguation is passed, e.g. 'MainWindow|Orvantis|-1'.
    mutable QStringList lookups;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        lookups << QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(sourceText)
                       + QLatin1Char('|') + QString::number(n)
                       + (disambiguation ? QStringLiteral("|d") : QString());
        // Only the window title gets a translation, so the title alone shows that the translator
        // was consulted; an empty result leaves every other text as written.
        if (qstrcmp(sourceText, "Orvantis") == 0)
            return QStringLiteral("Translated title");
        return QString();
    }

    // No messages are loaded into this translator, so without this override it would report itself
    // empty.
    bool isEmpty() const override { return false; }
};

} // namespace

// Each test builds its own QMainWindow and sets the form up on it, so no state passes between
// tests.
class FormTest : public QObject
{
    Q_OBJECT

private slots:
    void members_data();
    void members();
    void creationOrder();
    void spacer();
    void windowProperties();
    void texts_data();
    void texts();
    void comboBoxItems();
    void welcomeDocument();
    void entryView();
    void keepsExistingObjectName();
    void retranslateRepeated();
    void textsPassThroughTranslation();
    void layoutOnWideWindow();
};

void FormTest::members_data()
{
    // Data tags are member names; an empty layoutName means the member's place in a layout is not
    // checked, and position is its item index in that layout.
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("layoutName");
    QTest::addColumn<int>("position");

    // Widgets name their parent widget; layouts their parent object.
    QTest::newRow("centralwidget") << "QWidget"
                                   << "MainWindow" << QString() << -1;
    QTest::newRow("horizontalLayout") << "QHBoxLayout"
                                      << "centralwidget" << QString() << -1;
    // A nested layout is parented to the layout holding it, while widgets in any of the layouts
    // are parented to centralwidget.
    QTest::newRow("verticalLayout") << "QVBoxLayout"
                                    << "horizontalLayout"
                                    << "horizontalLayout" << 0;
    QTest::newRow("searchEdit") << "QLineEdit"
                                << "centralwidget"
                                << "verticalLayout" << 0;
    QTest::newRow("label") << "QLabel"
                           << "centralwidget"
                           << "verticalLayout" << 1;
    QTest::newRow("comboBox") << "QComboBox"
                              << "centralwidget"
                              << "verticalLayout" << 2;
    QTest::newRow("listWidget") << "QListWidget"
                                << "centralwidget"
                                << "verticalLayout" << 3;
    QTest::newRow("substringCheckBox") << "QCheckBox"
                                       << "centralwidget"
                                       << "verticalLayout" << 4;
    // horizontalLayout_2 sits between the check box and the version button, at index 5.
    QTest::newRow("horizontalLayout_2") << "QHBoxLayout"
                                        << "verticalLayout"
                                        << "verticalLayout" << 5;
    QTest::newRow("label_2") << "QLabel"
                             << "centralwidget"
                             << "horizontalLayout_2" << 0;
    QTest::newRow("numberEdit") << "QLineEdit"
                                << "centralwidget"
                                << "horizontalLayout_2" << 1;
    QTest::newRow("label_3") << "QLabel"
                             << "centralwidget"
                             << "horizontalLayout_2" << 2;
    QTest::newRow("versionButton") << "QPushButton"
                                   << "centralwidget"
                                   << "verticalLayout" << 6;
    QTest::newRow("textEdit") << "QTextEdit"
                              << "centralwidget"
                              << "horizontalLayout" << 1;
}

void FormTest::members()
{
    QFETCH(QString, className);
    QFETCH(QString, parentName);
    QFETCH(QString, layoutName);
    QFETCH(int, position);

    QMainWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);

    // The row's data tag doubles as the member name.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    QObject *object = member(ui, name);
    QVERIFY(object);
    QCOMPARE(object->objectName(), name);
    QCOMPARE(QString::fromLatin1(object->metaObject()->className()), className);
    QVERIFY(object->parent());
    QCOMPARE(object->parent()->objectName(), parentName);
    // centralwidget and horizontalLayout are not items of any form layout, so no position is
    // checked for them.
    if (layoutName.isEmpty())
        return;
    auto *layout = qobject_cast<QLayout *>(member(ui, layoutName));
    QVERIFY(layout);
    QCOMPARE(itemIndex(layout, object), position);
}

void FormTest::creationOrder()
{
    QMainWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);

    QStringList names;
    // children() keeps parenting order, so this is the order in which setupUi creates them; the
    // nested layouts are children of layouts, not of centralwidget, and do not appear.
    for (QObject *child : ui.centralwidget->children())
        names << child->objectName();
    const QStringList expected = {"horizontalLayout", "searchEdit",        "label",   "comboBox",
                                  "listWidget",       "substringCheckBox", "label_2", "numberEdit",
                                  "label_3",          "versionButton",     "textEdit"};
    QCOMPARE(names, expected);
    QCOMPARE(window.centralWidget(), ui.centralwidget);
    QCOMPARE(ui.centralwidget->layout(), ui.horizontalLayout);
    // The outer row holds verticalLayout and textEdit; the column holds five widgets,
    // horizontalLayout_2 and the button; horizontalLayout_2 holds three widgets and the spacer.
    QCOMPARE(ui.horizontalLayout->count(), 2);
    QCOMPARE(ui.verticalLayout->count(), 7);
    QCOMPARE(ui.horizontalLayout_2->count(), 4);
}

void FormTest::spacer()
{
    QMainWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);

    QVERIFY(ui.horizontalSpacer);
    // The spacer is the last item of the numbers row, after label_3.
    QCOMPARE(ui.horizontalLayout_2->itemAt(3)->spacerItem(), ui.horizontalSpacer);
    QCOMPARE(ui.horizontalSpacer->sizeHint(), QSize(40, 20));
    QCOMPARE(ui.horizontalSpacer->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(ui.horizontalSpacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
}

void FormTest::windowProperties()
{
    QMainWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);

    QCOMPARE(window.objectName(), QStringLiteral("MainWindow"));
    // The 1:3 stretch splits the outer row between the search column and the entry view, as
    // layoutOnWideWindow measures.
    QCOMPARE(window.size(), QSize(829, 443));
    QCOMPARE(window.windowTitle(), QStringLiteral("Orvantis"));
    // numberEdit is capped at 30 pixels wide only; its height stays free.
    QCOMPARE(ui.numberEdit->maximumSize(), QSize(30, QWIDGETSIZE_MAX));
    QCOMPARE(ui.horizontalLayout->stretch(0), 1);
    QCOMPARE(ui.horizontalLayout->stretch(1), 3);
    QVERIFY(!ui.substringCheckBox->isChecked());
    QVERIFY(ui.listWidget->count() == 0);
    QVERIFY(ui.searchEdit->text().isEmpty());
    // No validator is set, so numberEdit accepts any text.
    QVERIFY(!ui.numberEdit->validator());
    for (QWidget *widget : ui.centralwidget->findChildren<QWidget *>())
        QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
}

void FormTest::texts_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // The form is built here only to read its texts; the strings are copied into the rows before
    // the window goes out of scope.
    QMainWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);
    QTest::newRow("searchEdit placeholder")
        << ui.searchEdit->placeholderText() << "Type your search here...";
    QTest::newRow("label") << ui.label->text() << "Search by...";
    QTest::newRow("substringCheckBox")
        << ui.substringCheckBox->text() << "Search for any substring";
    QTest::newRow("label_2") << ui.label_2->text() << "Returning up to";
    QTest::newRow("numberEdit") << ui.numberEdit->text() << "25";
    QTest::newRow("label_3") << ui.label_3->text() << "results";
    QTest::newRow("versionButton") << ui.versionButton->text() << "Version information";
}

void FormTest::texts()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void FormTest::comboBoxItems()
{
    QMainWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);

    QStringList items;
    for (int i = 0; i < ui.comboBox->count(); ++i)
        items << ui.comboBox->itemText(i);
    // This order fixes the key indices the other tests pass to setCurrentIndex: 0 English, 1 IPA,
    // 2 Glassman, 3 Dari.
    QCOMPARE(items, QStringList({"English", "IPA", "Glassman", "Dari"}));
    QCOMPARE(ui.comboBox->currentIndex(), 0);
}

void FormTest::welcomeDocument()
{
    QMainWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);

    QTextDocument *document = ui.textEdit->document();
    // The welcome document is a heading block followed by one paragraph.
    QCOMPARE(document->blockCount(), 2);
    const QTextBlock heading = document->firstBlock();
    QCOMPARE(heading.text(), QStringLiteral("Welcome"));
    QCOMPARE(heading.blockFormat().topMargin(), 18.0);
    QCOMPARE(heading.blockFormat().bottomMargin(), 12.0);
    QTextCursor cursor(heading);
    // charFormat reports the format of the character before the cursor, so the cursor steps past
    // the first character to read the heading's own format.
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().fontPointSize(), 16.0);
    QVERIFY(cursor.charFormat().fontWeight() >= QFont::DemiBold);

    const QTextBlock paragraph = heading.next();
    QCOMPARE(paragraph.text(),
             QStringLiteral("To begin, start typing a word in the box in the upper left, and then "
                            "select the desired dictionary entry from the one below it. Search "
                            "either by the English word, or by the Glassman transcription."));
    QCOMPARE(paragraph.blockFormat().topMargin(), 0.0);
    QTextCursor bodyCursor(paragraph);
    bodyCursor.movePosition(QTextCursor::NextCharacter);
    QVERIFY(bodyCursor.charFormat().fontWeight() < QFont::DemiBold);
    // The document's default font is 8 points, and its HTML names the MS Shell Dlg 2 family.
    QCOMPARE(document->defaultFont().pointSize(), 8);
    QVERIFY(document->toHtml().contains(QLatin1String("MS Shell Dlg 2")));
}

void FormTest::entryView()
{
    QMainWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);

    QVERIFY(ui.textEdit->isReadOnly());
    QCOMPARE(ui.textEdit->font().pointSize(), 8);
    QVERIFY(ui.textEdit->styleSheet().isEmpty());
}

void FormTest::keepsExistingObjectName()
{
    QMainWindow window;
    window.setObjectName(QStringLiteral("dictionaryWindow"));
    MainWindowUi ui;
    ui.setupUi(&window);
    // setupUi names the window MainWindow only when it has no name yet.
    QCOMPARE(window.objectName(), QStringLiteral("dictionaryWindow"));
}

void FormTest::retranslateRepeated()
{
    QMainWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);
    ui.comboBox->setCurrentIndex(2);

    // Calling retranslateUi again rebuilds the combo items rather than adding to them: the count
    // stays four, and the selection falls back from index 2 to index 0.
    ui.retranslateUi(&window);
    QCOMPARE(ui.comboBox->count(), 4);
    QCOMPARE(ui.comboBox->itemText(0), QStringLiteral("English"));
    QCOMPARE(ui.comboBox->itemText(3), QStringLiteral("Dari"));
    QCOMPARE(ui.comboBox->currentIndex(), 0);
}

void FormTest::textsPassThroughTranslation()
{
    RecordingTranslator translator;
    // The translator is installed only around setupUi and removed before it goes out of scope, so
    // the application keeps no pointer to it.
    QCoreApplication::installTranslator(&translator);
    QMainWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);
    QCoreApplication::removeTranslator(&translator);

    // The translated title shows that setupUi's texts pass through the installed translator.
    QCOMPARE(window.windowTitle(), QStringLiteral("Translated title"));
    // Qt looks up texts of its own when a translator is installed.
    QStringList lookups = translator.lookups.filter(QRegularExpression("^MainWindow\\|"));
    QVERIFY(!lookups.isEmpty());
    // The last form lookup is the welcome document's full HTML; it is swapped for a short marker
    // so that the list can be compared whole.
    QVERIFY(lookups.last().startsWith(QLatin1String("MainWindow|<!DOCTYPE HTML")));
    lookups.last() = QStringLiteral("MainWindow|welcome document|-1");
    // Lookups come in form order, title first and the document last, each with no disambiguation
    // and n of -1.
    const QStringList expected = {
        "MainWindow|Orvantis|-1",
        "MainWindow|Type your search here...|-1",
        "MainWindow|Search by...|-1",
        "MainWindow|English|-1",
        "MainWindow|IPA|-1",
        "MainWindow|Glassman|-1",
        "MainWindow|Dari|-1",
        "MainWindow|Search for any substring|-1",
        "MainWindow|Returning up to|-1",
        "MainWindow|25|-1",
        "MainWindow|results|-1",
        "MainWindow|Version information|-1",
        "MainWindow|welcome document|-1",
    };
    QCOMPARE(lookups, expected);
}

void FormTest::layoutOnWideWindow()
{
    QMainWindow window;
    MainWindowUi ui;
    ui.setupUi(&window);
    window.resize(2000, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // activate applies the layout now, so the geometry read below is the one for a 2000-pixel
    // window.
    ui.centralwidget->layout()->activate();

    QVERIFY(ui.numberEdit->width() <= 30);
    // One pixel of slack over the layout spacing: with a spacing of 6, neighbours may be at most 7
    // pixels apart.
    const int spacing = ui.horizontalLayout_2->spacing() + 1;
    QCOMPARE(ui.label_2->x(), ui.searchEdit->x());
    QVERIFY(ui.numberEdit->x() - (ui.label_2->x() + ui.label_2->width()) <= spacing);
    QVERIFY(ui.label_3->x() - (ui.numberEdit->x() + ui.numberEdit->width()) <= spacing);
    // The spacer takes the spare width, so label_2, numberEdit and label_3 stay packed to the
    // left, ending before half the search field's width.
    QVERIFY(ui.label_3->x() + ui.label_3->width() < ui.searchEdit->width() / 2);

    // The 1:3 stretch is allowed about 7% either way: a 480-pixel search field needs an entry view
    // between 1344 and 1536 pixels wide.
    const double ratio = double(ui.textEdit->width()) / ui.searchEdit->width();
    QVERIFY2(ratio > 2.8 && ratio < 3.2, qPrintable(QString::number(ratio)));
}

QTEST_MAIN(FormTest)
#include "tst_form.moc"
