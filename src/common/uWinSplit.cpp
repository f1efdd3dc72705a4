/*
 * Drives a splitter bar through a press, move and release cycle. A plain left press grabs the
 * mouse and shows a translucent overlay line on the parent, and each move shifts that line along
 * the target's axis, pulled back to where the limits stop the edge. Release removes the line and
 * gives the target its new fixed width or height, computed by NewTargetSize from the limits and
 * the parent's extent. Signals mark each stage.
 */
#include "uWinSplit.h"

#include <QMouseEvent>

TWinSplit::TWinSplit(QWidget *Parent) : QFrame(Parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setFocusPolicy(Qt::NoFocus);
    resize(100, 3);
}

void TWinSplit::SetTargetControl(QWidget *Target, TAlign Align)
{
    if (Target == this)
        return;
    // Only edge alignments can be resized; losing the target mid-drag first ends the drag,
    // applying its size to the old target.
    if (Target && (Align == alNone || Align == alClient))
        Target = nullptr;
    if (m_splitting && !Target)
        EndSplit();
    m_target = Target;
    m_align = Target ? Align : alNone;
    if (!Target)
        unsetCursor();
    else
        setCursor(sizesWidth() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TWinSplit::SetMinTargetSize(unsigned Value)
{
    // The minimum never exceeds a nonzero maximum: with a maximum of 200, a minimum of 250 is
    // stored as 200.
    if (m_limits.MaxTargetSize != 0 && Value >= m_limits.MaxTargetSize)
        Value = m_limits.MaxTargetSize;
    m_limits.MinTargetSize = Value;
}

void TWinSplit::SetMaxTargetSize(unsigned Value)
{
    // Zero means no maximum; otherwise it never drops below the minimum: with a minimum of 50, a
    // maximum of 30 is stored as 50.
    if (Value != 0 && Value <= m_limits.MinTargetSize)
        Value = m_limits.MinTargetSize;
    m_limits.MaxTargetSize = Value;
}

int TWinSplit::parentExtent() const
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return 0;
    return sizesWidth() ? parent->width() : parent->height();
}

void TWinSplit::FitTargetToParent()
{
    if (!m_limits.ParentSize || !m_target)
        return;
    const int extent = parentExtent();
    if (sizesWidth()) {
        if (m_align == alLeft && m_target->width() < 20)
            m_target->setFixedWidth(20);
        else if (m_align == alRight && m_target->width() > extent)
            m_target->setFixedWidth(extent - 20);
    } else {
        if (m_align == alTop && m_target->height() < 20)
            m_target->setFixedHeight(20);
        else if (m_align == alBottom && m_target->height() > extent)
            m_target->setFixedHeight(extent - 20);
    }
}

int TWinSplit::GetNewTargetSize(bool &Limited)
{
    Limited = false;
    if (!m_target)
        return 0;
    TSplitSide side = TSplitSide::Left;
    switch (m_align) {
    case alRight:
        side = TSplitSide::Right;
        break;
    case alTop:
        side = TSplitSide::Top;
        break;
    case alBottom:
        side = TSplitSide::Bottom;
        break;
    default:
        break;
    }
    const int size = sizesWidth() ? m_target->width() : m_target->height();
    const int offset = sizesWidth() ? m_dragOffset.x() : m_dragOffset.y();
    return NewTargetSize(side, size, offset, m_limits, parentExtent(), Limited);
}

void TWinSplit::showLine()
{
    if (!m_line)
        return;
    // The drag line is an overlay on the parent, one bar wide, at the offset.
    const QRect bar = geometry().translated(m_dragOffset);
    m_line->setGeometry(bar);
    m_line->raise();
    m_line->show();
}

void TWinSplit::BeginSplit()
{
    // Re-applied because the QPointer target may have been deleted, which clears the alignment and
    // cursor before the checks.
    SetTargetControl(m_target, m_align);
    if (!parentWidget() || !m_target)
        return;
    emit OnBeginSplit();
    m_splitting = true;
    grabMouse();
    m_dragOffset = QPoint();
    m_line = new QFrame(parentWidget());
    m_line->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_line->setStyleSheet(QStringLiteral("background: rgba(128,128,128,128)"));
    // The overlay lets mouse events through, so the bar keeps the drag.
    m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
    showLine();
}

void TWinSplit::MoveSplit(int X, int Y)
{
    emit OnMoveSplit();
    // The position is in the bar's own coordinates, so it becomes the line's shift from the bar,
    // on the resized axis only.
    if (sizesWidth())
        m_dragOffset.setX(X);
    else
        m_dragOffset.setY(Y);
    bool limited = false;
    const int size = GetNewTargetSize(limited);
    if (limited && m_target) {
        // The line stops where the limit puts the target's edge, however
        // far the mouse jumped past it.
        const int current = sizesWidth() ? m_target->width() : m_target->height();
        // Turns the limited size back into a shift: a left target 100 wide limited to 150 gives
        // +50, a right one -50, since its edge moves the other way.
        const int offset = (m_align == alLeft || m_align == alTop) ? size - current : current - size;
        if (sizesWidth())
            m_dragOffset.setX(offset);
        else
            m_dragOffset.setY(offset);
    }
    showLine();
}

void TWinSplit::EndSplit()
{
    // Cleared before the signal, so a handler that drops the target does not start a second
    // EndSplit.
    m_splitting = false;
    emit OnEndSplit();
    delete m_line;
    m_line = nullptr;
    releaseMouse();
    if (m_target) {
        bool limited = false;
        const int size = GetNewTargetSize(limited);
        if (sizesWidth())
            m_target->setFixedWidth(size);
        else
            m_target->setFixedHeight(size);
        emit OnResizedTarget();
    }
    m_dragOffset = QPoint();
}

void TWinSplit::mousePressEvent(QMouseEvent *Event)
{
    // Only a lone left button without modifiers starts a drag; every event still reaches QFrame.
    if (Event->button() == Qt::LeftButton && Event->buttons() == Qt::LeftButton
        && Event->modifiers() == Qt::NoModifier)
        BeginSplit();
    QFrame::mousePressEvent(Event);
}

void TWinSplit::mouseMoveEvent(QMouseEvent *Event)
{
    if (m_splitting)
        MoveSplit(Event->position().toPoint().x(), Event->position().toPoint().y());
    QFrame::mouseMoveEvent(Event);
}

void TWinSplit::mouseReleaseEvent(QMouseEvent *Event)
{
    if (m_splitting)
        EndSplit();
    QFrame::mouseReleaseEvent(Event);
}
