// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef VIEWZOOM_H
#define VIEWZOOM_H

#include <QObject>

class QEvent;
class QListWidget;
class QTextDocument;
class QTextEdit;

// Zooms an entry view and a list together, in steps, with the keys that call
// the slots and with Ctrl and the mouse wheel over either. The view's
// documents are left as they were built: only the sizes they are drawn at
// change, their own font sizes scaled with the rest.
class ViewZoom : public QObject
{
    Q_OBJECT

public:
    ViewZoom(QTextEdit *view, QListWidget *list, QObject *parent = nullptr);

    // Shows the document that the view was just given at the zoom.
    void documentChanged();

public slots:
    void zoomIn();
    void zoomOut();
    void resetZoom();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The zoom in percent of the normal size.
    int percent() const;
    void setLevel(int level);
    void scaleDocument();

    QTextEdit *const view;
    QListWidget *const list;
    const qreal listPointSize;
    int level;
    // Eighths of a degree that the wheel turned towards the next step.
    int wheelTurn = 0;
    // A copy of the view's document as it was built, while it is shown
    // zoomed: the sizes to scale from.
    QTextDocument *built = nullptr;
};

#endif // VIEWZOOM_H
