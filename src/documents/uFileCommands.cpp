/*
 * Carries out the file commands around the single document window. Each command that needs a
 * document gets the window through readyWindow, which goes through CreateDocumentWindow and the
 * registered document host and refuses a window that is not yet set up; the window then creates,
 * opens or imports the document. The frame and the preferences handler are function-local statics
 * set from outside. Most commands catch exceptions and pass them to ReportFailure rather than
 * letting them leave the command. CloseAllDocuments sets ClosingAllDocuments for its whole run, so
 * tab clicks do nothing while windows close.
 */
#include "uFileCommands.h"
#include "uFailures.h"

#include "fDoc.h"
#include "PelidorTextEditorLib_TLB.h"
#include "fImportText.h"
#include "fNew.h"
#include "uDefinitions.h"
#include "uDocumentArea.h"
#include "uFileDialog.h"
#include "uMDI.h"
#include "uOptions.h"
#include "uSystemHelpers.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTabBar>

namespace {

// A scoped wait cursor: the constructor pushes it onto the override cursor stack and the
// destructor pops it, so every return path restores the cursor. normal only changes the top cursor
// to an arrow, for example while a modal dialog waits, without popping it.
class HourGlass
{
public:
    HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourGlass() { QApplication::restoreOverrideCursor(); }
    void normal() { QApplication::changeOverrideCursor(Qt::ArrowCursor); }
};

TPreferencesHandler &preferencesHandler()
{
    static TPreferencesHandler handler;
    return handler;
}

// Held in a QPointer, so the frame reads as null after it is destroyed.
QPointer<QWidget> &frame()
{
    static QPointer<QWidget> widget;
    return widget;
}

// The window of the file commands, set up and ready.
TfrmDoc *readyWindow(QWidget *Owner)
{
    TfrmDoc *window = CreateDocumentWindow(Owner);
    // A window that is still being set up counts as none, so callers skip their command instead of
    // using it.
    return (window && window->GetSetup()) ? window : nullptr;
}

} // namespace

void SetPreferencesHandler(TPreferencesHandler Handler)
{
    preferencesHandler() = std::move(Handler);
}

void ShowPreferencesPage(const QString &PageCaption)
{
    if (preferencesHandler())
        preferencesHandler()(PageCaption);
}

void SetFileCommandsFrame(QWidget *Frame)
{
    frame() = Frame;
}

QWidget *FileCommandsFrame()
{
    return frame();
}

TfrmDoc *CreateDocumentWindow(QWidget *Owner)
{
    Q_UNUSED(Owner);
    HourGlass hourGlass;
    TDocumentHost *area = DocumentHost();
    if (!area)
        return nullptr;
    // While the manager holds documents no window is created; the host's current window is
    // returned, or null when it is closing.
    if (MDI && MDI->GetCount() > 0)
        return area->DocumentWindow();
    TfrmDoc *window = nullptr;
    // Any exception while creating the window is shown to the user as an error and turns into a
    // null result.
    try {
        window = area->EnsureDocumentWindow();
    } catch (...) {
        DocWindowPrompts().ShowError(QStringLiteral("An error occured while trying to create this document."));
        return nullptr;
    }
    // Focus goes to the window and then to its active editor, so that typing lands in the editor.
    if (window && window->GetActiveEditor()) {
        window->setFocus();
        window->GetActiveEditor()->setFocus();
    }
    return window;
}

void NewFromTemplate()
{
    HourGlass hourGlass;
    TfrmNew dialog(FileCommandsFrame());
    // The cursor turns back into an arrow while the dialog waits for the user; the HourGlass still
    // pops it on return.
    hourGlass.normal();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Choosing the template whose path equals GetBrevantPath runs that program instead of making a
    // document.
    if (!dialog.SelectedTemplate.isEmpty() && dialog.SelectedTemplate == GetBrevantPath()) {
        RunBrevant();
        return;
    }
    if (TfrmDoc *window = readyWindow(FileCommandsFrame()))
        window->NewDocument(dialog.SelectedTemplate);
}

void NewFromNormalTemplate()
{
    try {
        if (TfrmDoc *window = readyWindow(FileCommandsFrame()))
            window->NewDocument(VantorOptions ? VantorOptions->NormalTemplate() : QString());
    } catch (...) {
        ReportFailure(QStringLiteral("NewFromNormalTemplate"), CurrentExceptionText());
    }
}

void NewFromTemplateFile(const QString &FileName)
{
    try {
        // A template file that does not exist is ignored without a message.
        if (!QFileInfo::exists(FileName))
            return;
        if (TfrmDoc *window = readyWindow(FileCommandsFrame()))
            window->NewDocument(FileName);
    } catch (...) {
        ReportFailure(QStringLiteral("NewFromTemplateFile"), CurrentExceptionText());
    }
}

void OpenFilesDialog()
{
    TFileDialog dialog(FileCommandsFrame());
    HourGlass hourGlass;
    dialog.OpenFile = true;
    if (VantorOptions) {
        dialog.Preview = VantorOptions->DlgPreview();
        dialog.DefaultExt = VantorOptions->DefaultDocExtension();
        dialog.InitialDir = VantorOptions->DocumentDirectory();
    }
    dialog.Filter = DocumentFilter;
    dialog.Title = QStringLiteral("Open File");
    // Both option sets ask for several existing files; which set takes effect depends on whether
    // TFileDialog runs its plain or its custom path.
    dialog.WinOptions = ofHideReadOnly | ofAllowMultiSelect | ofPathMustExist | ofFileMustExist;
    dialog.CustomOptions = ptofAllowMultiselect | ptofFileMustExist | ptofHideReadOnly | ptofPathMustExist;
    dialog.FileTypeCheck = true;
    if (!dialog.Execute())
        return;
    if (VantorOptions)
        VantorOptions->SetLastHTMLDir(QFileInfo(dialog.Filename).path());
    // Each file has its own try block, so a failure on one is reported and the rest still open; a
    // file the manager already finds is skipped.
    for (const QString &file : dialog.Files) {
        try {
            if (MDI && MDI->FindDocument(file, true))
                continue;
            if (TfrmDoc *window = readyWindow(FileCommandsFrame()))
                window->OpenFile(file, dialog.FileType());
        } catch (...) {
            ReportFailure(QStringLiteral("OpenFilesDialog"), CurrentExceptionText());
        }
        // Queued events are handled between files, before the next one opens.
        QCoreApplication::processEvents();
    }
}

void OpenDocumentFile(const QString &FileName)
{
    try {
        if (!QFileInfo::exists(FileName))
            return;
        if (MDI && MDI->FindDocument(FileName, true))
            return;
        if (TfrmDoc *window = readyWindow(FileCommandsFrame()))
            window->OpenFile(FileName, dtDefault);
    } catch (...) {
        ReportFailure(QStringLiteral("OpenDocumentFile"), CurrentExceptionText());
    }
}

void OpenRemoteFile()
{
    DocWindowPrompts().ShowError(
        QStringLiteral("Opening files from a remote site is not available in this version."));
}

void OpenRemoteDocument(const QString &LocalFile, const QString &RemoteName, const FTP_SITE_INFO &Site)
{
    try {
        if (TfrmDoc *window = readyWindow(FileCommandsFrame()))
            window->OpenRemoteFile(LocalFile, RemoteName, Site);
    } catch (...) {
        ReportFailure(QStringLiteral("OpenRemoteDocument"), CurrentExceptionText());
    }
}

void ImportTextFile()
{
    TFileDialog dialog(FileCommandsFrame());
    dialog.OpenFile = true;
    if (VantorOptions) {
        dialog.Preview = VantorOptions->DlgPreview();
        dialog.DefaultExt = VantorOptions->DefaultDocExtension();
        dialog.InitialDir = VantorOptions->DocumentDirectory();
    }
    dialog.Filter = ImportTextFilter;
    dialog.Title = QStringLiteral("Select Text File To Import");
    dialog.WinOptions = ofHideReadOnly | ofPathMustExist | ofFileMustExist;
    dialog.CustomOptions = ptofHideReadOnly | ptofPathMustExist | ptofFileMustExist;
    if (!dialog.Execute())
        return;
    if (VantorOptions)
        VantorOptions->SetLastHTMLDir(QFileInfo(dialog.Filename).path());
    TfrmImportText import(FileCommandsFrame());
    import.ImportFileName = dialog.Filename;
    // With no document open, the import dialog is told to create a new document.
    if (!MDI || MDI->GetCount() <= 0)
        import.CreateNewDocument = true;
    if (import.exec() != QDialog::Accepted)
        return;
    // For a new document one is made from the normal template first and the converted text
    // replaces its whole text; otherwise the text replaces the selection of the shown document.
    if (import.CreateNewDocument) {
        NewFromNormalTemplate();
        if (TfrmDoc *window = DocumentHost() ? DocumentHost()->DocumentWindow() : nullptr)
            window->SetText(import.ConvertedText);
    } else if (TfrmDoc *window = DocumentHost() ? DocumentHost()->DocumentWindow() : nullptr) {
        window->SetSelText(import.ConvertedText);
    }
}

void SaveAllDocuments()
{
    if (MDI)
        MDI->SaveAll();
}

bool CloseAllDocuments()
{
    HourGlass hourGlass;
    ClosingAllDocuments = true;
    bool cancelled = false;
    try {
        TDocumentHost *area = DocumentHost();
        // Documents are closed one at a time through the shown window until no tabs remain or the
        // run counts as cancelled.
        while (area && area->TabCount() > 0 && !cancelled) {
            TfrmDoc *window = area->DocumentWindow();
            if (!window) {
                // Tabs without a window to close them: nothing can be saved.
                cancelled = true;
                break;
            }
            // The tab count before the close is compared with the count after it, so a close that
            // neither removes a tab nor reports a cancel still ends the loop.
            const int before = area->TabCount();
            QString name = window->GetFileName();
            DocWindowPrompts().ShowStatus(QStringLiteral("Closing ") + name);
            // The guard turns null if the close destroys the window, so ModalResult is read only
            // while the window still exists.
            QPointer<TfrmDoc> guard(window);
            window->close();
            // Queued events from the close are handled before the window and the tab count are
            // checked.
            QCoreApplication::processEvents();
            // Example: with three tabs, if the second close leaves the window open with mrCancel,
            // the loop stops and the function returns false with two documents still open.
            if (guard && !guard->IsClosed() && guard->ModalResult == mrCancel)
                cancelled = true;
            // A close that removed nothing failed: stop rather than loop.
            else if (area->TabCount() >= before)
                cancelled = true;
        }
    } catch (...) {
        // A failure leaves documents open: the caller must not go on as if
        // everything had closed.
        cancelled = true;
    }
    // The status text and the flag are reset on every path, including after an exception.
    DocWindowPrompts().ShowStatus(QString());
    ClosingAllDocuments = false;
    return !cancelled;
}

void ExitProgram()
{
    // The frame is closed only when every document closed and a frame has been set.
    if (CloseAllDocuments() && FileCommandsFrame())
        FileCommandsFrame()->close();
}

void ShowPreferences()
{
    ShowPreferencesPage(QString());
}

void ExternalPreview(const QString &Browser, const QString &FileName)
{
    try {
        // A browser path that exists is remembered as the last one used and started; otherwise the
        // user is asked whether to open the Browsers page of the preferences.
        if (QFileInfo::exists(Browser)) {
            if (VantorOptions)
                VantorOptions->SetLastBrowserUsed(Browser);
            docfiles::StartBrowser(Browser, FileName);
            return;
        }
        if (DocWindowPrompts().AskYesNo(QStringLiteral("You need to select a browser before you can do an external "
                                                       "preview.\r\nWould you like to select one now?")))
            ShowPreferencesPage(QStringLiteral("Browsers"));
    } catch (...) {
        ReportFailure(QStringLiteral("ExternalPreview"), CurrentExceptionText());
    }
}
