// The new-document dialog previews the chosen template, frame sets
// included, and follows no link of the preview.
#include "TestSupport.h"
#include "fNew.h"
#include "uFolders.h"
#include "uFramePavix.h"

#include <QListWidget>
#include <gtest/gtest.h>

// The test writes its templates into the Template/ folder under the program folder, where
// FillTemplateList reads them. Framed.tpl is a two-frame set whose left page links into the frame
// named r.
TEST(NewDialogPreview, ShowsTheChosenTemplateAsAFrameSet)
{
    const QString folder = VantorFolders::programFolder() + QStringLiteral("Template/");
    testsupport::writeFile(folder + QStringLiteral("left.htm"), "<a href=right.htm target=r>go</a>");
    testsupport::writeFile(folder + QStringLiteral("right.htm"), "<title>Right</title>right");
    testsupport::writeFile(folder + QStringLiteral("Framed.tpl"),
                           "<frameset cols=\"30%,*\"><frame src=left.htm><frame src=right.htm name=r></frameset>");
    testsupport::writeFile(folder + QStringLiteral("Plain.tpl"), "<title>Plain</title><p>plain");
    TfrmNew dialog;
    dialog.FillTemplateList();
    // These are checked before any template is chosen, so the preview keeps no history and stays
    // off the web from the start.
    ASSERT_EQ(dialog.ctlhtml->HistoryMaxCount(), 0);
    ASSERT_FALSE(dialog.ctlhtml->WebActive());
    const auto items = dialog.lvTemplates->findItems(QStringLiteral("Framed"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // Making the item current is what loads the preview. No separate load call is made.
    dialog.lvTemplates->setCurrentItem(items.first());
    EXPECT_EQ(dialog.ctlhtml->GetFrameCount(), 2);
    // Frame view 1 titled "Right" shows that each frame's page was loaded, not only the frame set.
    EXPECT_EQ(dialog.ctlhtml->GetView(1)->GetTitle(), "Right");

    bool handled = false;
    // A click on the left frame's link must come back handled, so the preview consumes it instead
    // of navigating.
    dialog.ctlhtml->GetView(0)->OnHotSpotClick(dialog.ctlhtml->GetView(0), QStringLiteral("right.htm"), handled);
    EXPECT_TRUE(handled);

    // Choosing the plain template must collapse the preview back to a single view.
    dialog.lvTemplates->setCurrentItem(dialog.lvTemplates->findItems(QStringLiteral("Plain"), Qt::MatchExactly).first());
    EXPECT_EQ(dialog.ctlhtml->GetFrameCount(), 1);
    EXPECT_EQ(dialog.ctlhtml->GetDocumentTitle(), "Plain");
}
