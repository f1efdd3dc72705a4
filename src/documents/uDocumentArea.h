#pragma once
// Where the one document window lives, beside the document tabs it
// follows. The manager MDI drives the tabs; a tab click shows its document.
// The main frame's host places the window in the frame's MDI client and
// uses the frame's tab bar; TDocumentArea is a stand-alone widget with its
// own tab bar, for tests and tools that have no frame.
#include "uDocumentHost.h"

#include <QPointer>
#include <QWidget>

class QTabBar;
class QVBoxLayout;
class TfrmDoc;

class TDocumentHost : public TMDIHost
{
public:
    // TMDIHost
    IDocumentWindow *GetActiveDocumentWindow() override;
    IDocumentWindow *CreateDocumentWindow() override;

    // The document window while it exists and is not closing.
    TfrmDoc *DocumentWindow() const;
    // Creates the document window when none exists.
    TfrmDoc *EnsureDocumentWindow();
    virtual void RepaintDocumentTabs() = 0;

protected:
    // Makes a document window and puts it in its place.
    virtual TfrmDoc *NewDocumentWindow() = 0;

private:
    QPointer<TfrmDoc> m_window;
};

class TDocumentArea : public QWidget, public TDocumentHost
{
    Q_OBJECT
public:
    explicit TDocumentArea(QWidget *parent = nullptr);
    ~TDocumentArea() override;

    int TabCount() const override;
    void AppendTab(const QString &Caption) override;
    void DeleteTab(int Index) override;
    void SetTabCaption(int Index, const QString &Caption) override;
    int TabIndex() const override;
    void SetTabIndex(int Index) override;
    void RepaintDocumentTabs() override;

    QTabBar *tabPages = nullptr;

protected:
    TfrmDoc *NewDocumentWindow() override;

private:
    void tabPagesClick(int Index);

    QVBoxLayout *m_layout = nullptr;
    bool m_changingTabs = false;
};

// The host in use (set by the main frame, or by tests); null when none.
TDocumentHost *DocumentHost();
void SetDocumentHost(TDocumentHost *Host);
