// SPDX-License-Identifier: GPL-3.0-or-later
#include "window.h"
#include "forms/mainwindowui.h"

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
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// The smallest text that sorts after every text beginning with `prefix`, or a
// null string when there is none (a prefix made only of U+10FFFF). SQLite
// compares text as UTF-8 bytes, which orders like code points, so bumping the
// last code point gives the exclusive upper end of the prefix range.
QString prefixUpperBound(const QString &prefix)
{
    int end = prefix.size();
    while (end > 0) {
        int start = end - 1;
        char32_t code = prefix.at(start).unicode();
        if (start > 0 && prefix.at(start).isLowSurrogate()
            && prefix.at(start - 1).isHighSurrogate()) {
            --start;
            code = QChar::surrogateToUcs4(prefix.at(start), prefix.at(end - 1));
        }
        if (code < 0x10FFFF) {
            char32_t next = code + 1;
            if (next >= 0xD800 && next < 0xE000)
                next = 0xE000;
            return prefix.left(start) + QString::fromUcs4(&next, 1);
        }
        end = start;
    }
    return QString();
}

// The trigram index over each search key's substring column, which
// orvantis-build writes beside the tables.
const char *trigramTable(Window::SearchMode mode)
{
    switch (mode) {
    case Window::English:
        return "english_trigram";
    case Window::IPA:
        return "dari_ipa_trigram";
    case Window::Dari:
        return "dari_dari_trigram";
    case Window::Glassman:
        break;
    }
    return "dari_glassman_trigram";
}

// An index query for rows that hold three-character runs of `text`, those
// starting every `step` characters and the last, or an empty string when the
// index cannot narrow the search: a text of fewer than three characters has
// no run, % and _ are wildcards that the index knows nothing of, and a broken
// surrogate would reach SQLite and the index in different forms. The runs are
// strings of their own, because the index keeps no positions to match a
// phrase with. A long paste is narrowed enough by its first runs.
QString trigramQuery(const QString &text, int step)
{
    const int maximumRuns = 16;
    const QVector<uint> codes = text.toUcs4();
    if (codes.size() < 3 || text.contains(QLatin1Char('%')) || text.contains(QLatin1Char('_'))
        || QString::fromUcs4(codes.constData(), codes.size()) != text)
        return QString();
    QStringList runs;
    const int last = codes.size() - 3;
    for (int i = 0; runs.size() < maximumRuns; i += step) {
        QString run = QString::fromUcs4(codes.constData() + std::min(i, last), 3);
        run.replace(QLatin1Char('"'), QLatin1String("\"\""));
        run = QLatin1Char('"') + run + QLatin1Char('"');
        if (!runs.contains(run))
            runs << run;
        if (i >= last)
            break;
    }
    return runs.join(QLatin1String(" AND "));
}

// Whether LIKE can match `text` only where a value holds it byte for byte.
// LIKE folds the case of ASCII letters and reads % and _ as wildcards, and it
// reads a broken UTF-8 sequence in a value as U+FFFD, as Qt does; a broken
// surrogate in the text reaches SQLite as U+FFFD too. For a text free of
// these, instr() finds the rows that may match, on Persian script in about
// two thirds of the time LIKE takes; LIKE still decides.
bool matchesAsWritten(const QString &text)
{
    for (const QChar c : text) {
        if ((c.unicode() < 0x80 && c.isLetter()) || c == QLatin1Char('%') || c == QLatin1Char('_')
            || c.isSurrogate() || c.unicode() == 0xFFFD)
            return false;
    }
    return true;
}

// The substring part's test on a key column: LIKE '%_text%', the text found
// from the value's second character on, % and _ being wildcards.
struct SubstringTest
{
    QString condition;
    QVariantList values; // bound in this order
};

SubstringTest substringTest(const QString &column, const QString &text)
{
    const QString pattern = QStringLiteral("%_") + text + QStringLiteral("%");
    if (matchesAsWritten(text))
        return {QStringLiteral("instr(%1, ?) > 0 and %1 like ?").arg(column), {text, pattern}};
    return {column + QStringLiteral(" like ?"), {pattern}};
}

void addBindValues(QSqlQuery &query, const QVariantList &values)
{
    for (const QVariant &value : values)
        query.addBindValue(value);
}

// The values of the query's rows, read in one run.
QStringList readValues(QSqlQuery &query)
{
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

// Fewer than `cap` rows that the index offers for `match`, as a JSON array
// in `rows`; their number, `cap` when there are more, or -1 when the index
// cannot be read.
int candidateRows(QSqlQuery &query, const QString &index, const QString &match, int cap,
                  QString *rows)
{
    query.prepare(QStringLiteral("select rowid from %1 where %1 match ? limit ?").arg(index));
    query.addBindValue(match);
    query.addBindValue(cap);
    if (!query.exec())
        return -1;
    const QStringList found = readValues(query);
    *rows = QLatin1Char('[') + found.join(QLatin1Char(',')) + QLatin1Char(']');
    return found.size();
}

// Finds the substring part's values through the key's trigram index, if the
// file has the index and the text suits it, and says whether it did. The
// LIKE on the base table still decides, since the index also folds the case
// of letters beyond ASCII. Without the index, or with one SQLite cannot
// read, the plain statement runs and gives the warnings it would give anyway.
//
// Fetching a candidate row costs twenty to fifty times as much as stepping
// through the key column's index in order, which stops once the list is
// full; the more so the fewer of the table's pages are cached. When matches
// are about as many as candidates, the two take as long at a million rows
// when the candidates number about sqrt(remaining * 20000), some 700 for a
// list of 25. Walking the whole column costs as much as fetching 20000 to
// 60000 candidates, so beyond 20000 the walk is the safer choice.
bool findThroughTrigrams(QSqlQuery &query, Window::SearchMode mode, const QString &text,
                         const SubstringTest &test, int remaining, QStringList *values)
{
    // Runs that do not overlap read a third of the index and mostly narrow
    // enough; when they do not, all runs together may.
    const QString cover = trigramQuery(text, 3);
    if (cover.isEmpty())
        return false;

    const int maximumCandidates = 20000;
    const int enough = int(std::sqrt(remaining * 20000.0));
    const QString index = QLatin1String(trigramTable(mode));
    const Window::KeyColumn key = Window::substringColumn(mode);
    QString rows;
    int found = candidateRows(query, index, cover, enough, &rows);
    QString every;
    if (found >= enough) {
        every = trigramQuery(text, 1);
        if (every != cover)
            found = candidateRows(query, index, every, enough, &rows);
    }
    if (found < 0 || (found >= enough && enough >= maximumCandidates))
        return false;

    if (found >= enough) {
        // So many rows hold every run that the text is most likely common,
        // and the column's first rows in order then fill the list.
        query.prepare(
            QStringLiteral("select distinct %2 from (select %2 from %1 order by %2 "
                           "limit ?) where %3 order by %2 limit ?")
                .arg(QLatin1String(key.table), QLatin1String(key.column), test.condition));
        query.addBindValue(50 * enough);
        addBindValues(query, test.values);
        query.addBindValue(remaining);
        if (query.exec()) {
            *values = readValues(query);
            if (values->size() == remaining)
                return true;
        }
        // It is not: fetch the candidates unless a walk through the whole
        // column would be cheaper.
        found = candidateRows(query, index, every, maximumCandidates, &rows);
        if (found < 0 || found >= maximumCandidates)
            return false;
    }

    // The candidates go back as one JSON array, so the index is read once.
    query.prepare(QStringLiteral("select distinct %2 from %1 where rowid in "
                                 "(select value from json_each(?)) and %3 "
                                 "order by %2 limit ?")
                      .arg(QLatin1String(key.table), QLatin1String(key.column), test.condition));
    query.addBindValue(rows);
    addBindValues(query, test.values);
    query.addBindValue(remaining);
    if (!query.exec())
        return false;
    *values = readValues(query);
    return true;
}

const char rowTemplate[] =
    "<tr><td style=\"font-family: Tahoma,sans-serif; text-align: left; background-color: "
    "rgb(235,235,235); padding: 3px; padding-right: 6px; font-weight: bold;\">%1</td>"
    "<td style=\"padding: 3px;\">%2</td></tr>";

const char tableOpening[] =
    "<table style=\"margin-bottom: 10px; font-size: 14pt; font-family: Charis SIL;\">";

const char *entryStatement(Window::SearchMode mode)
{
    switch (mode) {
    case Window::English:
        return "select distinct glassman,ipa,persian,dari.did from dari,english,lr where "
               "english.english=? and english.eid=lr.eid and lr.did=dari.did;";
    case Window::IPA:
        return "select distinct glassman,ipa,persian,did from dari where ipa=:string;";
    case Window::Dari:
        return "select distinct glassman,ipa,persian,did from dari where persian=:string;";
    case Window::Glassman:
        break;
    }
    return "select distinct glassman,ipa,persian,did from dari where glassman=:string;";
}

} // namespace

// Dari suggestions are listed from the headword list `dic`; their substring
// matches from the script form kept beside each headword.
Window::KeyColumn Window::prefixColumn(SearchMode mode)
{
    switch (mode) {
    case English:
        return {"english", "english"};
    case IPA:
        return {"dari", "ipa"};
    case Dari:
        return {"dic", "persian"};
    case Glassman:
        break;
    }
    return {"dari", "glassman"};
}

Window::KeyColumn Window::substringColumn(SearchMode mode)
{
    if (mode == Dari)
        return {"dari", "dari"};
    return prefixColumn(mode);
}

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

Window::SearchMode Window::searchMode() const
{
    const QString text = ui->comboBox->currentText();
    if (text == tr("Dari"))
        return Dari;
    if (text == tr("English"))
        return English;
    if (text == tr("IPA"))
        return IPA;
    return Glassman;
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
    query.prepare(QLatin1String(entryStatement(searchMode())));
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

    QSqlQuery query{QString(), QSqlDatabase()};
    // Rows are read once, in order: no need to keep them for going back.
    query.setForwardOnly(true);
    const int limit = ui->numberEdit->text().toInt(nullptr, 10);
    int remaining = limit;

    // A range on the key column keeps the test exact and case-sensitive while
    // letting SQLite walk the column's index instead of the whole table.
    const SearchMode mode = searchMode();
    const KeyColumn prefix = prefixColumn(mode);
    const QString upperBound = prefixUpperBound(text);
    const QString prefixSql = upperBound.isNull()
                                  ? QStringLiteral("select %2 from %1 where %2 >= ? "
                                                   "order by %2 limit ?")
                                  : QStringLiteral("select %2 from %1 where %2 >= ? and %2 < ? "
                                                   "order by %2 limit ?");
    query.prepare(prefixSql.arg(QLatin1String(prefix.table), QLatin1String(prefix.column)));
    query.addBindValue(text);
    if (!upperBound.isNull())
        query.addBindValue(upperBound);
    query.addBindValue(limit);
    if (!query.exec()) {
        qWarning() << query.lastError();
        return;
    }
    const QStringList prefixValues = readValues(query);
    // One run of items, laid out once instead of once per item.
    ui->listWidget->insertItems(ui->listWidget->count(), prefixValues);
    remaining -= prefixValues.size();

    // SQLite's LIKE reads its pattern only up to a NUL character, so a text
    // holding one would list values that do not contain it.
    if (ui->substringCheckBox->isChecked() && text.size() > 1 && remaining > 0
        && !text.contains(QChar::Null)) {
        const KeyColumn substring = substringColumn(mode);
        const SubstringTest test = substringTest(QLatin1String(substring.column), text);
        QStringList values;
        if (!findThroughTrigrams(query, mode, text, test, remaining, &values)) {
            query.prepare(QStringLiteral("select distinct %2 from %1 where %3 order by %2 limit ?")
                              .arg(QLatin1String(substring.table), QLatin1String(substring.column),
                                   test.condition));
            addBindValues(query, test.values);
            query.addBindValue(remaining);
            if (!query.exec())
                qWarning() << query.lastError();
            values = readValues(query);
        }
        ui->listWidget->insertItems(ui->listWidget->count(), values);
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
