// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef WINDOW_H
#define WINDOW_H

#include "searchmode.h"

#include <QMainWindow>
#include <QSqlDatabase>

class MainWindowUi;
class QKeyEvent;

class Window : public QMainWindow
{
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    SearchMode searchMode() const;
    bool hasStartupFailed() const { return startupFailed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private slots:
    void searchByChanged();
    void updateDefinition(const QString &str);
    void updateSuggestions();
    void versionInformation();

private:
    void openDatabase();

    MainWindowUi *ui;
    QSqlDatabase database;
    bool startupFailed;
};

#endif // WINDOW_H
