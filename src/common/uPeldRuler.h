#pragma once
// A ruler along the top or left of a view: a tick every 5 pixels from
// Offset, a long one every 20, the distance written every 40.
#include <QWidget>

enum TRulerOrientation { roVertical, roHorizontal };

class TPeldRuler : public QWidget
{
    Q_OBJECT
public:
    explicit TPeldRuler(QWidget *Parent = nullptr);

    TRulerOrientation Orientation() const { return m_orientation; }
    void SetOrientation(TRulerOrientation Value);
    int Offset() const { return m_offset; }
    void SetOffset(int Value);
    bool ShowBorder() const { return m_showBorder; }
    void SetShowBorder(bool Value);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &Value);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    TRulerOrientation m_orientation = roHorizontal;
    int m_offset = 0;
    bool m_showBorder = false;
    QColor m_color;
};
