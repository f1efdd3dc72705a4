#pragma once
// The document-window manager: keeps the open documents in the order of
// the main window's document tabs (the document at list index i is the
// document of tab i), decides which one the document window shows, and
// opens, creates, names, saves and closes documents.
#include "uDocumentHost.h"
#include "uVTActiveDocument.h"
#include "uVTDocumentmanager.h"

#include <QString>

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
    TVTDocumentManager *Documents = nullptr;
    TVTActiveDocument *ActiveDocument = nullptr;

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

    // A new document of a kind (a TDocumentType ordinal).
    static TVTDocument *CreateDocument(int Kind);
    // The caption a tab shows for a path: its last component.
    static QString TabCaption(const QString &Name);

private:
    TMDIHost *m_host = nullptr;
};

// The one manager, created by the main window.
extern TMDI *MDI;
