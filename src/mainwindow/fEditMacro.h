#pragma once
// "Edit Macro": a macro's name and the texts entered before and after the
// selection. The macros panel fills and reads the fields.
#include "uMacroText.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TfrmEditMacro : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEditMacro(QWidget *parent = nullptr);

    QLineEdit *txtMacroName;
    QPlainTextEdit *txtBefore;
    QPlainTextEdit *txtAfter;
    QPushButton *btnOk;
    QPushButton *btnCancel;
    QPushButton *btnHelp;
};
