#include "uDocumentArea.h"

#include "fDoc.h"
#include "fMain.h"
#include "uDefinitions.h"
#include "uMDI.h"
#include "uVTDocument.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

TDocumentArea *&currentArea()
{
    static TDocumentArea *area = nullptr;
    return area;
}

// Finds its way to whatever document window exists when asked.
class ActiveWindowFindHost : public IFindReplaceHost
{
public:
    TfrmDoc *window() const { return DocumentArea() ? DocumentArea()->DocumentWindow() : nullptr; }
    bool HasDocument() const override { return window() && window()->HasDocument(); }
    int GetSelStart() const override { return window() ? window()->GetSelStart() : 0; }
    int GetSelEnd() const override { return window() ? window()->GetSelEnd() : 0; }
    QString GetSelText() const override { return window() ? window()->GetSelText() : QString(); }
    void SelectRange(int start, int length) override
    {
        if (window())
            window()->SelectRange(start, length);
    }
    void SetSelText(const QString &text) override
    {
        if (window())
            window()->SetSelText(text);
    }
    void Inform(const QString &text) override { DocWindowPrompts().ShowInformation(text); }
    bool Confirm(const QString &text) override { return DocWindowPrompts().AskYesNoCancel(text) == mrYes; }
    void ClearStatus() override { DocWindowPrompts().ShowStatus(QString()); }
    void BeginUndoGroup(const QString &description) override
    {
        if (window())
            window()->BeginUndoGroup(description);
    }
    void EndUndoGroup() override
    {
        if (window())
            window()->EndUndoGroup();
    }
};

} // namespace

TDocumentArea *DocumentArea()
{
    return currentArea();
}

void SetDocumentArea(TDocumentArea *Area)
{
    currentArea() = Area;
}

TDocumentArea::TDocumentArea(TfrmMain *Frame, QWidget *parent)
    : QWidget(parent)
    , m_frame(Frame)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addStretch(1);
    tabPages = new QTabBar(this);
    tabPages->setObjectName(QStringLiteral("tabPages"));
    tabPages->setShape(QTabBar::RoundedSouth);
    tabPages->setExpanding(false);
    tabPages->setDocumentMode(true);
    m_layout->addWidget(tabPages);
    connect(tabPages, &QTabBar::currentChanged, this, [this](int index) {
        try {
            tabPagesClick(index);
        } catch (...) {
        }
    });
}

TDocumentArea::~TDocumentArea()
{
    if (currentArea() == this)
        currentArea() = nullptr;
}

TfrmDoc *TDocumentArea::DocumentWindow() const
{
    return (m_window && !m_window->IsClosed()) ? m_window.data() : nullptr;
}

IDocumentWindow *TDocumentArea::GetActiveDocumentWindow()
{
    return DocumentWindow();
}

IDocumentWindow *TDocumentArea::CreateDocumentWindow()
{
    return EnsureDocumentWindow();
}

TfrmDoc *TDocumentArea::EnsureDocumentWindow()
{
    if (TfrmDoc *window = DocumentWindow())
        return window;
    if (m_frame && m_frame->mdiClient) {
        auto *window = new TfrmDoc();
        m_window = window;
        QMdiSubWindow *sub = m_frame->mdiClient->addSubWindow(window);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowFlags(Qt::FramelessWindowHint);
        connect(window, &QObject::destroyed, sub, [sub] { sub->close(); });
        connect(window, &TfrmDoc::DocumentTabsChanged, m_frame, [this] { m_frame->RepaintDocumentTabs(); });
        connect(window, &TfrmDoc::EditCommandsChanged, m_frame, [this] { m_frame->UpdateCommandStates(); });
        sub->showMaximized();
        return window;
    }
    auto *window = new TfrmDoc(this);
    m_window = window;
    // The window takes the place of the stretch above the tabs.
    m_layout->insertWidget(0, window, 1);
    if (QLayoutItem *stretch = m_layout->itemAt(1); stretch && stretch->spacerItem()) {
        m_layout->removeItem(stretch);
        delete stretch;
    }
    connect(window, &QObject::destroyed, this, [this] {
        if (m_layout->count() == 1)
            m_layout->insertStretch(0, 1);
    });
    connect(window, &TfrmDoc::DocumentTabsChanged, this, [this] { RepaintDocumentTabs(); });
    window->show();
    return window;
}

int TDocumentArea::TabCount() const
{
    if (m_frame)
        return m_frame->TabCount();
    return tabPages->count();
}

void TDocumentArea::AppendTab(const QString &Caption)
{
    if (m_frame) {
        m_frame->AppendTab(Caption);
        return;
    }
    m_changingTabs = true;
    tabPages->addTab(Caption);
    m_changingTabs = false;
}

void TDocumentArea::DeleteTab(int Index)
{
    if (m_frame) {
        m_frame->DeleteTab(Index);
        return;
    }
    m_changingTabs = true;
    tabPages->removeTab(Index);
    m_changingTabs = false;
}

void TDocumentArea::SetTabCaption(int Index, const QString &Caption)
{
    if (m_frame) {
        m_frame->SetTabCaption(Index, Caption);
        m_frame->RepaintDocumentTabs();
        return;
    }
    tabPages->setTabText(Index, Caption);
    RepaintDocumentTabs();
}

int TDocumentArea::TabIndex() const
{
    if (m_frame)
        return m_frame->TabIndex();
    return tabPages->currentIndex();
}

void TDocumentArea::SetTabIndex(int Index)
{
    if (m_frame) {
        m_frame->SetTabIndex(Index);
        // Before the frame has started it shows no tab's document itself.
        TVTDocument *doc = MDI ? MDI->Documents->GetDocument(Index) : nullptr;
        TfrmDoc *window = DocumentWindow();
        if (doc && MDI && !MDI->Busy && !ClosingAllDocuments && MDI->ActiveDocument->GetDocument() != doc &&
            (!window || window->IsTabSwitchEnabled()))
            MDI->SwitchTo(Index);
        return;
    }
    if (tabPages->currentIndex() == Index)
        tabPagesClick(Index);
    else
        tabPages->setCurrentIndex(Index);
}

void TDocumentArea::tabPagesClick(int Index)
{
    if (m_changingTabs || !MDI || MDI->Busy || ClosingAllDocuments || Index < 0)
        return;
    TfrmDoc *window = DocumentWindow();
    if (MDI->GetCount() > 0 && window && !window->IsTabSwitchEnabled())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        MDI->SwitchTo(Index);
    } catch (...) {
    }
    QApplication::restoreOverrideCursor();
    RepaintDocumentTabs();
}

void TDocumentArea::RepaintDocumentTabs()
{
    if (m_frame) {
        m_frame->RepaintDocumentTabs();
        return;
    }
    if (!MDI)
        return;
    // A dirty document's tab carries a mark.
    for (int i = 0; i < tabPages->count() && i < MDI->GetCount(); ++i) {
        TVTDocument *doc = MDI->Documents->GetDocument(i);
        if (!doc)
            continue;
        QString caption = doc->InternetFileName.isEmpty()
                              ? (doc->FileName.isEmpty() || doc->Untitled ? QStringLiteral("Untitled")
                                                                          : TMDI::TabCaption(doc->FileName))
                              : doc->InternetFileName;
        if (doc->Dirty)
            caption += QStringLiteral(" *");
        if (tabPages->tabText(i) != caption)
            tabPages->setTabText(i, caption);
    }
}

TDocumentArea *InstallDocumentArea(QWidget *Frame)
{
    if (!MDI)
        MDI = new TMDI();
    static ActiveWindowFindHost findHost;
    if (!FindReplace)
        FindReplace = new TFindReplace(&findHost, Frame);
    auto *area = new TDocumentArea(nullptr, Frame);
    MDI->SetHost(area);
    SetDocumentArea(area);
    return area;
}
