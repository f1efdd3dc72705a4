#pragma once
// A splitter bar that resizes one target widget lying along it: dragging
// the bar shows a line where the edge will go, and on release the target
// gets its new width (left or right target) or height (top or bottom).
#include "uControlRules.h"

#include <QFrame>
#include <QPointer>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TWinSplit : public QFrame
{
    Q_OBJECT
public:
    explicit TWinSplit(QWidget *Parent = nullptr);

    // The target and the side of its parent it lies along. A target aligned
    // none or client is refused: the bar is left without one.
    void SetTargetControl(QWidget *Target, TAlign Align);
    QWidget *TargetControl() const { return m_target; }
    TAlign Align() const { return m_align; }

    unsigned MinTargetSize() const { return m_limits.MinTargetSize; }
    void SetMinTargetSize(unsigned Value);
    unsigned MaxTargetSize() const { return m_limits.MaxTargetSize; }
    void SetMaxTargetSize(unsigned Value);
    bool ParentSize() const { return m_limits.ParentSize; }
    void SetParentSize(bool Value) { m_limits.ParentSize = Value; }
    bool Splitting() const { return m_splitting; }

    void FitTargetToParent();

signals:
    void OnBeginSplit();
    void OnMoveSplit();
    void OnEndSplit();
    void OnResizedTarget();

protected:
    virtual void BeginSplit();
    virtual void MoveSplit(int X, int Y);
    virtual void EndSplit();
    virtual int GetNewTargetSize(bool &Limited);

    void mousePressEvent(QMouseEvent *Event) override;
    void mouseMoveEvent(QMouseEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;

private:
    bool sizesWidth() const { return m_align == alLeft || m_align == alRight; }
    int parentExtent() const;
    void showLine();

    QPointer<QWidget> m_target;
    TAlign m_align = alNone;
    TSplitLimits m_limits;
    bool m_splitting = false;
    QPoint m_dragOffset;
    QFrame *m_line = nullptr;
};
