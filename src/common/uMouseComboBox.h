/*
 * Exposes a QComboBox's mouse presses, moves and releases as signals, while inheriting all of its
 * constructors. Presses and releases carry the button, but moves carry only the modifiers and the
 * position.
 */
#pragma once
// A combo box that tells its mouse presses, moves and releases.
#include <QComboBox>

class TMouseComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;

signals:
    void OnMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers, QPoint Pos);
    void OnMouseMove(Qt::KeyboardModifiers Modifiers, QPoint Pos);
    void OnMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Modifiers, QPoint Pos);

protected:
    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
};
