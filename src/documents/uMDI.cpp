/*
 * Manages the open documents behind the main window's tabs. The document list owns each document,
 * and the active-document adapter binds the one the window shows. The host supplies the tab bar,
 * the window and the find and replace dialogs. Opening or creating a document adds it to the list
 * and binds it, then appends its tab, so list index and tab index stay equal. Removal deletes the
 * same index from both. SwitchTo rebinds the window with Busy raised, keeping view state and open
 * find dialogs.
 */
#include "uMDI.h"

#include "uDefinitions.h"
#include "uDocumentOptions.h"
#include "uVTASPDocument.h"
#include "uVTCSSDocument.h"
#include "uVTHTMLDocument.h"
#include "uVTJSDocument.h"
#include "uVTVBDocument.h"

#include <QFileInfo>

TMDI *MDI = nullptr;

namespace {

// Releases the busy flag on every way out.
class BusyGuard
{
public:
    // The guard holds a reference, so it writes straight into the manager's Busy. Its destructor
    // clears the flag even when the guarded code throws.
    explicit BusyGuard(bool &busy) : m_busy(busy) { m_busy = true; }
    ~BusyGuard() { m_busy = false; }

private:
    bool &m_busy;
};

} // namespace

TMDI::TMDI()
    : Documents(std::make_unique<TVTDocumentManager>())
    , ActiveDocument(std::make_unique<TVTActiveDocument>())
{
}

TMDI::~TMDI()
{
    // The adapter lets go of the shown document before the documents go.
    ActiveDocument->DetachDocument();
    // Documents are removed from the last one back, so each Remove takes the current end of the
    // list.
    while (Documents->GetCount() > 0)
        Documents->Remove(Documents->GetDocument(Documents->GetCount() - 1));
    // MDI is cleared only if it still points here, so freeing another manager leaves the global
    // alone.
    if (MDI == this)
        MDI = nullptr;
}

std::unique_ptr<TMDI> CreateMDI()
{
    auto manager = std::make_unique<TMDI>();
    MDI = manager.get();
    return manager;
}

TVTDocument *TMDI::AddDocument(std::unique_ptr<TVTDocument> Doc)
{
    TVTDocument *doc = Documents->Add(std::move(Doc));
    if (IDocumentWindow *window = GetActiveWindow())
        window->BindDocument(doc);
    return doc;
}

int TMDI::GetCount() const
{
    return Documents ? Documents->GetCount() : 0;
}

IDocumentWindow *TMDI::GetActiveWindow() const
{
    return m_host ? m_host->GetActiveDocumentWindow() : nullptr;
}

std::unique_ptr<TVTDocument> TMDI::CreateDocument(int Kind)
{
    switch (Kind) {
    case dtCSS: return std::make_unique<TVTCSSDocument>();
    case dtJavaScript: return std::make_unique<TVTJSDocument>();
    case dtVBScript: return std::make_unique<TVTVBDocument>();
    case dtASP: return std::make_unique<TVTASPDocument>();
    case dtText: return std::make_unique<TVTDocument>();
    default: return std::make_unique<TVTHTMLDocument>();
    }
}

QString TMDI::TabCaption(const QString &Name)
{
    // Example: for "C:\web\index.htm" the last separator is the backslash before "index.htm",
    // which is returned. A name with no separator leaves cut at -1 and comes back whole.
    qsizetype cut = -1;
    for (QChar separator : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        cut = qMax(cut, Name.lastIndexOf(separator));
    return Name.mid(cut + 1);
}

TVTDocument *TMDI::FindDocument(const QString &Name, bool Activate)
{
    // An empty name names no document (untitled ones have no name either).
    if (Name.isEmpty())
        return nullptr;
    TVTDocument *Result = nullptr;
    // The loop goes on past a match, so among documents with the same name the last one is
    // returned. An index that throws is skipped.
    for (int i = 0; i < GetCount(); ++i) {
        try {
            TVTDocument *doc = Documents->GetDocument(i);
            if (!doc || (doc->FileName != Name && doc->InternetFileName != Name))
                continue;
            Result = doc;
            if (Activate && m_host) {
                IDocumentWindow *window = GetActiveWindow();
                if (window && window->GetSetup())
                    m_host->SelectDocumentTab(i);
            }
        } catch (...) {
            // A document that cannot be looked at is not the one asked for.
        }
    }
    return Result;
}

void TMDI::SwitchTo(int Index)
{
    TVTDocument *doc = Documents ? Documents->GetDocument(Index) : nullptr;
    if (!doc)
        return;
    if (m_host)
        m_host->LockWindowUpdate(true);
    // The code records whether each dialog was open before closing it, so the dialog can be
    // reopened on the new document. If closing or saving the old view throws, neither dialog is
    // reopened.
    bool replaceOpen = false;
    bool findOpen = false;
    IFindReplaceDialogs *findReplace = m_host ? m_host->GetFindReplace() : nullptr;
    try {
        if (findReplace) {
            replaceOpen = findReplace->CloseReplaceIfOpen();
            findOpen = findReplace->CloseFindIfOpen();
        }
        if (ActiveDocument->HasDocument()) {
            ActiveDocument->SaveSelection();
            if (IDocumentWindow *window = GetActiveWindow())
                window->SaveViewState();
        }
    } catch (...) {
        replaceOpen = findOpen = false;
    }
    try {
        BusyGuard busy(Busy);
        // Busy stays set through the attach and the view restore. If either throws, the window is
        // unlocked before the exception goes on.
        ActiveDocument->AttachDocument(doc, true);
        IDocumentWindow *window = GetActiveWindow();
        if (window)
            window->RestoreViewState();
        // Shown marks a document that has been displayed once, so only its first display jumps to
        // the body start.
        if (!doc->Shown) {
            if (window)
                window->GotoBodyStart();
            doc->Shown = true;
        }
    } catch (...) {
        if (m_host)
            m_host->LockWindowUpdate(false);
        throw;
    }
    try {
        if (findReplace && replaceOpen) {
            findReplace->SetTextBuffer(doc);
            findReplace->ShowReplace();
        }
        // When both dialogs were open, the replace step already gave the buffer, so find only
        // shows.
        if (findReplace && findOpen) {
            if (!replaceOpen)
                findReplace->SetTextBuffer(doc);
            findReplace->ShowFind();
        }
    } catch (...) {
        // Reopening find and replace is a convenience: the switch has happened.
    }
    if (m_host)
        m_host->LockWindowUpdate(false);
}

void TMDI::AddTab(const QString &Caption, TVTDocument *Doc)
{
    Q_UNUSED(Doc);
    if (!m_host)
        return;
    // The tab is appended and selected; it matches the document AddDocument put last in the list.
    m_host->AppendTab(TabCaption(Caption));
    m_host->SetTabIndex(m_host->TabCount() - 1);
}

void TMDI::RemoveActiveDocument()
{
    TVTDocument *doc = ActiveDocument->GetDocument();
    if (!doc && m_host)
        doc = Documents->GetDocument(m_host->TabIndex());
    if (!doc)
        return;
    // The tab that goes is the removed document's own, so tab i keeps
    // showing document i.
    const int index = Documents->IndexOf(doc);
    // The adapter is detached before Remove, so it never holds the freed document. The index must
    // be read before removal, because the document then leaves the list.
    ActiveDocument->DetachDocument();
    Documents->Remove(doc);
    if (m_host && index >= 0 && index < m_host->TabCount())
        m_host->DeleteTab(index);
}

void TMDI::CloseActiveDocument()
{
    // While Busy is held, the tab bar's click handler does nothing as the tab goes.
    BusyGuard busy(Busy);
    RemoveActiveDocument();
}

void TMDI::SetDocumentName(bool Remote, const QString &Name)
{
    if (GetCount() <= 0 || !m_host)
        return;
    const int index = m_host->TabIndex();
    TVTDocument *doc = Documents->GetDocument(index);
    if (!doc)
        return;
    doc->Untitled = false;
    if (Remote) {
        doc->InternetFileName = Name;
        // A remote name is shown whole; a local path shows only its last component.
        m_host->SetTabCaption(index, Name);
    } else {
        doc->FileName = Name;
        m_host->SetTabCaption(index, TabCaption(Name));
    }
}

bool TMDI::OpenDocument(const QString &FileName, const QString &RemoteName, bool Untitled, int Kind)
{
    const QFileInfo info(FileName);
    if (!info.exists() || info.isDir()) {
        DocumentMessages().ShowError(QStringLiteral("The file %1 could not be found").arg(FileName));
        return false;
    }
    if (Kind == dtDefault) {
        // A suffix lookup that throws falls back to HTML.
        try {
            Kind = DocumentOptions::GetFileType(info.suffix());
        } catch (...) {
            Kind = dtHTML;
        }
    }
    TVTDocument *doc = AddDocument(CreateDocument(Kind));
    // On a failed load the document is already listed and may be bound, but has no tab yet. So it
    // is unbound and removed. The window then returns to the selected tab's document, or closes
    // when none are left.
    if (!doc->LoadFromFile(FileName)) {
        if (ActiveDocument->GetDocument() == doc)
            ActiveDocument->DetachDocument();
        Documents->Remove(doc);
        if (GetCount() > 0) {
            if (m_host)
                SwitchTo(m_host->TabIndex());
        } else if (IDocumentWindow *window = GetActiveWindow()) {
            window->CloseWindow();
        }
        return false;
    }
    doc->Untitled = Untitled;
    QString caption;
    // Untitled wins over a remote name, which wins over the path. Only the chosen name is stored
    // on the document.
    if (Untitled) {
        caption = QStringLiteral("Untitled");
    } else if (!RemoteName.isEmpty()) {
        caption = RemoteName;
        doc->InternetFileName = RemoteName;
    } else {
        caption = FileName;
        doc->FileName = FileName;
    }
    AddTab(caption, doc);
    if (IDocumentWindow *window = GetActiveWindow())
        window->SetDirty(false);
    ApplyValidityColors(doc);
    return true;
}

bool TMDI::NewDocument(int Kind)
{
    IDocumentWindow *window = GetActiveWindow();
    if (!window && m_host)
        window = m_host->CreateDocumentWindow();
    if (!window)
        return true;
    if (Kind == dtDefault)
        Kind = dtHTML;
    TVTDocument *doc = AddDocument(CreateDocument(Kind));
    doc->Untitled = true;
    AddTab(QStringLiteral("Untitled"), doc);
    if (IDocumentWindow *shown = GetActiveWindow())
        shown->SetDirty(false);
    ApplyValidityColors(doc);
    return true;
}

void TMDI::SaveAll()
{
    if (!m_host)
        return;
    const int current = m_host->TabIndex();
    TVTDocument *bound = ActiveDocument->GetDocument();
    // With no tab selected there is nothing to return to, and nothing is saved.
    if (current < 0)
        return;
    bool savedAs = false;
    bool saved = false;
    for (int i = 0; i < GetCount(); ++i) {
        try {
            TVTDocument *doc = Documents->GetDocument(i);
            IDocumentWindow *window = GetActiveWindow();
            if (!doc || !window)
                continue;
            // A remote document counts as named by InternetFileName, a local one by FileName.
            const bool named = doc->InternetFile ? !doc->InternetFileName.isEmpty() : !doc->FileName.isEmpty();
            if (named) {
                ActiveDocument->AttachDocument(doc, true);
                window->Save();
                saved = true;
            } else {
                // An unnamed document is switched to, tab and all, before SaveAs, so the document
                // being named is the one on screen.
                SwitchTo(i);
                m_host->SetTabIndex(i);
                window->SaveAs();
                savedAs = true;
            }
        } catch (...) {
            // One document that cannot be saved (the window has said why)
            // does not keep the others from being saved.
        }
    }
    try {
        // After any SaveAs the tab has moved, so the code switches back to the original one. With
        // only plain saves the tabs never moved, and rebinding the first bound document is enough.
        if (savedAs) {
            SwitchTo(current);
            m_host->SetTabIndex(current);
        } else if (saved && bound) {
            ActiveDocument->AttachDocument(bound, true);
        }
    } catch (...) {
        // Going back to the document shown before is a courtesy: the saves are done.
    }
}

void TMDI::ApplyValidityColors(TVTDocument *Doc)
{
    if (!Doc || !Doc->GetColorOptions())
        return;
    struct Rule
    {
        int index;
        quint32 colour;
        bool underline;
        bool curly;
    };
    // Style entry 0 takes the valid settings and entry 3 the invalid ones.
    const Rule rules[] = {
        {0, DocumentOptions::ValidColour(), DocumentOptions::ValidUnderline(), DocumentOptions::ValidCurlyUnderline()},
        {3, DocumentOptions::InValidColour(), DocumentOptions::InValidUnderline(), DocumentOptions::InValidCurlyUnderline()},
    };
    for (const Rule &rule : rules) {
        vantor::SyntaxColorStyle style;
        if (!Doc->GetColorStyle(rule.index, style))
            continue;
        // The colour is replaced only when the mask has the colour bit. The effects are replaced
        // only when it also has the effects bit. With underline and curly both set, the effects
        // carry both flags.
        if (style.mask & vantor::ColorMaskColor) {
            style.color = rule.colour;
            if (style.mask & vantor::ColorMaskEffects)
                style.effects = (rule.underline ? vantor::EffectUnderline : 0u)
                    + (rule.curly ? vantor::EffectCurlyUnderline : 0u);
        }
        Doc->SetColorStyle(rule.index, style);
    }
    Doc->ApplyColorStyles();
}
