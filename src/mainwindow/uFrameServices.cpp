/*
 * Supplies the frame's document and prompt services through accessors that fall back to built-in
 * defaults while nothing is set. The document default reports no open documents and ignores every
 * file command, so count-checked commands simply do nothing. The prompt default shows Qt message
 * boxes parented to the active window. The setters store a plain pointer and delete nothing;
 * setting null brings the default back.
 */
#include "uFrameServices.h"

#include <QApplication>
#include <QMessageBox>

#include <unistd.h>

namespace {

// CloseAllDocuments returns true and tab switching stays enabled, so a shut-down path that asks to
// close everything proceeds.
class TNoDocuments : public IFrameDocuments
{
public:
    int GetCount() override { return 0; }
    IDocumentCommands *GetActiveWindow() override { return nullptr; }
    IFindReplaceHost *GetFindReplaceTarget() override { return nullptr; }
    QString GetDocumentName(int) override { return {}; }
    bool GetDocumentModified(int) override { return false; }
    bool IsBusy() override { return false; }
    void SwitchTo(int) override {}
    bool IsTabSwitchEnabled() override { return true; }
    void FocusEditor() override {}
    void OpenDocumentFile(const QString &) override {}
    void NewFromNormalTemplate() override {}
    void NewFromTemplate() override {}
    void NewFromTemplateFile(const QString &) override {}
    void NewDocument(int) override {}
    void OpenFilesDialog() override {}
    void OpenRemoteFile() override {}
    void ImportTextFile() override {}
    void SaveAllDocuments() override {}
    bool CloseAllDocuments() override { return true; }
    void ShowPreferences() override {}
};

class TMessageBoxPrompts : public IFramePrompts
{
public:
    bool AskYesNo(const QString &Text) override
    {
        // True only when the user picks Yes.
        return QMessageBox::question(QApplication::activeWindow(), QApplication::applicationDisplayName(), Text,
                                     QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    }
    void ShowError(const QString &Text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Error"), Text, QMessageBox::Ok);
    }
    void ShowMessage(const QString &Text) override
    {
        QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), Text);
    }
    void ShowCrashNotice() override
    {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Error Closing Vantor"),
                             QStringLiteral("Vantor was not closed normally the last time it was run."));
    }
    void FatalStartupError(const QString &Text) override
    {
        QMessageBox::critical(nullptr, QStringLiteral("Error"), Text, QMessageBox::Ok);
        // _exit ends the process at once once the box is dismissed, skipping static destructors
        // and atexit handlers.
        _exit(1);
    }
};

TNoDocuments NoDocuments;
TMessageBoxPrompts MessageBoxPrompts;
// Null means nothing was set, and the accessors then hand out the defaults above.
IFrameDocuments *Documents = nullptr;
IFramePrompts *Prompts = nullptr;

} // namespace

IFrameDocuments &FrameDocuments()
{
    return Documents ? *Documents : NoDocuments;
}

void SetFrameDocuments(IFrameDocuments *Value)
{
    Documents = Value;
}

bool FrameDocumentsSet()
{
    return Documents != nullptr;
}

IFramePrompts &FramePrompts()
{
    return Prompts ? *Prompts : MessageBoxPrompts;
}

void SetFramePrompts(IFramePrompts *Value)
{
    Prompts = Value;
}
