#pragma once
// The main window's part of the documents: the document tab bar and the
// place where the one document window shows. The manager MDI drives the
// tabs; a tab click shows its document. The main frame embeds it.
#include "uDocumentHost.h"

#include <QPointer>
#include <QWidget>

class QTabBar;
class QVBoxLayout;
class TfrmDoc;
class TfrmMain;

class TDocumentArea : public QWidget, public TMDIHost
{
    Q_OBJECT
public:
    // With a frame, the frame's tab bar and MDI client serve instead of
    // the area's own.
    explicit TDocumentArea(TfrmMain *Frame = nullptr, QWidget *parent = nullptr);
    ~TDocumentArea() override;

    // TMDIHost
    IDocumentWindow *GetActiveDocumentWindow() override;
    IDocumentWindow *CreateDocumentWindow() override;
    int TabCount() const override;
    void AppendTab(const QString &Caption) override;
    void DeleteTab(int Index) override;
    void SetTabCaption(int Index, const QString &Caption) override;
    int TabIndex() const override;
    void SetTabIndex(int Index) override;
    IFindReplaceDialogs *GetFindReplace() override { return nullptr; }

    // The document window while it exists and is not closing.
    TfrmDoc *DocumentWindow() const;
    // Creates the document window when none exists.
    TfrmDoc *EnsureDocumentWindow();
    void RepaintDocumentTabs();

    QTabBar *tabPages = nullptr;

private:
    void tabPagesClick(int Index);

    QVBoxLayout *m_layout = nullptr;
    QPointer<TfrmDoc> m_window;
    TfrmMain *m_frame = nullptr;
    bool m_changingTabs = false;
};

// The area in use (set by the main frame, or by tests); null when none.
TDocumentArea *DocumentArea();
void SetDocumentArea(TDocumentArea *Area);

// Creates the program-wide document services (MDI, FindReplace) and a
// document area for a frame; the frame places the area. Does nothing more
// when they exist.
TDocumentArea *InstallDocumentArea(QWidget *Frame);
