#pragma once
// Find, find again, replace and replace all in the shown document, with our
// own modeless Find and Replace dialogs.
#include "uTextBufferSearch.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;

// What find and replace needs of the document window and the frame.
class IFindReplaceHost {
public:
    virtual ~IFindReplaceHost() = default;
    virtual bool HasDocument() const = 0;
    virtual int GetSelStart() const = 0;
    virtual int GetSelEnd() const = 0;
    virtual QString GetSelText() const = 0;
    virtual void SelectRange(int start, int length) = 0;
    virtual void SetSelText(const QString &text) = 0;
    // An information box with OK.
    virtual void Inform(const QString &text) = 0;
    // A confirmation with Yes and No; true for Yes.
    virtual bool Confirm(const QString &text) = 0;
    // Clears the main window's status panel.
    virtual void ClearStatus() = 0;
    // Brackets a Replace All so that it is undone in one step.
    virtual void BeginUndoGroup(const QString &description) { Q_UNUSED(description); }
    virtual void EndUndoGroup() {}
};

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(bool withReplace, QWidget *parent = nullptr);

    QString FindText() const;
    void SetFindText(const QString &text);
    QString ReplaceText() const;
    bool MatchCase() const;
    bool WholeWord() const;

    QLineEdit *txtFind = nullptr;
    QLineEdit *txtReplace = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QCheckBox *chkWholeWord = nullptr;
    QPushButton *btnFindNext = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnReplaceAll = nullptr;
    QPushButton *btnCancel = nullptr;

signals:
    void OnFind();
    void OnReplace(bool all);
};

using TReplaceDialog = TFindDialog;

class TFindReplace : public QObject {
    Q_OBJECT
public:
    explicit TFindReplace(IFindReplaceHost *host, QWidget *dialogParent = nullptr);
    ~TFindReplace() override;

    void SetTextBuffer(ISearchBuffer *buffer) { Buffer = buffer; }
    void ShowFind();
    void ShowReplace();
    void FindAgain();
    bool CloseFindIfOpen();
    bool CloseReplaceIfOpen();

    void FindNext();
    void ReplaceOne();
    void ReplaceAll();

    TFindDialog *FindDialog() const { return m_findDialog; }
    TReplaceDialog *ReplaceDialog() const { return m_replaceDialog; }

    QString FindText;
    QString ReplaceText;
    int Position = 0;
    int Count = 0;
    bool MatchCase = false;
    bool WholeWord = false;
    ISearchBuffer *Buffer = nullptr;

    // The search run: where it began and whether it wrapped to the start.
    int SearchStart = 0;
    bool Wrapped = false;

private:
    void takeOptions(const TFindDialog *dialog);
    void startRun();

    IFindReplaceHost *m_host;
    QPointer<TFindDialog> m_findDialog;
    QPointer<TReplaceDialog> m_replaceDialog;
};

extern TFindReplace *FindReplace;

// Creates find and replace for a host and points FindReplace at it. The
// caller (the main frame, or a test) owns it; FindReplace is cleared when it
// is freed.
std::unique_ptr<TFindReplace> CreateFindReplace(IFindReplaceHost *Host, QWidget *DialogParent);
