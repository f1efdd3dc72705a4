/*
 * The pop-up pick list is a frameless popup holding one list widget that fills it, and it is
 * deleted when closed. ShowAt places and shows it. A click on a line marks the choice and closes
 * the list; closeEvent then runs the close handler only when a line was chosen. hideEvent runs the
 * deactivate handler once, whichever way the list went away. Hovering a line shows its full text
 * as a tooltip.
 */
#include "fGenericList.h"

#include "uControlRules.h"
#include "uFailures.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QScreen>
#include <QToolTip>
#include <QVBoxLayout>

TfrmGenericList::TfrmGenericList(QWidget *Parent) : QWidget(Parent, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(266, 166);
    setBackgroundRole(QPalette::Button);
    lstItems = new QListWidget(this);
    lstItems->setObjectName(QStringLiteral("lstItems"));
    QFont font(QStringLiteral("Tahoma"), 8);
    font.setBold(true);
    lstItems->setFont(font);
    lstItems->setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lstItems);
    connect(lstItems, &QListWidget::itemClicked, this, &TfrmGenericList::lineClicked);
    connect(lstItems, &QListWidget::itemEntered, this,
            [this](QListWidgetItem *item) { mouseOverLine(lstItems->visualItemRect(item).center()); });
}

void TfrmGenericList::SetItems(const QStringList &List)
{
    lstItems->clear();
    lstItems->addItems(List);
    if (lstItems->count() > 0)
        lstItems->setCurrentRow(0);
}

void TfrmGenericList::GetSelectedText(QString &Text) const
{
    if (const QListWidgetItem *item = lstItems->currentItem(); item && item->isSelected())
        Text = item->text();
}

int TfrmGenericList::GetSelectedIndex() const
{
    const QListWidgetItem *item = lstItems->currentItem();
    // Returns -1 when there is no current line or the current line is not selected.
    return item && item->isSelected() ? lstItems->row(item) : -1;
}

void TfrmGenericList::SetSelectedIndex(int Index)
{
    // Out-of-range indexes are ignored, so the current line stays as it was.
    if (Index >= 0 && Index < lstItems->count())
        lstItems->setCurrentRow(Index);
}

void TfrmGenericList::ShowAt(QPoint ScreenPoint)
{
    QScreen *screen = QGuiApplication::screenAt(ScreenPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Falls back to the primary screen when the point lies on no screen, and to the raw point when
    // there is no screen at all.
    move(screen ? PlaceInside(ScreenPoint, size(), screen->geometry()) : ScreenPoint);
    show();
    lstItems->setFocus();
}

void TfrmGenericList::lineClicked()
{
    // Set before close so closeEvent knows this close is a choice. A close caused by a click
    // elsewhere leaves it false.
    m_chosen = true;
    close();
}

void TfrmGenericList::mouseOverLine(QPoint Pos)
{
    // The hint shows the whole line at once, so long lines can be read.
    const QListWidgetItem *item = lstItems->itemAt(Pos);
    if (!item) {
        lstItems->setToolTip(QString());
        return;
    }
    // Compared with the current tip so the tip is shown again only when the hovered line changes,
    // not on every mouse move.
    if (item->text() != lstItems->toolTip()) {
        lstItems->setToolTip(item->text());
        QToolTip::showText(lstItems->viewport()->mapToGlobal(Pos), item->text(), lstItems);
    }
}

void TfrmGenericList::closeEvent(QCloseEvent *Event)
{
    if (m_chosen && m_closeHandler)
        ReportFailures(QStringLiteral("Pick list"), [this] { m_closeHandler(*this); });
    QWidget::closeEvent(Event);
}

void TfrmGenericList::hideEvent(QHideEvent *Event)
{
    QWidget::hideEvent(Event);
    // The flag makes the deactivate handler run at most once, even if the widget is hidden more
    // than once.
    if (!m_deactivated && m_deactivate) {
        m_deactivated = true;
        ReportFailures(QStringLiteral("Pick list"), m_deactivate);
    }
}
