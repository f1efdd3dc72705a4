#pragma once
// A strip shaded from the button highlight colour (left) to the button
// shadow colour (right) in 64 steps.
#include <QWidget>
#include <array>
#include <cstdint>

class TGradPanel : public QWidget
{
    Q_OBJECT
public:
    explicit TGradPanel(QWidget *Parent = nullptr);

    const std::array<std::uint32_t, 64> &Ramp() const { return m_ramp; }
    void BuildRamp(bool Reversed);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    std::array<std::uint32_t, 64> m_ramp{};
};
