#pragma once
// The editing and insertion commands run on the shown document window: a
// command host over the window and its document's text buffer.
#include "uDocCommands.h"
#include "uDocTextBuffer.h"

#include <QPointer>

class TfrmDoc;

class TDocWindowCommandHost : public IDocCommandHost {
public:
    explicit TDocWindowCommandHost(TfrmDoc *window) : m_window(window) {}

    IDocText *ActiveText() override;
    int SelStart() const override;
    int SelLength() const override;
    void SelectRange(int start, int length) override;
    void SetSelText(const QString &text) override;
    QString FileName() const override;
    bool SaveDocument() override;
    QString PreviewFileName() const override;
    bool AskYesNo(const QString &text) override;
    void ShowError(const QString &text) override;
    void ShowInformation(const QString &text) override;
    void EditCommandsChanged() override;

private:
    QPointer<TfrmDoc> m_window;
    TDocTextBuffer m_text;
};

// Runs one command of the command unit on Window (nothing without one).
void RunDocCommand(TfrmDoc *window, const std::function<void(TDocCommands &)> &command);
