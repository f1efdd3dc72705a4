#pragma once
// A small borderless window showing a 65 x 65 thumbnail of an image file
// next to the mouse.
#include <QWidget>

class QLabel;

class TfrmTooltip : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmTooltip(QWidget *Parent = nullptr);
    QLabel *pmimgPreview;
};

// Loads FileName into the tip's thumbnail and places the tip at ScreenPoint,
// inside the screen. An unreadable file leaves the tip as it was. Showing
// and hiding the tip is the caller's.
void ShowImageTip(TfrmTooltip *Tip, const QString &FileName, QPoint ScreenPoint);
