#include "uDocumentHost.h"

#include <QApplication>
#include <QMessageBox>

namespace {

class MessageBoxes : public IDocumentMessages
{
public:
    void ShowError(const QString &Text) override
    {
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), Text,
                              QMessageBox::Ok);
    }
};

IDocumentMessages *&currentMessages()
{
    static IDocumentMessages *messages = nullptr;
    return messages;
}

} // namespace

IDocumentMessages &DocumentMessages()
{
    static MessageBoxes boxes;
    IDocumentMessages *messages = currentMessages();
    return messages ? *messages : boxes;
}

void SetDocumentMessages(IDocumentMessages *Messages)
{
    currentMessages() = Messages;
}
