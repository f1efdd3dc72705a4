#pragma once
// The base of every preference page and of the scripts panel: a form that
// lives on its own or sits borderless inside a host panel, filled from and
// written back to the host's settings object by LoadPage and SavePage.
#include <QWidget>

class TfrmChild : public QWidget
{
    Q_OBJECT
public:
    // An ordinary window.
    explicit TfrmChild(QWidget *Owner = nullptr);
    // Embedded in Panel, filling it, without a caption.
    static void CreateInPanel(TfrmChild *Page, QWidget *Panel);

    bool Embedded() const { return m_embedded; }
    QWidget *HostPanel() const { return m_hostPanel; }

    // Values is the host's settings object for the page; the caller keeps it.
    virtual void LoadPage(QObject *Values) = 0;
    virtual void SavePage(QObject *Values) = 0;

private:
    bool m_embedded = false;
    QWidget *m_hostPanel = nullptr;
};
