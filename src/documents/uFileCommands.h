#pragma once
// The file commands behind the File menu and every other place that opens,
// creates or closes documents: the one document window, new documents from
// templates, opening and importing files, saving and closing all documents
// and previews in external browsers.
#include "uDocFiles.h"

#include <QString>

#include <functional>

class QWidget;
class TfrmDoc;

// The text-import filter.
inline const QString ImportTextFilter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

// The document window; created when no document is open. Null when it
// cannot be made.
TfrmDoc *CreateDocumentWindow(QWidget *Owner);
void NewFromTemplate();
void NewFromNormalTemplate();
void NewFromTemplateFile(const QString &FileName);
void OpenFilesDialog();
void OpenDocumentFile(const QString &FileName);
void OpenRemoteFile();
void OpenRemoteDocument(const QString &LocalFile, const QString &RemoteName, const FTP_SITE_INFO &Site);
void ImportTextFile();
void SaveAllDocuments();
// True when every document was closed; false when the user cancelled or a
// close failed, so that nothing quits with unsaved edits.
bool CloseAllDocuments();
void ExitProgram();
void ShowPreferences();
void ExternalPreview(const QString &Browser, const QString &FileName);

// Opens the Preferences dialog (at a page when PageCaption is not empty);
// set by the preferences code.
using TPreferencesHandler = std::function<void(const QString &PageCaption)>;
void SetPreferencesHandler(TPreferencesHandler Handler);
void ShowPreferencesPage(const QString &PageCaption);

// The main window that file commands act for (its close ends the program);
// set by the frame.
void SetFileCommandsFrame(QWidget *Frame);
QWidget *FileCommandsFrame();
