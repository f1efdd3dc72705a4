#pragma once
// The document-window manager: keeps the open documents in the order of
// the main window's document tabs (the document at list index i is the
// document of tab i), decides which one the document window shows, and
// opens, creates, names, saves and closes documents.
#include "uDocumentHost.h"
#include "uVTActiveDocument.h"
#include "uVTDocumentmanager.h"

#include <QString>

#include <memory>

class TMDI
{
public:
    TMDI();
    ~TMDI();
    TMDI(const TMDI &) = delete;
    TMDI &operator=(const TMDI &) = delete;

    // Set while the manager itself switches or removes documents: the tab
    // bar's click handler does nothing then.
    bool Busy = false;
    // The open documents, owned here; the adapter binds the shown one.
    const std::unique_ptr<TVTDocumentManager> Documents;
    const std::unique_ptr<TVTActiveDocument> ActiveDocument;

    // The main window's side (tab bar, document window); set by the main window.
    void SetHost(TMDIHost *Host) { m_host = Host; }
    TMDIHost *GetHost() const { return m_host; }

    int GetCount() const;
    IDocumentWindow *GetActiveWindow() const;
    TVTDocument *FindDocument(const QString &Name, bool Activate);
    void SwitchTo(int Index);
    void AddTab(const QString &Caption, TVTDocument *Doc);
    void RemoveActiveDocument();
    void CloseActiveDocument();
    void SetDocumentName(bool Remote, const QString &Name);
    bool OpenDocument(const QString &FileName, const QString &RemoteName, bool Untitled, int Kind);
    bool NewDocument(int Kind);
    void SaveAll();
    void ApplyValidityColors(TVTDocument *Doc);

    // A new document of a kind (a TDocumentType ordinal), for the caller.
    static std::unique_ptr<TVTDocument> CreateDocument(int Kind);
    // Takes a new document into the list and lets the document window
    // connect to it; returns it.
    TVTDocument *AddDocument(std::unique_ptr<TVTDocument> Doc);
    // The caption a tab shows for a path: its last component.
    static QString TabCaption(const QString &Name);

private:
    TMDIHost *m_host = nullptr;
};

// The one manager, created by the main window through CreateMDI.
extern TMDI *MDI;

// Creates the document manager and points MDI at it. The caller (the main
// frame, or a test) owns it; MDI is cleared when it is freed.
std::unique_ptr<TMDI> CreateMDI();
