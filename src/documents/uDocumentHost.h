#pragma once
// What the document objects, the document manager and the active-document
// adapter need of the windows around them. The document window implements
// IDocumentWindow, the main window TMDIHost, the find/replace component
// IFindReplaceDialogs; until they exist (and in tests) other
// implementations stand in. Messages to the user go through
// IDocumentMessages so that tests can read them.
#include <QString>

class TVTDocument;

// The one document window (the next unit's TfrmDoc), as the manager and
// the documents call it.
class IDocumentWindow
{
public:
    virtual ~IDocumentWindow() = default;

    // Creation has finished (the window's Setup property).
    virtual bool GetSetup() const = 0;
    // Connects a new document's events to the window: sets the adapter's
    // editor to the active pane's editor and the document's hooks.
    virtual void BindDocument(TVTDocument *Doc) = 0;
    // Called back by the adapter's AttachDocument once it has bound its
    // document to the active pane: the window updates its own view of it
    // (pane titles, the pane's document, highlighting).
    virtual void AttachActiveDocument(bool RestoreSel) = 0;
    // Keeps the editor's view state (scroll position, closed folds) in the
    // shown document, and brings it back.
    virtual void SaveViewState() = 0;
    virtual void RestoreViewState() = 0;
    // Puts the caret just after the BODY start tag.
    virtual void GotoBodyStart() = 0;
    virtual void SetDirty(bool Value) = 0;
    // Saves the shown document under its name / asks for a name.
    virtual void Save() = 0;
    virtual void SaveAs() = 0;
    // Closes the window (after the last document has gone).
    virtual void CloseWindow() = 0;
};

// The find and replace dialogs, as document switching needs them.
class IFindReplaceDialogs
{
public:
    virtual ~IFindReplaceDialogs() = default;
    virtual bool CloseReplaceIfOpen() = 0;
    virtual bool CloseFindIfOpen() = 0;
    virtual void SetTextBuffer(TVTDocument *Doc) = 0;
    virtual void ShowReplace() = 0;
    virtual void ShowFind() = 0;
};

// The main window's side of the document manager: its active MDI child,
// the document tab bar (tab i shows document i) and a few services.
class TMDIHost
{
public:
    virtual ~TMDIHost() = default;

    // The document window when it exists (the active MDI child); nullptr otherwise.
    virtual IDocumentWindow *GetActiveDocumentWindow() = 0;
    // Creates the document window for the first document (the file
    // commands' CreateDocumentWindow); nullptr when it cannot be made.
    virtual IDocumentWindow *CreateDocumentWindow() = 0;

    virtual int TabCount() const = 0;
    // Appends a tab; does not select it.
    virtual void AppendTab(const QString &Caption) = 0;
    virtual void DeleteTab(int Index) = 0;
    virtual void SetTabCaption(int Index, const QString &Caption) = 0;
    virtual int TabIndex() const = 0;
    // Selects a tab as a click would: the tab bar's handler switches the
    // window to that document unless the manager is busy.
    virtual void SetTabIndex(int Index) = 0;
    // The main window's SelectDocumentTab.
    virtual void SelectDocumentTab(int Index) { SetTabIndex(Index); }

    virtual void LockWindowUpdate(bool Lock) { Q_UNUSED(Lock); }
    virtual IFindReplaceDialogs *GetFindReplace() { return nullptr; }
};

class IDocumentMessages
{
public:
    virtual ~IDocumentMessages() = default;
    // An error box with an OK button.
    virtual void ShowError(const QString &Text) = 0;
};

// The messages in use: the user-interface services' error message unless
// others were set (tests).
IDocumentMessages &DocumentMessages();
void SetDocumentMessages(IDocumentMessages *Messages);
