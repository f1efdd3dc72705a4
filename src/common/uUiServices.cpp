/*
 * Holds the process-wide UI services pointer and a windowless fallback. The fallback answers every
 * question with No, writes errors to stderr, reports no clipboard text and no printers, and
 * ignores every other call.
 */
#include "uUiServices.h"

#include <cstdio>

namespace {

class WindowlessServices : public IUiServices
{
public:
    bool AskYesNo(const QString &) override { return false; }
    void ShowError(const QString &Message) override
    {
        std::fprintf(stderr, "%s\n", Message.toLocal8Bit().constData());
    }
    void ShowInformation(const QString &) override {}
    void BeginBusy() override {}
    void EndBusy() override {}
    void SetBusyCursor() override {}
    void SetNormalCursor() override {}
    void SetBusyCursorImage(const QImage &, int, int) override {}
    QString ClipboardText() override { return {}; }
    int PrinterCount() override { return 0; }
    void PlaySoundFile(const QString &, bool) override {}
};

WindowlessServices g_windowless;
IUiServices *g_services = nullptr;

} // namespace

IUiServices &UiServices()
{
    return g_services ? *g_services : g_windowless;
}

// Stores the pointer without taking ownership and returns the previous one so a caller can restore
// it; passing null goes back to the windowless fallback.
IUiServices *SetUiServices(IUiServices *Services)
{
    IUiServices *old = g_services;
    g_services = Services;
    return old;
}
