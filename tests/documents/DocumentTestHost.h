/*
 * Declares the host objects the document tests run against. RecordedMessages registers itself as
 * the document message sink while it lives and keeps each error text. TestMainWindow implements
 * TMDIHost over a real QTabBar and owns at most one TestDocumentWindow. That window implements
 * IDocumentWindow with two editor panes and counts saves, save-as calls, attaches and
 * buffer-change notifications. ManagerFixture creates the manager, hands it the main window and
 * creates the document window, so each test starts with the manager, its host and one open
 * document window in place.
 */
#pragma once
// Stand-ins for the main window (its document tab bar) and the document
// window (two editor panes), enough for the document manager and the
// active-document adapter to run as they do in the program.
#include "PelidorTextEditorLib_TLB.h"
#include "uDocumentHost.h"
#include "uMDI.h"
#include "uVTDocument.h"

#include <QStringList>
#include <QTabBar>

#include <memory>

class RecordedMessages : public IDocumentMessages
{
public:
    // Registering in the constructor and removing in the destructor keep the global sink from
    // pointing at a destroyed object; the previous sink is not restored.
    RecordedMessages() { SetDocumentMessages(this); }
    ~RecordedMessages() override { SetDocumentMessages(nullptr); }
    void ShowError(const QString &Text) override { errors.append(Text); }
    QStringList errors;
};

class TestDocumentWindow : public IDocumentWindow
{
public:
    TGenericTextEditor pane1;
    TGenericTextEditor pane2;
    // The pane the adapter is bound to; BindDocument reads it and activate changes it.
    TGenericTextEditor *active = &pane1;
    int markDirtyCalls = 0;
    int attachedCalls = 0;
    int saves = 0;
    int saveAsCalls = 0;
    // Starts true; SetDirty overwrites it with whatever the manager reports.
    bool dirty = true;
    bool closed = false;
    QStringList savedNames;

    TestDocumentWindow()
    {
        pane1.resize(400, 300);
        pane2.resize(400, 300);
    }

    // Setup is reported only until CloseWindow has run.
    bool GetSetup() const override { return !closed; }
    // Binds the adapter to the active pane, then routes all four buffer-change callbacks to one
    // counter. The generic lambda takes any argument list, so one lambda fits every callback
    // signature.
    void BindDocument(TVTDocument *Doc) override
    {
        MDI->ActiveDocument->SetEditor(active);
        auto mark = [this](auto...) { ++markDirtyCalls; };
        Doc->SetOnBufferChange(mark);
        Doc->SetOnBufferChange2(mark);
        Doc->SetOnBufferChange3(mark);
        Doc->SetOnBufferChange4(mark);
    }
    void AttachActiveDocument(bool) override { ++attachedCalls; }
    void SaveViewState() override {}
    void RestoreViewState() override {}
    void GotoBodyStart() override {}
    void SetDirty(bool Value) override { dirty = Value; }
    void Save() override
    {
        ++saves;
        TVTDocument *doc = MDI->ActiveDocument->GetDocument();
        savedNames.append(doc->FileName);
        // Writes the active document to its own file name after recording that name.
        doc->SaveToFile(doc->FileName);
    }
    void SaveAs() override
    {
        ++saveAsCalls;
        // Records the tab index current at the time instead of writing a file, so tests can see
        // which document was asked to save as.
        savedNames.append(QStringLiteral("(save as %1)").arg(MDI->GetHost()->TabIndex()));
    }
    void CloseWindow() override { closed = true; }

    // Shows the adapter's document in a pane, as a click on the pane would.
    void activate(TGenericTextEditor *pane)
    {
        // Order matters here. The adapter first moves to the pane, then drops the formatter tied
        // to the old pane, then reattaches the same document.
        active = pane;
        MDI->ActiveDocument->SetEditor(pane);
        MDI->ActiveDocument->ReleaseFormatter();
        MDI->ActiveDocument->AttachDocument(MDI->ActiveDocument->GetDocument(), false);
    }
};

class TestMainWindow : public TMDIHost
{
public:
    QTabBar tabs;
    std::unique_ptr<TestDocumentWindow> window;
    bool windowCanBeMade = true;

    TestMainWindow()
    {
        // The tab bar's click handler: switch unless the manager is busy.
        QObject::connect(&tabs, &QTabBar::currentChanged, [](int index) {
            if (MDI && !MDI->Busy && index >= 0)
                MDI->SwitchTo(index);
        });
    }

    IDocumentWindow *GetActiveDocumentWindow() override
    {
        // A closed window counts as no active window.
        return window && !window->closed ? window.get() : nullptr;
    }
    IDocumentWindow *CreateDocumentWindow() override
    {
        // Lets a test make window creation fail.
        if (!windowCanBeMade)
            return nullptr;
        // Replaces, and so destroys, any window made earlier.
        window = std::make_unique<TestDocumentWindow>();
        return window.get();
    }
    int TabCount() const override { return tabs.count(); }
    void AppendTab(const QString &Caption) override { tabs.addTab(Caption); }
    void DeleteTab(int Index) override { tabs.removeTab(Index); }
    void SetTabCaption(int Index, const QString &Caption) override { tabs.setTabText(Index, Caption); }
    int TabIndex() const override { return tabs.currentIndex(); }
    void SetTabIndex(int Index) override { tabs.setCurrentIndex(Index); }

    // Returns the tab captions in order, for comparing with expected lists.
    QStringList captions() const
    {
        QStringList c;
        for (int i = 0; i < tabs.count(); ++i)
            c.append(tabs.tabText(i));
        return c;
    }
};

// One manager with a main window and a document window for each test.
class ManagerFixture
{
public:
    ManagerFixture()
    {
        // The constructor body runs after every member exists, so the main window is complete
        // before it becomes the host.
        MDI->SetHost(&main);
        main.CreateDocumentWindow();
    }
    // Members would otherwise be destroyed in reverse order, main window first. Resetting the
    // manager here makes it go before the main window and the message sink it may still use.
    ~ManagerFixture() { manager.reset(); }
    std::unique_ptr<TMDI> manager = CreateMDI();
    RecordedMessages messages;
    TestMainWindow main;
};
