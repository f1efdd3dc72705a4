#pragma once
// The one document window: shows the active document in one or two editor
// panes, with the pane title bars, the bottom bar (display toggles, weight
// label) and the file operations of the active document (open, new from a
// template, save with backups, Save As, the save question before a close
// and auto-save). The documents belong to the document manager MDI; every
// text and file property here reads and writes the active document.
#include "uDocFiles.h"
#include "uDocumentHost.h"
#include "uFindReplace.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QKeyEvent;
class QLabel;
class QMenu;
class QScrollBar;
class QSplitter;
class QToolButton;
class TGenericTextEditor;
class TVTDocument;
class TDocTextBuffer;

// Results of questions and of the close protocol.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// The questions and messages of the document window; tests answer them.
class IDocWindowPrompts
{
public:
    virtual ~IDocWindowPrompts() = default;
    // Yes, No and Cancel; answers mrYes, mrNo or mrCancel.
    virtual int AskYesNoCancel(const QString &Text) = 0;
    // A warning with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString &Text) = 0;
    virtual void ShowError(const QString &Text) = 0;
    virtual void ShowInformation(const QString &Text) = 0;
    virtual void ShowStatus(const QString &Text) = 0;
};
IDocWindowPrompts &DocWindowPrompts();
void SetDocWindowPrompts(IDocWindowPrompts *Prompts);

// Expands the "CREATE" template fields of a new document's text; set by
// the web-site code. Without it a text keeps its fields.
using TCreateFieldExpander = std::function<QString(const QString &Text, const QString &FileName, int &Count)>;
void SetCreateFieldExpander(TCreateFieldExpander Expander);

class TfrmDoc : public QWidget, public IDocumentWindow, public IFindReplaceHost
{
    Q_OBJECT
public:
    explicit TfrmDoc(QWidget *Owner = nullptr);
    ~TfrmDoc() override;

    // The insert operation of every command and dialog: replaces the
    // selection with Text + CloseText; unless NoToggle, markup that already
    // wraps the selection is taken off instead.
    virtual void InsertTag(const QString &Text, const QString &CloseText, bool NoToggle);
    virtual void SetBodyTag(const QString &Tag);
    virtual void SetHeadContent(const QString &Text);
    QString GetHead();
    void SetHead(const QString &Value);
    QString GetBodyTag();
    void FindTagBlock(const QString &StartText, const QString &EndText, QString &Found, bool CaretAfter,
                      bool SelectFound, bool Replace, const QString &NewText);
    void AppendToSelection(const QString &Text);

    // Selection of the active document; the other text primitives are the
    // command unit's (TDocCommands, run through RunDocCommand).
    int GetSelLength() const;
    void SelectAll();

    // IDocumentWindow
    bool GetSetup() const override { return FSetup; }
    void BindDocument(TVTDocument *Doc) override;
    void AttachActiveDocument(bool RestoreSel) override;
    void SaveViewState() override;
    void RestoreViewState() override;
    void GotoBodyStart() override;
    void SetDirty(bool Value) override;
    void Save() override { SaveDocument(); }
    void SaveAs() override { SaveDocumentAs(); }
    void CloseWindow() override { close(); }

    // Structure.
    TVTDocument *GetDocument() const;
    TGenericTextEditor *GetActiveEditor() const { return FActiveEditor; }
    bool IsFirstPaneActive() const;
    bool IsSplit() const;
    void ShowSplit(bool Show);
    void ActivateEditor(TGenericTextEditor *Editor, bool RestoreSel);
    void ShowDocumentInPane(TVTDocument *Doc, bool RestoreSel);
    void MarkDirty();
    bool IsTabSwitchEnabled() const { return FTabSwitchEnabled; }
    void NextDocumentTab(bool Forward);
    virtual void ActivateWindow();
    void SetDisplay();
    void ApplyWordWrap();
    void ShowHiddenFields(bool Show);
    void SetHideSelection(bool Hide);
    void ApplyTagHighlighting();
    void LoadColorSettings();
    void LoadEditorSettings();
    void UpdateDocWeight();
    void UpdateEditCommands(bool Full);
    // The panes' key hook, before the editor's own bindings and the frame's
    // shortcuts: key presses go to the key table, releases to FormKeyUp.
    // Handled stops the key.
    void DocumentWndProc(QKeyEvent *Message, bool &Handled);
    void FormKeyUp(QKeyEvent *Message, bool &Handled);
    void SetSelectionTimerSuspended(bool Suspended) { FSelectionTimerSuspended = Suspended; }

    // Properties of the active document.
    QString GetFileName() const;
    void SetFileName(const QString &Value);
    QString GetPreviewFileName() const;
    bool GetDirty() const;
    QString GetSelText() const override;
    void SetSelText(const QString &Value) override;
    QString GetText() const;
    void SetText(const QString &Value);
    int GetDocLength() const;
    bool GetSetupFlag() const { return FSetup; }
    bool GetPavixDirty() const { return FPavixDirty; }
    void SetPavixDirty(bool Value) { FPavixDirty = Value; }
    bool GetInternetFile() const;
    void SetInternetFile(bool Value);
    QString GetInternetFileName() const;
    void SetInternetFileName(const QString &Value);

    // File operations.
    void OpenFile(const QString &FileName, int Kind);
    void OpenRemoteFile(const QString &LocalFile, const QString &RemoteName, const FTP_SITE_INFO &Site);
    void ImportBrevantFile(const QString &FileName);
    void NewDocument(const QString &TemplateFile);
    void ApplyCreateFields();
    bool SaveDocument();
    bool SaveDocumentAs();
    bool SaveRemote();
    bool SaveToFile(const QString &FileName);
    int CheckSave();
    void AutoSaveDocument();
    void DeleteBackupSource();
    void ReleasePreview();
    // The backup source of the active document (a temporary copy of its
    // text as last opened or saved); empty when none.
    QString BackupSource() const;

    // Find and replace in the active document.
    bool PointFindReplaceAtDocument();
    void ShowFindDialog();
    void ShowReplaceDialog();
    void FindNext();

    // IFindReplaceHost
    bool HasDocument() const override { return GetDocument() != nullptr; }
    int GetSelStart() const override;
    int GetSelEnd() const override;
    void SelectRange(int start, int length) override;
    void Inform(const QString &text) override;
    bool Confirm(const QString &text) override;
    void ClearStatus() override;
    void BeginUndoGroup(const QString &description) override;
    void EndUndoGroup() override;

    // The close protocol: after each close request mrCancel when the user
    // cancelled at the save question, mrOk otherwise.
    int ModalResult = mrNone;
    bool IsClosed() const { return m_closed; }

    // Components.
    QWidget *panButtons = nullptr;
    QToolButton *spdSyntax = nullptr;
    QToolButton *spdTag = nullptr;
    QToolButton *spdGutter = nullptr;
    QToolButton *spdWordWrap = nullptr;
    QToolButton *spdFields = nullptr;
    QToolButton *spdInsert = nullptr;
    QToolButton *spdFormat = nullptr;
    QLabel *lblDocWeight = nullptr;
    QScrollBar *scrDocumentH = nullptr;
    QSplitter *splitEditors = nullptr;
    QWidget *splitEditors_pane1 = nullptr;
    QWidget *splitEditors_pane2 = nullptr;
    QWidget *panTop = nullptr;
    QWidget *Panel2 = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblTitle2 = nullptr;
    QLabel *lblDropDown = nullptr;
    QLabel *lblDropDown2 = nullptr;
    QToolButton *spdDocuments = nullptr;
    QToolButton *spdDocuments2 = nullptr;
    QToolButton *spdOpenDocument = nullptr;
    QToolButton *spdClose = nullptr;
    QToolButton *spdClose2 = nullptr;
    TGenericTextEditor *txtDocument = nullptr;
    TGenericTextEditor *txtDocument2 = nullptr;
    QMenu *popViewMain = nullptr;
    QTimer timAutoSave;
    QTimer timSelectionChanged;
    QTimer timCodeCompletion;

signals:
    // The edit commands' states may have changed (the frame updates them).
    void EditCommandsChanged(bool Full);
    // The document tabs need repainting (dirty marks).
    void DocumentTabsChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void FormCreate();
    bool FormCloseQuery();
    void FormClose();

    void spdSyntaxClick();
    void spdTagClick();
    void spdGutterClick();
    void spdWordWrapClick();
    void spdFieldsClick();
    void spdInsertClick();
    void spdDocumentsClick(QToolButton *Button);
    void spdOpenDocumentClick();
    void spdCloseClick();
    void spdClose2Click();
    void timAutoSaveTimer();
    void DocumentSelectionChange();
    // Once the selection or the text has settled: the weight label and
    // the edit commands follow the shown document.
    void timSelectionChangedTimer();

private:
    struct DocumentState
    {
        QString BackupSource;
        FTP_SITE_INFO RemoteSite;
        // The dirty state has been shown (tabs repainted).
        bool DirtyShown = false;
    };
    DocumentState &stateOf(TVTDocument *Doc) { return m_states[Doc]; }
    void forgetDocument(TVTDocument *Doc);
    void setActiveTitle(const QString &Text);
    void afterSaveRefresh();
    void paneFixUp(bool Pane2WasActive);
    void chooseDocument(QToolButton *Button, const std::function<void(int)> &Chosen);
    QString newBackupSource();
    void remoteNotAvailable();
    TMDIHost *host() const;

    bool FSelectionTimerSuspended = false;
    qint64 FLastSelectionTick = 0;
    bool FTabSwitchEnabled = true;
    TVTDocument *FPane1Document = nullptr;
    TVTDocument *FPane2Document = nullptr;
    QLabel *FActiveTitle = nullptr;
    bool FSetup = false;
    bool FActivating = false;
    bool FPavixDirty = false;
    // The status text of the last save that turned a document into UTF-8.
    QString m_encodingNotice;
    TGenericTextEditor *FActiveEditor = nullptr;
    QHash<TVTDocument *, DocumentState> m_states;
    std::unique_ptr<TDocTextBuffer> m_searchBuffer;
    bool m_closed = false;
};
