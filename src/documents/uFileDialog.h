#pragma once
// The one way the program asks the user for a file: a facade over the open
// and save dialogs, with the "Open As" document-type choice for opening
// documents. The dialogs are Qt's own (not the desktop's), so the choice
// can sit inside them.
#include "uDefinitions.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QWidget;

// Options of the open and save dialogs, as bit sets.
enum TOpenOption : unsigned {
    ofHideReadOnly = 1u << 0,
    ofAllowMultiSelect = 1u << 1,
    ofPathMustExist = 1u << 2,
    ofFileMustExist = 1u << 3,
    ofOverwritePrompt = 1u << 4,
    ofOldStyleDialog = 1u << 5,
};
using TOpenOptions = unsigned;

enum TPTOpenOption : unsigned {
    ptofAllowMultiselect = 1u << 0,
    ptofFileMustExist = 1u << 1,
    ptofHideReadOnly = 1u << 2,
    ptofPathMustExist = 1u << 3,
    ptofOverwritePrompt = 1u << 4,
};
using TPTOpenOptions = unsigned;

// Turns a filter in the stored form ("Name (*.a, *.b)|*.a;*.b|...") into the
// name filters of a Qt file dialog: the description, then the masks in the
// parentheses Qt reads, which the dialogs hide, so each entry reads as the
// description alone (a description without masks of its own gets them).
QStringList FilterToNameFilters(const QString &Filter);

// An open dialog with an "Open As" document-type list below its controls.
class TTypeOpenDialog : public QFileDialog
{
    Q_OBJECT
public:
    explicit TTypeOpenDialog(QWidget *Owner = nullptr);

    // The type chosen when the dialog closed.
    TDocumentType DocumentType() const { return m_documentType; }
    // Another dialog this one is associated with; never itself, cleared
    // when the other one goes away.
    void SetAssociated(TTypeOpenDialog *Other);
    TTypeOpenDialog *Associated() const { return m_associated; }

    QWidget *clientPanel = nullptr;
    QComboBox *favcombo = nullptr;
    QLabel *ftype = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDocumentType m_documentType = dtDefault;
    TTypeOpenDialog *m_associated = nullptr;
};

class TFileDialog
{
public:
    explicit TFileDialog(QWidget *Owner);
    ~TFileDialog();
    TFileDialog(const TFileDialog &) = delete;
    TFileDialog &operator=(const TFileDialog &) = delete;

    bool Execute();

    QStringList Files;
    bool UseWinDialog = true;
    bool OpenFile = false;
    bool Preview = false;
    bool FileTypeCheck = false;
    QString Filter;
    QString InitialDir;
    QString Title;
    QString DefaultExt;
    QString Filename;
    int FilterIndex = 0;
    TOpenOptions WinOptions = 0;
    TPTOpenOptions CustomOptions = 0;

    TDocumentType FileType() const { return m_fileType; }

private:
    bool runDialog(QFileDialog &dialog, bool open, TOpenOptions options);

    QWidget *m_owner = nullptr;
    TDocumentType m_fileType = dtDefault;
};

// Lets the user pick a file for a link or image reference. DocumentFile is
// the active document's file (empty when untitled): the result is the
// chosen file relative to its folder with "/" separators, or a file URL
// for an untitled document; StartFolder becomes the chosen file's folder.
// Result is empty when the user cancelled.
void ChooseLinkFile(QWidget *Owner, const QString &Filter, const QString &CurrentValue, QString &Result,
                    QString &StartFolder, const QString &DocumentFile);
