/*
 * Keeps the single document window and the tab bar that lists the open documents. A host pointer
 * for the whole process is set by the frame or by tests, and an area clears it when it is
 * destroyed. TDocumentHost creates the window on demand through NewDocumentWindow and treats it as
 * gone once it is closed. TDocumentArea places that window above its own bottom tab bar, passes
 * tab clicks to the manager MDI as document switches, and rebuilds the captions with a mark for
 * dirty documents.
 */
#include "uDocumentArea.h"

#include "fDoc.h"
#include "uDefinitions.h"
#include "uFailures.h"
#include "uMDI.h"
#include "uVTDocument.h"

#include <QApplication>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

TDocumentHost *&currentHost()
{
    static TDocumentHost *host = nullptr;
    return host;
}

} // namespace

TDocumentHost *DocumentHost()
{
    return currentHost();
}

void SetDocumentHost(TDocumentHost *Host)
{
    currentHost() = Host;
}

TfrmDoc *TDocumentHost::DocumentWindow() const
{
    // A window that still exists but reports itself closed counts as none, so EnsureDocumentWindow
    // makes a new one instead of reusing it.
    return (m_window && !m_window->IsClosed()) ? m_window.data() : nullptr;
}

IDocumentWindow *TDocumentHost::GetActiveDocumentWindow()
{
    return DocumentWindow();
}

IDocumentWindow *TDocumentHost::CreateDocumentWindow()
{
    return EnsureDocumentWindow();
}

TfrmDoc *TDocumentHost::EnsureDocumentWindow()
{
    if (TfrmDoc *window = DocumentWindow())
        return window;
    m_window = NewDocumentWindow();
    return m_window;
}

TDocumentArea::TDocumentArea(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch holds the tab bar at the bottom while no window exists; NewDocumentWindow
    // removes it, and the destroyed handler puts it back.
    m_layout->addStretch(1);
    tabPages = new QTabBar(this);
    tabPages->setObjectName(QStringLiteral("tabPages"));
    tabPages->setShape(QTabBar::RoundedSouth);
    tabPages->setExpanding(false);
    tabPages->setDocumentMode(true);
    m_layout->addWidget(tabPages);
    // Tab changes run under ReportFailures, with the slot's name, around the switch to another
    // document.
    connect(tabPages, &QTabBar::currentChanged, this,
            [this](int index) { ReportFailures(QStringLiteral("tabPagesClick"), [&] { tabPagesClick(index); }); });
}

TDocumentArea::~TDocumentArea()
{
    // Only the area that is the current host clears it, so destroying any other area leaves the
    // registered host alone.
    if (currentHost() == this)
        currentHost() = nullptr;
}

TfrmDoc *TDocumentArea::NewDocumentWindow()
{
    auto *window = new TfrmDoc(this);
    // The window takes the place of the stretch above the tabs.
    m_layout->insertWidget(0, window, 1);
    // After the insert at index 0 the former stretch sits at index 1; it is deleted only when it
    // really is a spacer, so the tab bar or another widget there is never removed.
    if (QLayoutItem *stretch = m_layout->itemAt(1); stretch && stretch->spacerItem()) {
        m_layout->removeItem(stretch);
        delete stretch;
    }
    connect(window, &QObject::destroyed, this, [this] {
        // Once the window is destroyed only the tab bar is left (count 1), and the stretch comes
        // back to keep the bar at the bottom.
        if (m_layout->count() == 1)
            m_layout->insertStretch(0, 1);
    });
    connect(window, &TfrmDoc::DocumentTabsChanged, this, [this] { RepaintDocumentTabs(); });
    window->show();
    return window;
}

int TDocumentArea::TabCount() const
{
    return tabPages->count();
}

void TDocumentArea::AppendTab(const QString &Caption)
{
    // m_changingTabs makes tabPagesClick ignore the currentChanged signal that adding or removing
    // a tab can emit, so tab bookkeeping never switches documents.
    m_changingTabs = true;
    tabPages->addTab(Caption);
    m_changingTabs = false;
}

void TDocumentArea::DeleteTab(int Index)
{
    m_changingTabs = true;
    tabPages->removeTab(Index);
    m_changingTabs = false;
}

void TDocumentArea::SetTabCaption(int Index, const QString &Caption)
{
    tabPages->setTabText(Index, Caption);
    RepaintDocumentTabs();
}

int TDocumentArea::TabIndex() const
{
    return tabPages->currentIndex();
}

void TDocumentArea::SetTabIndex(int Index)
{
    // Selecting the tab that is already current emits no currentChanged, so the click handler is
    // called directly to still show that document.
    if (tabPages->currentIndex() == Index)
        tabPagesClick(Index);
    else
        tabPages->setCurrentIndex(Index);
}

void TDocumentArea::tabPagesClick(int Index)
{
    // No switch happens while tabs are being changed, while the manager is busy or all documents
    // are closing, or for index -1, which the bar reports when it has no tabs.
    if (m_changingTabs || !MDI || MDI->Busy || ClosingAllDocuments || Index < 0)
        return;
    TfrmDoc *window = DocumentWindow();
    // With documents open, a window that does not allow tab switching blocks the click.
    if (MDI->GetCount() > 0 && window && !window->IsTabSwitchEnabled())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReportFailures(QStringLiteral("tabPagesClick"), [&] { MDI->SwitchTo(Index); });
    QApplication::restoreOverrideCursor();
    // Captions are refreshed after the switch so that they match the documents' current names and
    // dirty state.
    RepaintDocumentTabs();
}

void TDocumentArea::RepaintDocumentTabs()
{
    if (!MDI)
        return;
    // A dirty document's tab carries a mark.
    for (int i = 0; i < tabPages->count() && i < MDI->GetCount(); ++i) {
        TVTDocument *doc = MDI->Documents->GetDocument(i);
        if (!doc)
            continue;
        // An internet name wins; otherwise an untitled document or one without a file name shows
        // "Untitled", and any other shows TMDI::TabCaption of its file name. A dirty untitled
        // document therefore reads "Untitled *".
        QString caption = doc->InternetFileName.isEmpty()
                              ? (doc->FileName.isEmpty() || doc->Untitled ? QStringLiteral("Untitled")
                                                                          : TMDI::TabCaption(doc->FileName))
                              : doc->InternetFileName;
        if (doc->GetDirty())
            caption += QStringLiteral(" *");
        // The text is set only when it differs, so unchanged tabs are left alone.
        if (tabPages->tabText(i) != caption)
            tabPages->setTabText(i, caption);
    }
}
