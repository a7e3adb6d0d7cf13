// SPDX-License-Identifier: GPL-3.0-or-later
#include "window.h"
#include "dariletters.h"
#include "forms/mainwindowui.h"
#include "suggestionsearch.h"
#include "viewzoom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextEdit>
#include <QVariant>

namespace {

const char rowTemplate[] =
    "<tr><td style=\"font-family: Tahoma,sans-serif; text-align: left; background-color: "
    "rgb(235,235,235); padding: 3px; padding-right: 6px; font-weight: bold;\">%1</td>"
    "<td style=\"padding: 3px;\">%2</td></tr>";

const char tableOpening[] =
    "<table style=\"margin-bottom: 10px; font-size: 14pt; font-family: Charis SIL;\">";

// Whether a key types text, as it would into a line edit. A space starts no
// word, and Ctrl or Alt make a key a command, but AltGr, which arrives as
// Ctrl+Alt on Windows, types.
bool typesText(const QKeyEvent *key)
{
    const Qt::KeyboardModifiers chord =
        key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (chord != Qt::NoModifier && chord != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = key->text();
    if (text.isEmpty() || text.at(0).isSpace())
        return false;
    const QChar first = text.at(0);
    return first.isPrint() || first.category() == QChar::Other_Format || first.isHighSurrogate();
}

} // namespace

Window::Window(QWidget *parent)
    : QMainWindow(parent)
    , ui(new MainWindowUi)
{
    ui->setupUi(this);
    startupFailed = false;

    openDatabase();
    if (startupFailed)
        return;

    ui->numberEdit->setValidator(new QIntValidator(1, 100000, this));
    ui->numberEdit->setText(tr("%1").arg(25));

    connect(ui->comboBox, SIGNAL(currentIndexChanged(const QString &)), this,
            SLOT(searchByChanged()));
    connect(ui->listWidget, SIGNAL(currentTextChanged(const QString &)), this,
            SLOT(updateDefinition(QString)));
    connect(ui->searchEdit, SIGNAL(textEdited(const QString &)), this, SLOT(updateSuggestions()));
    connect(ui->substringCheckBox, SIGNAL(stateChanged(int)), this, SLOT(updateSuggestions()));
    connect(ui->numberEdit, SIGNAL(textEdited(const QString &)), this, SLOT(updateSuggestions()));
    connect(ui->versionButton, SIGNAL(clicked(bool)), this, SLOT(versionInformation()));
    connect(ui->substringCheckBox, SIGNAL(clicked(bool)), ui->numberEdit, SLOT(setEnabled(bool)));

    // From anywhere in the window, back to the search field, its text
    // selected so that typing replaces it: Ctrl+L as in a browser's address
    // bar, Ctrl+F as in a find bar.
    for (const int keys : {Qt::CTRL | Qt::Key_L, Qt::CTRL | Qt::Key_F}) {
        QShortcut *shortcut = new QShortcut(QKeySequence(keys), this);
        connect(shortcut, SIGNAL(activated()), ui->searchEdit, SLOT(setFocus()));
        connect(shortcut, SIGNAL(activated()), ui->searchEdit, SLOT(selectAll()));
    }
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &Window::clearSearch);
    connect(ui->searchEdit, &QLineEdit::textEdited, this, &Window::followScript);

    // The keys of a browser's zoom, Ctrl+= for Ctrl++ without Shift.
    zoom = new ViewZoom(ui->textEdit, ui->listWidget, this);
    for (const int keys : {int(Qt::CTRL | Qt::Key_Plus), int(Qt::CTRL | Qt::Key_Equal)})
        connect(new QShortcut(keys, this), SIGNAL(activated()), zoom, SLOT(zoomIn()));
    connect(new QShortcut(Qt::CTRL | Qt::Key_Minus, this), SIGNAL(activated()), zoom,
            SLOT(zoomOut()));
    connect(new QShortcut(Qt::CTRL | Qt::Key_0, this), SIGNAL(activated()), zoom,
            SLOT(resetZoom()));

    // Back and forward through the entries shown, as in a browser.
    connect(new QShortcut(Qt::ALT | Qt::Key_Left, this), &QShortcut::activated, this,
            &Window::goBack);
    connect(new QShortcut(Qt::ALT | Qt::Key_Right, this), &QShortcut::activated, this,
            &Window::goForward);

    // The mouse's back and forward buttons over any widget, and typing in
    // the list and the entry view.
    for (QWidget *widget : findChildren<QWidget *>())
        widget->installEventFilter(this);

    ui->searchEdit->setFocus(Qt::OtherFocusReason);
}

Window::~Window()
{
    database.close();
    delete ui;
}

void Window::openDatabase()
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE"))) {
        QMessageBox::critical(nullptr, QStringLiteral("Fatal error"),
                              QStringLiteral("The driver for the database is not available. It is "
                                             "unlikely that you will solve this on your own. "
                                             "Rather you had better contact the developer."),
                              QMessageBox::Ok, QMessageBox::NoButton);
        startupFailed = true;
        return;
    }

    database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                         QLatin1String(QSqlDatabase::defaultConnection));
    database.setDatabaseName(QStringLiteral("orvantis2.db"));
    if (!database.open()) {
        const QString text =
            QStringLiteral("There was a problem in opening the database. The program said: ")
            + database.lastError().databaseText()
            + QStringLiteral(" It is unlikely that you will solve this on your own. Rather you "
                             "had better contact the developer.");
        QMessageBox::information(this, QStringLiteral("Error Message"), text, QMessageBox::Ok,
                                 QMessageBox::NoButton);
        startupFailed = true;
        return;
    }

    // A substring search may walk a key column's whole index, tens of
    // megabytes in a large dictionary. SQLite's page cache of 2 MB would have
    // every keystroke read it from the file system again, which takes as
    // long as the search itself. The cache takes pages only as they are read,
    // so a small dictionary stays small in memory.
    QSqlQuery(database).exec(QStringLiteral("pragma cache_size = -65536"));
}

SearchMode Window::searchMode() const
{
    const QString text = ui->comboBox->currentText();
    if (text == tr("Dari"))
        return SearchMode::Dari;
    if (text == tr("English"))
        return SearchMode::English;
    if (text == tr("IPA"))
        return SearchMode::IPA;
    return SearchMode::Glassman;
}

bool Window::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A list would make the item under the pointer current.
        switch (static_cast<const QMouseEvent *>(event)->button()) {
        case Qt::BackButton:
            goBack();
            return true;
        case Qt::ForwardButton:
            goForward();
            return true;
        default:
            break;
        }
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == ui->searchEdit)
            return leaveSearchField(key);
        // A letter starts a new search, as after Ctrl+L, instead of
        // jumping through the list.
        if ((watched == ui->listWidget || watched == ui->textEdit
             || watched == ui->substringCheckBox || watched == ui->versionButton)
            && typesText(key)) {
            ui->searchEdit->setFocus(Qt::OtherFocusReason);
            ui->searchEdit->selectAll();
            QCoreApplication::sendEvent(ui->searchEdit, key);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Enter or Down in the search field goes to the first suggestion, which shows
// its entry.
bool Window::leaveSearchField(const QKeyEvent *key)
{
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (ui->listWidget->count() > 0) {
            ui->listWidget->setCurrentRow(0);
            ui->listWidget->setFocus(Qt::OtherFocusReason);
        }
        return true;
    default:
        return false;
    }
}

// Escape, wherever the focus is, clears the search field and so the list.
void Window::clearSearch()
{
    ui->searchEdit->clear();
    ui->searchEdit->setFocus(Qt::OtherFocusReason);
    updateSuggestions();
}

// Persian script typed in another key is meant for the Dari key. English,
// IPA and Glassman all use Latin letters, so Latin text leaves the key as it
// is.
void Window::followScript(const QString &text)
{
    if (searchMode() == SearchMode::Dari || !DariLetters::containsLetter(text))
        return;
    const int dari = ui->comboBox->findText(tr("Dari"));
    if (dari >= 0)
        ui->comboBox->setCurrentIndex(dari);
}

void Window::keyReleaseEvent(QKeyEvent *event)
{
    QMainWindow::keyReleaseEvent(event);

    const int key = event->key();
    if (key < Qt::Key_F1 || key > Qt::Key_F35)
        return;
    const int index = key - Qt::Key_F1;
    if (index < ui->comboBox->count())
        ui->comboBox->setCurrentIndex(index);
}

void Window::searchByChanged()
{
    // Persian script runs right to left, so a Dari search reads from the right.
    // QLineEdit mirrors a plain AlignRight for right-to-left text, which would
    // throw Persian to the left edge; AlignAbsolute keeps it at the right for
    // any text.
    const bool dari = ui->comboBox->currentText() == tr("Dari");
    if (dari)
        ui->searchEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    else
        ui->searchEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->listWidget->setLayoutDirection(dari ? Qt::RightToLeft : Qt::LeftToRight);
    updateSuggestions();
}

void Window::updateDefinition(const QString &str)
{
    if (str.isEmpty()) {
        ui->textEdit->setHtml(QStringLiteral("<html></html>"));
        documentShown(QString());
        return;
    }

    const QString row = QLatin1String(rowTemplate);
    QString result;
    QSqlQuery query{QString(), QSqlDatabase()};
    query.prepare(QLatin1String(SuggestionSearch::key(searchMode()).entryStatement));
    query.bindValue(0, str, QSql::In);
    if (!query.exec())
        qWarning() << query.lastError() << str << ui->comboBox->currentIndex()
                   << query.executedQuery();

    while (query.next()) {
        QString equivalents;
        QSqlQuery equivalentsQuery{QString(), QSqlDatabase()};
        equivalentsQuery.prepare(QStringLiteral(
            "select english from english,lr where lr.eid=english.eid and lr.did=?;"));
        equivalentsQuery.bindValue(0, query.value(3).toInt(), QSql::In);
        if (!equivalentsQuery.exec())
            qWarning() << equivalentsQuery.lastError();
        while (equivalentsQuery.next())
            equivalents += equivalentsQuery.value(0).toString() + QStringLiteral(", ");
        equivalents.chop(2);

        result += QLatin1String(tableOpening);
        result += row.arg(QStringLiteral("IPA")).arg(query.value(1).toString());
        result += row.arg(QStringLiteral("Glassman")).arg(query.value(0).toString());
        result += row.arg(QStringLiteral("English")).arg(equivalents);
        result += QStringLiteral("</table>");
    }

    ui->textEdit->setHtml(result);
    documentShown(result.isEmpty() ? QString() : str);
}

// After each document that the view is given: it is shown at the zoom, and
// the entry of a suggestion on screen is a place in the history; the welcome
// page, an empty view and a suggestion without entries are none.
void Window::documentShown(const QString &picked)
{
    zoom->documentChanged();
    if (restoring)
        return;
    if (picked.isEmpty())
        history.leave();
    else
        history.visit({ui->comboBox->currentIndex(), ui->searchEdit->text(), picked,
                       ui->listWidget->currentRow()});
}

void Window::goBack()
{
    if (const std::optional<History::Place> place = history.back())
        restore(*place);
}

void Window::goForward()
{
    if (const std::optional<History::Place> place = history.forward())
        restore(*place);
}

// Shows a place of the history again: its key, its text and its list, with
// its suggestion current. The list is searched again, under the substring
// box and the limit as they are now, which are no part of the place.
void Window::restore(const History::Place &place)
{
    restoring = true;
    ui->searchEdit->setText(place.text);
    if (ui->comboBox->currentIndex() != place.key)
        ui->comboBox->setCurrentIndex(place.key);
    else
        updateSuggestions();

    int row = place.row;
    const QListWidgetItem *item = ui->listWidget->item(row);
    if (!item || item->text() != place.picked) {
        const QList<QListWidgetItem *> found =
            ui->listWidget->findItems(place.picked, Qt::MatchExactly);
        row = found.isEmpty() ? -1 : ui->listWidget->row(found.first());
    }
    ui->listWidget->setCurrentRow(row);
    restoring = false;
}

void Window::updateSuggestions()
{
    ui->listWidget->clear();

    const QString text = ui->searchEdit->text();
    if (text.isEmpty())
        return;

    const int limit = ui->numberEdit->text().toInt(nullptr, 10);
    SuggestionSearch search(searchMode());
    const SuggestionSearch::Result prefix = search.prefixPart(text, limit);
    if (prefix.error.isValid()) {
        qWarning() << prefix.error;
        return;
    }
    // One run of items, laid out once instead of once per item.
    ui->listWidget->insertItems(ui->listWidget->count(), prefix.values);

    if (ui->substringCheckBox->isChecked()) {
        const SuggestionSearch::Result substring =
            search.substringPart(text, limit - prefix.values.size());
        if (substring.error.isValid())
            qWarning() << substring.error;
        ui->listWidget->insertItems(ui->listWidget->count(), substring.values);
    }

    ui->listWidget->verticalScrollBar()->setSliderPosition(0);
}

void Window::versionInformation()
{
    QString text;
    QSqlQuery query{QString(), QSqlDatabase()};
    query.exec(QStringLiteral("select version,note from version;"));
    while (query.next()) {
        text += QStringLiteral("<b>Version ") + query.value(0).toString()
                + QStringLiteral("</b><br/>") + query.value(1).toString() + QStringLiteral("<p>");
    }
    QMessageBox::information(this, QStringLiteral("Version Information"), text, QMessageBox::Ok,
                             QMessageBox::NoButton);
}
