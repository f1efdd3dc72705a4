#pragma once
// What the cores ask of the user interface: questions and messages, the
// busy cursor, the clipboard's text, the number of printers and event
// sounds. The frame installs the widget implementation from the views
// library at start; without it (tests, tools) questions answer No, errors
// go to stderr, the clipboard is empty and the rest does nothing.
#include <QString>

class QImage;

class IUiServices
{
public:
    virtual ~IUiServices() = default;

    virtual bool AskYesNo(const QString &Question) = 0;
    virtual void ShowError(const QString &Message) = 0;
    virtual void ShowInformation(const QString &Message) = 0;

    // A busy cursor for a stretch of work: each BeginBusy is undone by one
    // EndBusy.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    // The hourglass routines: SetBusyCursor shows the busy cursor (once,
    // however often called), SetNormalCursor drops every busy cursor.
    virtual void SetBusyCursor() = 0;
    virtual void SetNormalCursor() = 0;
    // The picture the busy cursor shows from now on, with its hot spot.
    virtual void SetBusyCursorImage(const QImage &Image, int HotX, int HotY) = 0;

    virtual QString ClipboardText() = 0;
    virtual int PrinterCount() = 0;

    // Plays a sound file; with Wait it returns when the sound has ended.
    virtual void PlaySoundFile(const QString &FileName, bool Wait) = 0;
};

// The services in use: the installed ones, else the window-less default.
IUiServices &UiServices();
// Installs services (nullptr restores the default); returns the old ones.
// The caller keeps ownership and uninstalls them before they go.
IUiServices *SetUiServices(IUiServices *Services);

// The busy cursor for the life of the guard.
class TBusyCursor
{
public:
    TBusyCursor() { UiServices().BeginBusy(); }
    ~TBusyCursor() { UiServices().EndBusy(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};
