#pragma once
// "Select Window": the open documents in tab order; OK (or a double-click)
// shows the chosen one.
#include <QDialog>

class QListWidget;
class QPushButton;

class TfrmWindowList : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWindowList(QWidget *parent = nullptr);

    QListWidget *lstWindows;
    QPushButton *btnOk;
    QPushButton *btnCancel;

private:
    void showChosen();
};
