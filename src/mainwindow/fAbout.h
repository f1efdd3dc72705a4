#pragma once
// The about box: the splash picture with the version; a click anywhere or
// any key released closes it.
#include <QDialog>

class QLabel;

class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    QLabel *lblVersion;
    QLabel *lblNotice;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
};
