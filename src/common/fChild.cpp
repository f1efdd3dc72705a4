/*
 * Builds the base form as a top-level window centred on the primary screen. It also moves a page
 * into a host panel, giving the panel a margin-free vertical layout when it has none.
 */
#include "fChild.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QVBoxLayout>

TfrmChild::TfrmChild(QWidget *Owner) : QWidget(Owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmChild"));
    resize(396, 339);
    setBackgroundRole(QPalette::Button);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmChild::CreateInPanel(TfrmChild *Page, QWidget *Panel)
{
    Page->m_embedded = true;
    Page->m_hostPanel = Panel;
    // Re-parenting with Qt::Widget drops the window frame, so the page draws inside the panel.
    Page->setParent(Panel, Qt::Widget);
    QLayout *layout = Panel->layout();
    if (!layout) {
        layout = new QVBoxLayout(Panel);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(Page);
    Page->show();
}
