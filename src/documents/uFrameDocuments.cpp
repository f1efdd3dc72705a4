#include "uFrameDocuments.h"

#include "PelidorTextEditorLib_TLB.h"
#include "fDoc.h"
#include "fMain.h"
#include "uCommandRouting.h"
#include "uDDE.h"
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
#include <QHash>
#include <QPointer>

#include <functional>

namespace {

TfrmDoc *shownWindow()
{
    return DocumentArea() ? DocumentArea()->DocumentWindow() : nullptr;
}

void wrap(TfrmDoc *w, const QString &open, const QString &close)
{
    w->InsertTag(open + w->GetSelText(), close, false);
}

// The frame's commands on the document window. Commands whose dialogs and
// operations do not exist yet do nothing.
class TDocumentCommands : public IDocumentCommands
{
public:
    using TOperation = std::function<void(TfrmDoc *)>;

    static const QHash<QString, TOperation> &operations()
    {
        static const QHash<QString, TOperation> table = {
            {QStringLiteral("Save"), [](TfrmDoc *w) { w->SaveDocument(); }},
            {QStringLiteral("SaveAs"), [](TfrmDoc *w) { w->SaveDocumentAs(); }},
            {QStringLiteral("SaveRemote"), [](TfrmDoc *w) { w->SaveRemote(); }},
            {QStringLiteral("CloseWindow"), [](TfrmDoc *w) { w->close(); }},
            {QStringLiteral("Undo"), [](TfrmDoc *w) { if (w->GetDocument()) w->GetDocument()->Undo(); }},
            {QStringLiteral("Redo"), [](TfrmDoc *w) { if (w->GetDocument()) w->GetDocument()->Redo(); }},
            {QStringLiteral("CutToClipboard"), [](TfrmDoc *w) { w->GetActiveEditor()->cut(); w->UpdateEditCommands(true); }},
            {QStringLiteral("CopyToClipboard"), [](TfrmDoc *w) { w->GetActiveEditor()->copy(); }},
            {QStringLiteral("PasteFromClipboard"), [](TfrmDoc *w) { w->GetActiveEditor()->paste(); }},
            {QStringLiteral("PasteAsTable"),
             [](TfrmDoc *w) { w->SetSelText(::TextToTable(QApplication::clipboard()->text())); }},
            {QStringLiteral("SmartPaste"),
             [](TfrmDoc *w) { w->SetSelText(SmartPasteText(QApplication::clipboard()->text())); }},
            {QStringLiteral("ShowFindDialog"), [](TfrmDoc *w) { w->ShowFindDialog(); }},
            {QStringLiteral("ShowReplaceDialog"), [](TfrmDoc *w) { w->ShowReplaceDialog(); }},
            {QStringLiteral("SelectAll"), [](TfrmDoc *w) { w->SelectAll(); }},
            {QStringLiteral("FormatBold"),
             [](TfrmDoc *w) {
                 const bool strong = VantorOptions && VantorOptions->HTMLStrongTag();
                 wrap(w, strong ? QStringLiteral("<STRONG>") : QStringLiteral("<B>"),
                      strong ? QStringLiteral("</STRONG>") : QStringLiteral("</B>"));
             }},
            {QStringLiteral("FormatItalic"),
             [](TfrmDoc *w) {
                 const bool em = VantorOptions && VantorOptions->HTMLEMTag();
                 wrap(w, em ? QStringLiteral("<EM>") : QStringLiteral("<I>"),
                      em ? QStringLiteral("</EM>") : QStringLiteral("</I>"));
             }},
            {QStringLiteral("FormatUnderline"), [](TfrmDoc *w) { wrap(w, QStringLiteral("<U>"), QStringLiteral("</U>")); }},
            {QStringLiteral("FormatCenter"),
             [](TfrmDoc *w) { wrap(w, QStringLiteral("<CENTER>"), QStringLiteral("</CENTER>")); }},
            {QStringLiteral("InsertParagraph"),
             [](TfrmDoc *w) {
                 if (VantorOptions && VantorOptions->ParaContainer())
                     wrap(w, QStringLiteral("<P>"), QStringLiteral("</P>"));
                 else
                     w->AppendToSelection(QStringLiteral("<P>"));
             }},
            {QStringLiteral("InsertNonBreakingSpace"), [](TfrmDoc *w) { w->AppendToSelection(QStringLiteral("&nbsp;")); }},
            {QStringLiteral("InsertLineBreak"), [](TfrmDoc *w) { w->SetSelText(LineBreakText(w->GetSelText())); }},
            {QStringLiteral("Print"), [](TfrmDoc *w) { RunDocCommand(w, [](TDocCommands &c) { c.Print(); }); }},
            {QStringLiteral("PrintSetup"), [](TfrmDoc *w) { RunDocCommand(w, [](TDocCommands &c) { c.PrintSetup(); }); }},
            {QStringLiteral("InsertDateTime"),
             [](TfrmDoc *w) { RunDocCommand(w, [](TDocCommands &c) { c.InsertDateTime(); }); }},
            {QStringLiteral("InsertVersion"),
             [](TfrmDoc *w) { RunDocCommand(w, [](TDocCommands &c) { c.InsertVersion(); }); }},
            {QStringLiteral("InsertFileName"),
             [](TfrmDoc *w) { RunDocCommand(w, [](TDocCommands &c) { c.InsertFileName(); }); }},
            {QStringLiteral("InsertUserName"),
             [](TfrmDoc *w) { RunDocCommand(w, [](TDocCommands &c) { c.InsertUserName(); }); }},
            {QStringLiteral("InsertCompanyName"),
             [](TfrmDoc *w) { RunDocCommand(w, [](TDocCommands &c) { c.InsertCompanyName(); }); }},
            {QStringLiteral("StripTags"), [](TfrmDoc *w) { RunDocCommand(w, [](TDocCommands &c) { c.StripTags(); }); }},
            {QStringLiteral("ConvertAbsoluteToRelative"),
             [](TfrmDoc *w) { RunDocCommand(w, [](TDocCommands &c) { c.ConvertAbsoluteToRelative(); }); }},
            {QStringLiteral("ConvertRelativeToAbsolute"),
             [](TfrmDoc *w) { RunDocCommand(w, [](TDocCommands &c) { c.ConvertRelativeToAbsolute(); }); }},
            {QStringLiteral("ConvertSelectionToTitleCase"),
             [](TfrmDoc *w) { RunDocCommand(w, [](TDocCommands &c) { c.ConvertSelectionToTitleCase(); }); }},
            {QStringLiteral("PreviewInLastBrowser"),
             [](TfrmDoc *w) {
                 const QString browser = VantorOptions ? VantorOptions->LastBrowserUsed().trimmed() : QString();
                 const QString preview = w->GetPreviewFileName();
                 WriteTextFile(preview, w->GetText());
                 if (!browser.isEmpty() && QFileInfo::exists(browser))
                     ExternalPreview(browser, preview);
                 else
                     ViewInLastBrowser(preview);
             }},
        };
        return table;
    }

    void perform(const char *name)
    {
        TfrmDoc *w = shownWindow();
        if (!w)
            return;
        const auto it = operations().constFind(QLatin1String(name));
        if (it == operations().constEnd())
            return;
        try {
            it.value()(w);
        } catch (...) {
        }
    }

#define VANTOR_DEFINE_OPERATION(name) \
    void name() override { perform(#name); }
    VANTOR_DOCUMENT_OPERATIONS(VANTOR_DEFINE_OPERATION)
#undef VANTOR_DEFINE_OPERATION

    void InsertByKind(int) override {}
    void InsertHeading(int Level) override
    {
        if (TfrmDoc *w = shownWindow())
            wrap(w, QStringLiteral("<H%1>").arg(Level), QStringLiteral("</H%1>").arg(Level));
    }
    void ConvertTagCase(bool Upper) override
    {
        if (TfrmDoc *w = shownWindow(); w && w->GetDocument()) {
            w->GetDocument()->ConvertTagCase(Upper);
            w->UpdateEditCommands(true);
        }
    }
    void ConvertCase(bool Upper) override
    {
        if (TfrmDoc *w = shownWindow())
            w->SetSelText(ConvertLetterCase(w->GetSelText(), !Upper));
    }
    void SetLineEndFormat(int) override {}
    void SelectMatchingTag(int) override {}
    QString TextToTable(const QString &Text) override { return ::TextToTable(Text); }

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
    bool CanUndo() override { return document() && document()->GetUndoCount() > 0; }
    bool CanRedo() override { return document() && document()->GetRedoCount() > 0; }
    QString GetUndoText() override { return document() ? document()->GetUndoDescription(0) : QString(); }
    QString GetRedoText() override { return document() ? document()->GetRedoDescription(0) : QString(); }
    bool IsHTMLDocument() override { return dynamic_cast<TVTHTMLDocument *>(document()) != nullptr; }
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
};

class TFrameDocuments : public IFrameDocuments
{
public:
    int GetCount() override { return MDI ? MDI->GetCount() : 0; }
    IDocumentCommands *GetActiveWindow() override { return (GetCount() > 0 && shownWindow()) ? &m_commands : nullptr; }
    IFindReplaceHost *GetFindReplaceTarget() override { return shownWindow(); }
    QString GetDocumentName(int Index) override
    {
        TVTDocument *doc = MDI ? MDI->Documents->GetDocument(Index) : nullptr;
        if (!doc)
            return QString();
        if (!doc->InternetFileName.isEmpty())
            return doc->InternetFileName;
        return doc->Untitled ? QString() : doc->FileName;
    }
    bool GetDocumentModified(int Index) override
    {
        TVTDocument *doc = MDI ? MDI->Documents->GetDocument(Index) : nullptr;
        return doc && doc->Dirty;
    }
    bool IsBusy() override { return MDI && MDI->Busy; }
    void SwitchTo(int Index) override
    {
        if (MDI)
            MDI->SwitchTo(Index);
    }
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
    if (!MDI)
        MDI = new TMDI();
    static TFrameDocuments documents;
    auto *area = new TDocumentArea(Frame, Frame);
    area->hide();
    MDI->SetHost(area);
    SetDocumentArea(area);
    SetFileCommandsFrame(Frame);
    SetFrameDocuments(&documents);
}
