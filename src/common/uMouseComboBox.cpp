/*
 * Each mouse handler emits its signal with the button, the modifiers and the position rounded to
 * whole pixels. It then passes the event to QComboBox, so the usual popup behaviour is kept.
 */
#include "uMouseComboBox.h"

#include <QMouseEvent>

void TMouseComboBox::mousePressEvent(QMouseEvent *Event)
{
    emit OnMouseDown(Event->button(), Event->modifiers(), Event->position().toPoint());
    QComboBox::mousePressEvent(Event);
}

void TMouseComboBox::mouseMoveEvent(QMouseEvent *Event)
{
    emit OnMouseMove(Event->modifiers(), Event->position().toPoint());
    QComboBox::mouseMoveEvent(Event);
}

void TMouseComboBox::mouseReleaseEvent(QMouseEvent *Event)
{
    emit OnMouseUp(Event->button(), Event->modifiers(), Event->position().toPoint());
    QComboBox::mouseReleaseEvent(Event);
}
