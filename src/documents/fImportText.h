#pragma once
// "Import Text File": converts a plain text file into HTML for insertion at
// the selection or into a new document.
#include <QDialog>

class QCheckBox;
class QRadioButton;
class QGroupBox;
class QPushButton;

class TfrmImportText : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportText(QWidget *parent = nullptr);

    QString ImportFileName;
    bool CreateNewDocument = false;
    QString ConvertedText;

    QRadioButton *optPre = nullptr;
    QRadioButton *optHTML = nullptr;
    QGroupBox *grpHTML = nullptr;
    QCheckBox *chkBR = nullptr;
    QCheckBox *chkP = nullptr;
    QRadioButton *chkInsert = nullptr;
    QRadioButton *chkNewDoc = nullptr;
    QPushButton *btnConvert = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnHelp = nullptr;

    // Converts the file; false (and the dialog stays open) when it cannot be read.
    bool btnConvertClick();

signals:
    // The help selector of the dialog's Help button.
    void HelpRequested(const QString &selector);

protected:
    void showEvent(QShowEvent *event) override;
};
