// SPDX-License-Identifier: GPL-3.0-or-later
#include "window.h"
#include "forms/mainwindowui.h"
#include "suggestionsearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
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
    ui->searchEdit->installEventFilter(this);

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

// Enter or Down in the search field goes to the first suggestion, which shows
// its entry, and Escape clears the field and so the list.
bool Window::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != ui->searchEdit || event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);

    const QKeyEvent *key = static_cast<QKeyEvent *>(event);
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
    case Qt::Key_Escape:
        ui->searchEdit->clear();
        updateSuggestions();
        return true;
    default:
        return false;
    }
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
