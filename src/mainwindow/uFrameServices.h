#pragma once
// What the main frame needs of the documents and of the user: the open
// documents and the file commands (the document window and its manager
// provide them), and the questions and messages the frame shows. The frame
// reaches both through the accessors below, so tests can stand in for them.
#include <QString>

class IDocumentCommands;
class IFindReplaceHost;

class IFrameDocuments
{
public:
    virtual ~IFrameDocuments() = default;

    // The open documents, in tab order.
    virtual int GetCount() = 0;
    // The document window when a document is open, else null.
    virtual IDocumentCommands *GetActiveWindow() = 0;
    // The document window as find and replace works on it, else null.
    virtual IFindReplaceHost *GetFindReplaceTarget() = 0;
    // A document's remote name, else its file name, else empty (untitled).
    virtual QString GetDocumentName(int Index) = 0;
    virtual bool GetDocumentModified(int Index) = 0;
    // True while the manager itself switches or removes documents.
    virtual bool IsBusy() = 0;
    // Shows document Index in the document window.
    virtual void SwitchTo(int Index) = 0;
    // False while the document window must not switch documents.
    virtual bool IsTabSwitchEnabled() = 0;
    virtual void FocusEditor() = 0;

    // The file commands.
    virtual void OpenDocumentFile(const QString &FileName) = 0;
    virtual void NewFromNormalTemplate() = 0;
    virtual void NewFromTemplate() = 0;
    virtual void NewFromTemplateFile(const QString &FileName) = 0;
    // A new untitled document of a kind (a TDocumentType ordinal, 1 to 6).
    virtual void NewDocument(int Kind) = 0;
    virtual void OpenFilesDialog() = 0;
    virtual void OpenRemoteFile() = 0;
    virtual void ImportTextFile() = 0;
    virtual void SaveAllDocuments() = 0;
    // True when every document was closed (false after a cancelled question).
    virtual bool CloseAllDocuments() = 0;
    virtual void ShowPreferences() = 0;
};

class IFramePrompts
{
public:
    virtual ~IFramePrompts() = default;
    // A confirmation box with Yes and No.
    virtual bool AskYesNo(const QString &Text) = 0;
    // An error box with OK.
    virtual void ShowError(const QString &Text) = 0;
    // A plain message box.
    virtual void ShowMessage(const QString &Text) = 0;
    // The notice after a run that ended without its close step.
    virtual void ShowCrashNotice() = 0;
    // A start-up failure that ends the program: shows Text in an error box
    // and ends the process at once.
    virtual void FatalStartupError(const QString &Text) = 0;
};

// The services in use: the document window's once it is there (set by the
// document code or tests), else none (no document ever opens).
IFrameDocuments &FrameDocuments();
void SetFrameDocuments(IFrameDocuments *Documents);
// True once services were set (tests set stand-ins before the frame exists).
bool FrameDocumentsSet();

// Message boxes, unless tests set their own.
IFramePrompts &FramePrompts();
void SetFramePrompts(IFramePrompts *Prompts);
