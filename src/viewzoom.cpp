// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewzoom.h"

#include <QFont>
#include <QListWidget>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtGlobal>

#include <iterator>

namespace {

// The steps of a web browser's zoom, in percent.
const int levels[] = {50, 67, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
const int normalLevel = 4;
const int lastLevel = int(std::size(levels)) - 1;

// A notch of a mouse wheel turns it 15 degrees.
const int notch = 120;

} // namespace

ViewZoom::ViewZoom(QTextEdit *view, QListWidget *list, QObject *parent)
    : QObject(parent)
    , view(view)
    , list(list)
    , listPointSize(list->font().pointSizeF())
    , level(normalLevel)
{
    view->viewport()->installEventFilter(this);
    list->viewport()->installEventFilter(this);
}

int ViewZoom::percent() const
{
    return levels[level];
}

void ViewZoom::documentChanged()
{
    delete built;
    built = nullptr;
    if (level == normalLevel)
        return;
    built = view->document()->clone(this);
    scaleDocument();
}

void ViewZoom::zoomIn()
{
    setLevel(level + 1);
}

void ViewZoom::zoomOut()
{
    setLevel(level - 1);
}

void ViewZoom::resetZoom()
{
    setLevel(normalLevel);
}

// A read-only QTextEdit zooms on its own with Ctrl and the wheel, but only
// the text of the widget's font, which no entry uses.
bool ViewZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier))
        return false;

    wheelTurn += wheel->angleDelta().y();
    while (wheelTurn >= notch) {
        wheelTurn -= notch;
        zoomIn();
    }
    while (wheelTurn <= -notch) {
        wheelTurn += notch;
        zoomOut();
    }
    return true;
}

void ViewZoom::setLevel(int newLevel)
{
    newLevel = qBound(0, newLevel, lastLevel);
    if (newLevel == level)
        return;
    if (!built)
        built = view->document()->clone(this);
    level = newLevel;
    scaleDocument();

    // A font with only its size set takes the rest from the list's parent,
    // and with nothing set it is the list's font as before.
    QFont font;
    if (level != normalLevel)
        font.setPointSizeF(listPointSize * percent() / 100);
    list->setFont(font);

    if (level == normalLevel) {
        delete built;
        built = nullptr;
    }
}

// Gives every run of text in the view the format it was built with, its size
// scaled; at the normal size the document is again exactly as built.
void ViewZoom::scaleDocument()
{
    QTextDocument *document = view->document();
    const qreal defaultSize = built->defaultFont().pointSizeF();
    // Nothing of this is an edit to undo.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (QTextBlock block = built->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            if (level != normalLevel) {
                const qreal size = format.hasProperty(QTextFormat::FontPointSize)
                                       ? format.fontPointSize()
                                       : defaultSize;
                format.setFontPointSize(size * percent() / 100);
            }
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    cursor.endEditBlock();
    document->setUndoRedoEnabled(undo);
}
