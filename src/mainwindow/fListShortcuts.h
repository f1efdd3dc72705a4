#pragma once
// "Shortcuts": the fixed and the user-defined shortcuts, read only. The tags
// panel fills both grids.
#include <QDialog>

class QPushButton;
class QTableWidget;

class TfrmListShortcuts : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmListShortcuts(QWidget *parent = nullptr);

    QTableWidget *grdSC;
    QTableWidget *grdUserSC;
    QPushButton *btnOk;
};
