/*
 * A page opened on its own must be a 396 by 339 top-level window. A page placed with CreateInPanel
 * must be embedded, report the panel as its host and fill the panel's rectangle.
 */
#include "fChild.h"

#include <QApplication>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// Page is the smallest concrete page: loads counts LoadPage calls, and saving does nothing.
class Page : public TfrmChild
{
public:
    using TfrmChild::TfrmChild;
    void LoadPage(QObject *) override { ++loads; }
    void SavePage(QObject *) override {}
    int loads = 0;
};
}

TEST(frmChild, OwnWindowOrEmbedded)
{
    Page own;
    EXPECT_TRUE(own.isWindow());
    EXPECT_EQ(own.size(), QSize(396, 339));
    EXPECT_FALSE(own.Embedded());

    QWidget host;
    host.resize(500, 400);
    QWidget panel(&host);
    panel.setGeometry(10, 10, 300, 200);
    auto *page = new Page;
    TfrmChild::CreateInPanel(page, &panel);
    // The host is shown and events are processed before the geometry is compared, so any pending
    // resize has already been applied.
    host.show();
    QApplication::processEvents();
    EXPECT_TRUE(page->Embedded());
    EXPECT_EQ(page->HostPanel(), &panel);
    EXPECT_FALSE(page->isWindow());
    EXPECT_EQ(page->geometry(), panel.rect());
}
