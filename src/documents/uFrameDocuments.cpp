/*
 * Connects the main frame to the document layer by implementing three interfaces and registering
 * them. TDocumentCommands forwards each frame command to the shown document window, directly
 * through run or through RunDocCommand via command, and does nothing when no window is shown;
 * operations not built yet throw ECommandNotBuiltYet. TFrameDocumentHost maps document tabs onto
 * the frame's tab bar and makes each document window a frameless, maximized MDI subwindow.
 * TFrameDocuments answers document queries from the global MDI and forwards file commands.
 * InstallFrameDocuments registers all of these for one frame; UninstallFrameDocuments withdraws
 * them before the host is freed.
 */
#include "uFrameDocuments.h"

#include "PelidorTextEditorLib_TLB.h"
#include "fDoc.h"
#include "fMain.h"
#include "uCommandRouting.h"
#include "uDDE.h"
#include "uDefinitions.h"
#include "uDocTransforms.h"
#include "uDocWindowCommands.h"
#include "uDocumentArea.h"
#include "uFileCommands.h"
#include "uFrameServices.h"
#include "uMDI.h"
#include "uOptions.h"
#include "uSystemHelpers.h"
#include "uTextHelpers.h"
#include "uVTDocument.h"
#include "uVTHTMLDocument.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <stdexcept>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <functional>

namespace {

// Resolved on each call from the installed document host, so null when no host is installed or it
// has no window; every use in this file asks again rather than keeping the pointer.
TfrmDoc *shownWindow()
{
    return DocumentHost() ? DocumentHost()->DocumentWindow() : nullptr;
}

// The frame's commands on the shown document window, each a direct call.
// Operations on the not-built-yet list refuse with ECommandNotBuiltYet, which
// the frame reports; the frame disables their items, so users meet the hint
// first.
class TDocumentCommands : public IDocumentCommands
{
public:
    // Each operation looks up the shown window at call time and is skipped when there is none, so
    // one object serves whichever document is shown.
    void Save() override { run([](TfrmDoc *w) { w->SaveDocument(); }); }
    void SaveAs() override { run([](TfrmDoc *w) { w->SaveDocumentAs(); }); }
    void SaveRemote() override { run([](TfrmDoc *w) { w->SaveRemote(); }); }
    void CloseWindow() override { run([](TfrmDoc *w) { w->close(); }); }
    // Print and the other TDocCommands operations go through RunDocCommand with the shown window
    // instead of calling the window directly.
    void Print() override { command([](TDocCommands &c) { c.Print(); }); }
    void PrintSetup() override { command([](TDocCommands &c) { c.PrintSetup(); }); }
    // Undo and Redo refresh the edit commands even when the window has no document.
    void Undo() override { run([](TfrmDoc *w) { if (w->GetDocument()) w->GetDocument()->Undo(); w->UpdateEditCommands(true); }); }
    void Redo() override { run([](TfrmDoc *w) { if (w->GetDocument()) w->GetDocument()->Redo(); w->UpdateEditCommands(true); }); }
    void CutToClipboard() override { run([](TfrmDoc *w) { w->GetActiveEditor()->cut(); w->UpdateEditCommands(true); }); }
    void CopyToClipboard() override { run([](TfrmDoc *w) { w->GetActiveEditor()->copy(); }); }
    void PasteFromClipboard() override { run([](TfrmDoc *w) { w->GetActiveEditor()->paste(); }); }
    void PasteAsTable() override { command([](TDocCommands &c) { c.PasteAsTable(); }); }
    void SmartPaste() override { command([](TDocCommands &c) { c.SmartPaste(); }); }
    void ShowFindDialog() override { run([](TfrmDoc *w) { w->ShowFindDialog(); }); }
    void ShowReplaceDialog() override { run([](TfrmDoc *w) { w->ShowReplaceDialog(); }); }
    void SelectAll() override { run([](TfrmDoc *w) { w->SelectAll(); }); }
    // The frame reports this exception; the same holds for every operation below that throws it.
    void CheckSpelling() override { throw ECommandNotBuiltYet("CheckSpelling"); }
    void ShowThesaurus() override { throw ECommandNotBuiltYet("ShowThesaurus"); }
    void InsertHorizontalRule() override { throw ECommandNotBuiltYet("InsertHorizontalRule"); }
    void InsertOrEditList() override { throw ECommandNotBuiltYet("InsertOrEditList"); }
    void InsertList() override { throw ECommandNotBuiltYet("InsertList"); }
    void InsertDefinitionList() override { throw ECommandNotBuiltYet("InsertDefinitionList"); }
    void ShowTablesWizard() override { throw ECommandNotBuiltYet("ShowTablesWizard"); }
    void InsertTargetID() override { throw ECommandNotBuiltYet("InsertTargetID"); }
    void InsertComment() override { throw ECommandNotBuiltYet("InsertComment"); }
    void InsertEmbed() override { throw ECommandNotBuiltYet("InsertEmbed"); }
    void InsertDateTime() override { command([](TDocCommands &c) { c.InsertDateTime(); }); }
    void InsertVersion() override { command([](TDocCommands &c) { c.InsertVersion(); }); }
    void InsertFileName() override { command([](TDocCommands &c) { c.InsertFileName(); }); }
    void InsertWindowsVersion() override { command([](TDocCommands &c) { c.InsertWindowsVersion(ThisPlatform); }); }
    void InsertUserName() override { command([](TDocCommands &c) { c.InsertUserName(); }); }
    void InsertCompanyName() override { command([](TDocCommands &c) { c.InsertCompanyName(); }); }
    void InsertPublishField() override { throw ECommandNotBuiltYet("InsertPublishField"); }
    void InsertFormCheckBox() override { throw ECommandNotBuiltYet("InsertFormCheckBox"); }
    void InsertFormText() override { throw ECommandNotBuiltYet("InsertFormText"); }
    void InsertFormHidden() override { throw ECommandNotBuiltYet("InsertFormHidden"); }
    void InsertFormPassword() override { throw ECommandNotBuiltYet("InsertFormPassword"); }
    void InsertFormRadio() override { throw ECommandNotBuiltYet("InsertFormRadio"); }
    void InsertFormReset() override { throw ECommandNotBuiltYet("InsertFormReset"); }
    void InsertFormSubmit() override { throw ECommandNotBuiltYet("InsertFormSubmit"); }
    void InsertFormTextArea() override { throw ECommandNotBuiltYet("InsertFormTextArea"); }
    void InsertFormSelect() override { throw ECommandNotBuiltYet("InsertFormSelect"); }
    void InsertFormImage() override { throw ECommandNotBuiltYet("InsertFormImage"); }
    void InsertFormFile() override { throw ECommandNotBuiltYet("InsertFormFile"); }
    void InsertFormButton() override { throw ECommandNotBuiltYet("InsertFormButton"); }
    void ShowFormWizard() override { throw ECommandNotBuiltYet("ShowFormWizard"); }
    void InsertFrameSet() override { throw ECommandNotBuiltYet("InsertFrameSet"); }
    void FormatFont() override { throw ECommandNotBuiltYet("FormatFont"); }
    void FormatParagraph() override { throw ECommandNotBuiltYet("FormatParagraph"); }
    void FormatBold() override { command([](TDocCommands &c) { c.FormatBold(); }); }
    void FormatItalic() override { command([](TDocCommands &c) { c.FormatItalic(); }); }
    void FormatUnderline() override { command([](TDocCommands &c) { c.FormatUnderline(); }); }
    void FormatCenter() override { command([](TDocCommands &c) { c.FormatCenter(); }); }
    void InsertParagraph() override { command([](TDocCommands &c) { c.InsertParagraph(); }); }
    void InsertLineBreak() override { command([](TDocCommands &c) { c.InsertLineBreak(); }); }
    void InsertNonBreakingSpace() override { command([](TDocCommands &c) { c.InsertNonBreakingSpace(); }); }
    void ShowDocumentProperties() override { throw ECommandNotBuiltYet("ShowDocumentProperties"); }
    void ShowMetaTags() override { throw ECommandNotBuiltYet("ShowMetaTags"); }
    void StripTags() override { command([](TDocCommands &c) { c.StripTags(); }); }
    void ConvertAbsoluteToRelative() override { command([](TDocCommands &c) { c.ConvertAbsoluteToRelative(); }); }
    void ConvertRelativeToAbsolute() override { command([](TDocCommands &c) { c.ConvertRelativeToAbsolute(); }); }
    void ConvertSelectionToTitleCase() override { command([](TDocCommands &c) { c.ConvertSelectionToTitleCase(); }); }
    void PublishDocument() override { throw ECommandNotBuiltYet("PublishDocument"); }
    void CalculateImageDimensions() override { throw ECommandNotBuiltYet("CalculateImageDimensions"); }
    void ShowAccessibilityCheck() override { throw ECommandNotBuiltYet("ShowAccessibilityCheck"); }
    void PreviewInLastBrowser() override
    {
        run([](TfrmDoc *w) {
            // The last-used browser path, trimmed; with no options object it is empty and the
            // fallback below is taken.
            const QString browser = VantorOptions ? VantorOptions->LastBrowserUsed().trimmed() : QString();
            const QString preview = w->GetPreviewFileName();
            // The current text goes to the preview file first; if writing fails the runtime_error
            // propagates and no browser starts.
            if (!WriteTextFile(preview, w->GetText()))
                throw std::runtime_error("The preview file could not be written.");
            // The stored browser is started only if it names an existing file; otherwise
            // ViewInLastBrowser opens the preview.
            if (!browser.isEmpty() && QFileInfo::exists(browser))
                ExternalPreview(browser, preview);
            else
                ViewInLastBrowser(preview);
        });
    }

    void InsertByKind(int) override { throw ECommandNotBuiltYet("InsertByKind"); }
    void InsertHeading(int Level) override { command([Level](TDocCommands &c) { c.InsertHeading(Level); }); }
    void ConvertTagCase(bool Upper) override
    {
        run([Upper](TfrmDoc *w) {
            // Tag case goes to the document itself, not through RunDocCommand, and the edit
            // commands refresh only when there is a document.
            if (w->GetDocument()) {
                w->GetDocument()->ConvertTagCase(Upper);
                w->UpdateEditCommands(true);
            }
        });
    }
    void ConvertCase(bool Upper) override { command([Upper](TDocCommands &c) { c.ConvertCase(true, !Upper); }); }
    // Documents keep the line ends they have; choosing a format says so.
    void SetLineEndFormat(int Format) override
    {
        // The status message appears even when no window is shown, since only the command is
        // guarded.
        command([Format](TDocCommands &c) { c.SetLineEndFormat(Format); });
        DocWindowPrompts().ShowStatus(QStringLiteral("The document keeps the line ends it has."));
    }
    void SelectMatchingTag(int) override { throw ECommandNotBuiltYet("SelectMatchingTag"); }
    QString TextToTable(const QString &Text) override { return ::TextToTable(Text); }

    // With no shown window these accessors answer neutrally: empty text, 0, or false.
    QString GetSelText() override { return shownWindow() ? shownWindow()->GetSelText() : QString(); }
    void SetSelText(const QString &Text) override
    {
        if (TfrmDoc *w = shownWindow())
            w->SetSelText(Text);
    }
    int GetSelStart() override { return shownWindow() ? shownWindow()->GetSelStart() : 0; }
    int GetSelLength() override { return shownWindow() ? shownWindow()->GetSelLength() : 0; }
    bool GetModified() override { return shownWindow() && shownWindow()->GetDirty(); }
    QString GetFileName() override { return shownWindow() ? shownWindow()->GetFileName() : QString(); }
    // Undo and redo are offered only when the document's count is above zero, and never without a
    // document.
    bool CanUndo() override { return document() && document()->GetUndoCount() > 0; }
    bool CanRedo() override { return document() && document()->GetRedoCount() > 0; }
    QString GetUndoText() override { return document() ? document()->GetUndoDescription(0) : QString(); }
    QString GetRedoText() override { return document() ? document()->GetRedoDescription(0) : QString(); }
    // True only when the shown document is a TVTHTMLDocument; false with no document.
    bool IsHTMLDocument() override { return dynamic_cast<TVTHTMLDocument *>(document()) != nullptr; }
    // CRLF is tested first because a CRLF text also contains a lone CR and LF. "a\r\nb\nc" gives
    // "win", "a\rb" gives "mac", "a\nb" gives "unix", and text with no line end, or no window,
    // gives "win".
    QString GetLineEndIndicator() override
    {
        const QString text = shownWindow() ? shownWindow()->GetText() : QString();
        if (text.contains(QLatin1String("\r\n")))
            return QStringLiteral("win");
        if (text.contains(QLatin1Char('\r')))
            return QStringLiteral("mac");
        return text.contains(QLatin1Char('\n')) ? QStringLiteral("unix") : QStringLiteral("win");
    }

private:
    static TVTDocument *document() { return shownWindow() ? shownWindow()->GetDocument() : nullptr; }
    // run calls the operation with the window directly, command hands it to RunDocCommand; both
    // are no-ops without a shown window.
    template <typename F>
    static void run(F &&Operation)
    {
        if (TfrmDoc *w = shownWindow())
            Operation(w);
    }
    template <typename F>
    static void command(F &&Operation)
    {
        if (TfrmDoc *w = shownWindow())
            RunDocCommand(w, Operation);
    }
};

// The frame's side of the documents: the document window lives in the
// frame's MDI client, the document tabs are the frame's tab bar.
class TFrameDocumentHost : public TDocumentHost
{
public:
    // m_frame is a QPointer, so once the frame is destroyed every call here does nothing and
    // TabIndex returns -1.
    explicit TFrameDocumentHost(TfrmMain *Frame) : m_frame(Frame) {}

    int TabCount() const override { return m_frame ? m_frame->TabCount() : 0; }
    void AppendTab(const QString &Caption) override
    {
        if (m_frame)
            m_frame->AppendTab(Caption);
    }
    void DeleteTab(int Index) override
    {
        if (m_frame)
            m_frame->DeleteTab(Index);
    }
    void SetTabCaption(int Index, const QString &Caption) override
    {
        if (!m_frame)
            return;
        // The tab bar is repainted after each caption change.
        m_frame->SetTabCaption(Index, Caption);
        m_frame->RepaintDocumentTabs();
    }
    int TabIndex() const override { return m_frame ? m_frame->TabIndex() : -1; }
    void SetTabIndex(int Index) override
    {
        if (!m_frame)
            return;
        m_frame->SetTabIndex(Index);
        // Before the frame has started it shows no tab's document itself.
        TVTDocument *doc = MDI ? MDI->Documents->GetDocument(Index) : nullptr;
        TfrmDoc *window = DocumentWindow();
        // The MDI switches only when a document sits at Index, the MDI is not busy, not all
        // documents are closing, that document is not already active, and the shown window allows
        // tab switching or none is shown; the active test keeps a click on the current tab from
        // switching again.
        if (doc && !MDI->Busy && !ClosingAllDocuments && MDI->ActiveDocument->GetDocument() != doc
            && (!window || window->IsTabSwitchEnabled()))
            MDI->SwitchTo(Index);
    }
    void RepaintDocumentTabs() override
    {
        if (m_frame)
            m_frame->RepaintDocumentTabs();
    }

protected:
    TfrmDoc *NewDocumentWindow() override
    {
        // No window is made without a frame and its MDI client; callers get null.
        if (!m_frame || !m_frame->mdiClient)
            return nullptr;
        auto *window = new TfrmDoc();
        QMdiSubWindow *sub = m_frame->mdiClient->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowFlags(Qt::FramelessWindowHint);
        // When the document window is destroyed its subwindow closes too, and with
        // WA_DeleteOnClose is deleted; sub as context drops the connection if the subwindow goes
        // first.
        QObject::connect(window, &QObject::destroyed, sub, [sub] { sub->close(); });
        TfrmMain *frame = m_frame;
        // The frame is the context object, so these repaint and refresh connections end when the
        // frame is destroyed.
        QObject::connect(window, &TfrmDoc::DocumentTabsChanged, frame, [frame] { frame->RepaintDocumentTabs(); });
        QObject::connect(window, &TfrmDoc::EditCommandsChanged, frame, [frame] { frame->UpdateCommandStates(); });
        sub->showMaximized();
        return window;
    }

private:
    QPointer<TfrmMain> m_frame;
};

// Holds the one frame host of the program; InstallFrameDocuments replaces it and
// UninstallFrameDocuments frees it.
std::unique_ptr<TFrameDocumentHost> &frameHost()
{
    static std::unique_ptr<TFrameDocumentHost> host;
    return host;
}

class TFrameDocuments : public IFrameDocuments
{
public:
    int GetCount() override { return MDI ? MDI->GetCount() : 0; }
    // Hands out the one m_commands object, which finds the shown window anew on each call; null
    // when no documents are open or none is shown.
    IDocumentCommands *GetActiveWindow() override { return (GetCount() > 0 && shownWindow()) ? &m_commands : nullptr; }
    // The shown TfrmDoc is itself the find and replace host; null when none is shown.
    IFindReplaceHost *GetFindReplaceTarget() override { return shownWindow(); }
    QString GetDocumentName(int Index) override
    {
        TVTDocument *doc = MDI ? MDI->Documents->GetDocument(Index) : nullptr;
        if (!doc)
            return QString();
        // A document's internet file name wins over its file name; an untitled document without
        // one yields an empty name, as does an index with no document.
        if (!doc->InternetFileName.isEmpty())
            return doc->InternetFileName;
        return doc->Untitled ? QString() : doc->FileName;
    }
    bool GetDocumentModified(int Index) override
    {
        TVTDocument *doc = MDI ? MDI->Documents->GetDocument(Index) : nullptr;
        return doc && doc->GetDirty();
    }
    bool IsBusy() override { return MDI && MDI->Busy; }
    void SwitchTo(int Index) override
    {
        if (MDI)
            MDI->SwitchTo(Index);
    }
    // Tab switching is allowed when no window is shown; otherwise the window decides.
    bool IsTabSwitchEnabled() override { return !shownWindow() || shownWindow()->IsTabSwitchEnabled(); }
    void FocusEditor() override
    {
        if (TfrmDoc *w = shownWindow())
            w->GetActiveEditor()->setFocus();
    }
    void OpenDocumentFile(const QString &FileName) override { ::OpenDocumentFile(FileName); }
    void NewFromNormalTemplate() override { ::NewFromNormalTemplate(); }
    void NewFromTemplate() override { ::NewFromTemplate(); }
    void NewFromTemplateFile(const QString &FileName) override { ::NewFromTemplateFile(FileName); }
    void NewDocument(int Kind) override
    {
        // A document window is made first; the new document is made only if that worked and the
        // MDI exists.
        if (CreateDocumentWindow(FileCommandsFrame()) && MDI)
            MDI->NewDocument(Kind);
    }
    void OpenFilesDialog() override { ::OpenFilesDialog(); }
    void OpenRemoteFile() override { ::OpenRemoteFile(); }
    void ImportTextFile() override { ::ImportTextFile(); }
    void SaveAllDocuments() override { ::SaveAllDocuments(); }
    bool CloseAllDocuments() override { return ::CloseAllDocuments(); }
    void ShowPreferences() override { ::ShowPreferences(); }

private:
    TDocumentCommands m_commands;
};

} // namespace

void InstallFrameDocuments(TfrmMain *Frame)
{
    // One TFrameDocuments serves every install; only the host is made anew for each frame.
    static TFrameDocuments documents;
    // Registration order is MDI host, document host, file-commands frame, frame documents;
    // uninstall undoes them in reverse.
    frameHost() = std::make_unique<TFrameDocumentHost>(Frame);
    if (MDI)
        MDI->SetHost(frameHost().get());
    SetDocumentHost(frameHost().get());
    SetFileCommandsFrame(Frame);
    SetFrameDocuments(&documents);
}

void UninstallFrameDocuments()
{
    // The frame documents and file-commands frame are cleared outright, but the document host and
    // MDI host only when they still point at this host, so a host set by other code stays.
    SetFrameDocuments(nullptr);
    SetFileCommandsFrame(nullptr);
    if (DocumentHost() == frameHost().get())
        SetDocumentHost(nullptr);
    if (MDI && MDI->GetHost() == frameHost().get())
        MDI->SetHost(nullptr);
    // The host is freed only after nothing registered here points at it.
    frameHost().reset();
}
