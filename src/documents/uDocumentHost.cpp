/*
 * Gives the document code one place to send error messages: the object set with
 * SetDocumentMessages, or, when none is set, a fallback that passes errors on to the
 * user-interface services.
 */
#include "uDocumentHost.h"

#include "uUiServices.h"

namespace {

// Without other messages set, errors go through the user-interface services.
class ServiceMessages : public IDocumentMessages
{
public:
    void ShowError(const QString &Text) override { UiServices().ShowError(Text); }
};

IDocumentMessages *&currentMessages()
{
    static IDocumentMessages *messages = nullptr;
    return messages;
}

} // namespace

IDocumentMessages &DocumentMessages()
{
    static ServiceMessages services;
    IDocumentMessages *messages = currentMessages();
    // Setting the messages back to null brings back the fallback.
    return messages ? *messages : services;
}

void SetDocumentMessages(IDocumentMessages *Messages)
{
    currentMessages() = Messages;
}
