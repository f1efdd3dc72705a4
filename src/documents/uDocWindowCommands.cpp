/*
 * Adapts the shown document window to the command host interface that TDocCommands works through,
 * and runs one command at a time on it. RunDocCommand builds a host and a command object on the
 * stack for each call, so nothing of a command outlives that call. Each host method passes through
 * to the window and, once the window has gone, returns 0, an empty string, false or nullptr
 * instead.
 */
#include "uDocWindowCommands.h"

#include "fDoc.h"
#include "uVTDocument.h"

#include <QApplication>
#include <QMessageBox>

IDocText *TDocWindowCommandHost::ActiveText()
{
    if (!m_window || !m_window->GetDocument())
        return nullptr;
    TVTDocument *doc = m_window->GetDocument();
    // The host's one text buffer is rebound to the current document on every call, so the pointer
    // returned is the host's own member and is usable only while the host lives; the token source
    // keeps a pointer to the document.
    m_text.SetBuffer(doc->GetTextBuffer());
    m_text.SetTokenSource([doc](int p, int &s, int &l) { return doc->GetTokenAt(p, s, l); });
    return &m_text;
}

int TDocWindowCommandHost::SelStart() const
{
    return m_window ? m_window->GetSelStart() : 0;
}

int TDocWindowCommandHost::SelLength() const
{
    return m_window ? m_window->GetSelLength() : 0;
}

void TDocWindowCommandHost::SelectRange(int start, int length)
{
    if (m_window)
        m_window->SelectRange(start, length);
}

void TDocWindowCommandHost::SetSelText(const QString &text)
{
    if (m_window)
        m_window->SetSelText(text);
}

QString TDocWindowCommandHost::FileName() const
{
    return m_window ? m_window->GetFileName() : QString();
}

bool TDocWindowCommandHost::SaveDocument()
{
    return m_window && m_window->SaveDocument();
}

QString TDocWindowCommandHost::PreviewFileName() const
{
    return m_window ? m_window->GetPreviewFileName() : QString();
}

bool TDocWindowCommandHost::AskYesNo(const QString &text)
{
    // Any answer other than Yes counts as No.
    return QMessageBox::information(m_window, QApplication::applicationDisplayName(), text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

void TDocWindowCommandHost::ShowError(const QString &text)
{
    QMessageBox::critical(m_window, QApplication::applicationDisplayName(), text);
}

void TDocWindowCommandHost::ShowInformation(const QString &text)
{
    QMessageBox::information(m_window, QApplication::applicationDisplayName(), text);
}

void TDocWindowCommandHost::EditCommandsChanged()
{
    if (m_window)
        m_window->UpdateEditCommands(true);
}

void RunDocCommand(TfrmDoc *window, const std::function<void(TDocCommands &)> &command)
{
    // Without a window or a document the command is not run at all.
    if (!window || !window->GetDocument())
        return;
    TDocWindowCommandHost host(window);
    TDocCommands commands(&host);
    command(commands);
}
