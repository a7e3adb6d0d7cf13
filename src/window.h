// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef WINDOW_H
#define WINDOW_H

#include "history.h"
#include "searchmode.h"

#include <QMainWindow>
#include <QSqlDatabase>

class MainWindowUi;
class QKeyEvent;
class ViewZoom;

class Window : public QMainWindow
{
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    SearchMode searchMode() const;
    // The bad-file tests expect false here even for a dictionary of random bytes or of no bytes at
    // all, so an unreadable dictionary alone does not set it.
    bool hasStartupFailed() const { return startupFailed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private slots:
    void searchByChanged();
    void updateDefinition(const QString &str);
    // A query that fails here is logged as a QSqlError warning from window.cpp, and the bad-file
    // tests count those warnings for this function and for updateDefinition.
    void updateSuggestions();
    void versionInformation();

private:
    void openDatabase();
    bool leaveSearchField(const QKeyEvent *key);
    void clearSearch();
    void followScript(const QString &text);
    void documentShown(const QString &picked);
    void goBack();
    void goForward();
    void restore(const History::Place &place);

    MainWindowUi *ui;
    // Qt's default connection, which the tests forget after each window is destroyed so that the
    // next window can add it again.
    QSqlDatabase database;
    bool startupFailed;
    ViewZoom *zoom = nullptr;
    History history;
    bool restoring = false;
};

#endif // WINDOW_H
