#pragma once
// Stands in for the frame's user-interface services while it lives: records
// what the cores ask and answers from the values a test sets.
#include "uUiServices.h"

#include <QImage>
#include <QPoint>
#include <QStringList>

class TUiServicesStandIn : public IUiServices
{
public:
    // SetUiServices returns the services it replaces, and keeping them lets the destructor put
    // them back.
    TUiServicesStandIn() : m_old(SetUiServices(this)) {}
    ~TUiServicesStandIn() override { SetUiServices(m_old); }
    TUiServicesStandIn(const TUiServicesStandIn &) = delete;
    TUiServicesStandIn &operator=(const TUiServicesStandIn &) = delete;

    bool AskYesNo(const QString &Question) override
    {
        questions << Question;
        return answer;
    }
    void ShowError(const QString &Message) override { errors << Message; }
    void ShowInformation(const QString &Message) override { notices << Message; }
    // busyDepth counts nesting. It returns to 0 once every BeginBusy has been matched by an
    // EndBusy.
    void BeginBusy() override { ++busyDepth; }
    void EndBusy() override { --busyDepth; }
    void SetBusyCursor() override { busy = true; }
    void SetNormalCursor() override { busy = false; }
    void SetBusyCursorImage(const QImage &Image, int HotX, int HotY) override
    {
        cursorImage = Image;
        hotSpot = QPoint(HotX, HotY);
    }
    QString ClipboardText() override { return clipboard; }
    int PrinterCount() override { return printers; }
    void PlaySoundFile(const QString &FileName, bool Wait) override
    {
        // A waiting play is recorded as, for example, "a.wav (waits)", so one list shows both the
        // file and how it was played.
        sounds << FileName + (Wait ? QStringLiteral(" (waits)") : QString());
    }

    // This is the reply to every AskYesNo, and it stays true unless a test changes it.
    bool answer = true;
    QStringList questions, errors, notices, sounds;
    int busyDepth = 0;
    bool busy = false;
    QImage cursorImage;
    QPoint hotSpot;
    QString clipboard;
    int printers = 0;

private:
    IUiServices *m_old;
};
