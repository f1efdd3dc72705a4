#pragma once
// "Open a New Document": lists the templates of the template folder with a
// preview, lets the user change the template folder and the Normal
// template, and returns the template a new document starts from; it can
// also open a template itself for editing.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class TFramePavix;
class QToolButton;

class TfrmNew : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNew(QWidget *parent = nullptr);

    // The full path of the chosen template.
    QString SelectedTemplate;

    QLabel *lblHeading = nullptr;
    QLineEdit *txtTemplates = nullptr;
    QToolButton *spdTemplate = nullptr;
    QLineEdit *txtNormal = nullptr;
    QToolButton *spdNormalFile = nullptr;
    QListWidget *lvTemplates = nullptr;
    TFramePavix *ctlhtml = nullptr;
    QRadioButton *radDocument = nullptr;
    QRadioButton *radTemplate = nullptr;
    QPushButton *butOK = nullptr;
    QPushButton *butCancel = nullptr;
    QPushButton *btnHelp = nullptr;

    void FillTemplateList();
    void butOKClick();
    // The template folder in use after FillTemplateList.
    QString TemplateFolder() const { return m_folder; }

signals:
    void HelpRequested(const QString &selector);

private:
    void previewFile(const QString &FileName);
    void itemChosen(QListWidgetItem *Item, bool Preview);
    void spdTemplateClick();
    void spdNormalFileClick();

    QString m_folder;
};
