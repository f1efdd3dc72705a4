#pragma once
// The user-interface services over Qt Widgets: message boxes, the override
// cursor (the animated cursor's first frame once loaded), the system
// clipboard, the printer list and event sounds. Without a QApplication
// each call behaves as the window-less default.
#include "uUiServices.h"

#include <QCursor>

#include <optional>

class TWidgetUiServices : public IUiServices
{
public:
    bool AskYesNo(const QString &Question) override;
    void ShowError(const QString &Message) override;
    void ShowInformation(const QString &Message) override;
    void BeginBusy() override;
    void EndBusy() override;
    void SetBusyCursor() override;
    void SetNormalCursor() override;
    void SetBusyCursorImage(const QImage &Image, int HotX, int HotY) override;
    QString ClipboardText() override;
    int PrinterCount() override;
    void PlaySoundFile(const QString &FileName, bool Wait) override;

    // The shape the busy cursor shows: the wait cursor unless another is set.
    QCursor BusyCursorShape() const;

private:
    std::optional<QCursor> m_busyCursor;
};

// The program's widget services, installed by the frame at start; stays
// installed for the program's life.
TWidgetUiServices &InstallWidgetUiServices();
