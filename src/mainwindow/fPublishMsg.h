#pragma once
// The notice shown before a document is published in place. Closing it
// (OK or Cancel) stores whether it is shown again.
#include <QDialog>

class QCheckBox;
class QPushButton;

class TfrmPublishMsg : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPublishMsg(QWidget *parent = nullptr);

    QCheckBox *chkNoShow;
    QPushButton *btnOk;
    QPushButton *btnCancel;

protected:
    void done(int result) override;
};
