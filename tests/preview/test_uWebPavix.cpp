/*
 * Drives the page view widget through its public calls in a live window: loading pages from files,
 * strings and remote URLs, hovering and clicking links, anchors and scroll positions, selection,
 * clipboard and search, form submission, and painted pixels. The ViewTest fixture shows a 500 by
 * 300 view and waits for it to become active, writes pages into a temporary directory, and turns a
 * piece of page text into a panel point by repainting, finding the text and converting its cursor
 * place into panel coordinates. ServedView overrides the view's text fetching so remote pages come
 * from an in-memory map, and its abort flag makes every fetch fail and the load report itself
 * stopped.
 */
#include "uWebPavix.h"

#include "FixedCanvas.h"
#include "TestSupport.h"
#include "uhtmlun2.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.resize(500, 300);
        view.show();
        view.activateWindow();
        // Mouse and focus tests need the window active; if it never becomes active the test stops
        // here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    // Returns the full path so tests can compare it with GetCurrentFile.
    QString write(const QString &name, const QByteArray &html)
    {
        const QString path = dir.filePath(name);
        testsupport::writeFile(path, html);
        return path;
    }
    // Panel point of the first character of a text in the page.
    QPoint pointOf(const QString &text)
    {
        // Hit-testing uses the places of the last paint.
        view.PaintPanel()->repaint();
        TSectionList &l = view.SectionList();
        const int pos = l.TCell::FindString(0, text, true);
        int x = 0, y = 0;
        QtRenderCanvas canvas;
        // A failed lookup is reported together with the text that was sought.
        EXPECT_TRUE(l.TCell::CursorToXY(canvas, pos, x, y)) << text.toStdString();
        // Document coordinates become panel coordinates by subtracting the horizontal scroll value
        // and the vertical offset YOff.
        return QPoint(x + 5 - view.HScrollBar()->value() + 2, y - l.YOff + 5);
    }

    // Declared before the view, so the view is destroyed first, while the directory and its files
    // still exist.
    QTemporaryDir dir;
    TWebPavix view;
};

TEST_F(ViewTest, Defaults)
{
    TWebPavix v;
    EXPECT_EQ(v.DefFontName(), "Times New Roman");
    EXPECT_EQ(v.DefPreFontName(), "Courier New");
    EXPECT_EQ(v.DefFontSize(), 12);
    EXPECT_EQ(v.ImageCacheCount(), 5);
    EXPECT_FALSE(v.ViewImages());
    // Setters clamp: a font size of 3 is raised to 6, a cache count of 30 is lowered to 20 and -1
    // is raised to 0.
    v.SetDefFontSize(3);
    EXPECT_EQ(v.DefFontSize(), 6);
    v.SetImageCacheCount(30);
    EXPECT_EQ(v.ImageCacheCount(), 20);
    v.SetImageCacheCount(-1);
    EXPECT_EQ(v.ImageCacheCount(), 0);
}

TEST_F(ViewTest, LoadsAFileAndKeepsItWhenTheNextIsMissing)
{
    const QString page = write("a.htm", "<title>First</title><base target=main><p>hello");
    view.LoadFromFile(page);
    EXPECT_EQ(view.GetTitle(), "First");
    EXPECT_EQ(view.GetBaseTarget(), "main");
    EXPECT_EQ(view.GetCurrentFile(), page);
    EXPECT_GT(view.DocHeight(), 0);
    // A missing file throws EInOutError naming the path; the page already shown, its file name and
    // the processing state must come through unchanged.
    try {
        view.LoadFromFile(dir.filePath("missing.htm"));
        FAIL() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.Message(), "Can't locate file: " + dir.filePath("missing.htm"));
    }
    EXPECT_EQ(view.GetTitle(), "First");
    EXPECT_EQ(view.GetCurrentFile(), page);
    EXPECT_FALSE(view.Processing());

    // Text given as characters keeps them, whatever it declares.
    view.LoadFromString("s", QString::fromUtf8("<meta charset=iso-8859-1><title>Café</title>x"));
    EXPECT_EQ(view.GetTitle(), QString::fromUtf8("Café"));

    view.LoadFromStrings({"<title>Second</title>x"});
    EXPECT_EQ(view.GetTitle(), "Second");
    // Loading from strings clears the current file name.
    EXPECT_EQ(view.GetCurrentFile(), "");
}

TEST_F(ViewTest, TableErrorShowsTheRestOfThePage)
{
    QString row;
    // 31 cells in one row exceed the table's column limit, so layout reports an error exactly
    // once.
    for (int i = 0; i < 31; ++i)
        row += "<td>x";
    QSignalSpy spy(&view, &TWebPavix::layoutError);
    view.LoadFromString("t", "before<table><tr>" + row + "<a name=gone>in</a></table>after<a name=kept>k</a>");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "Table has too many Columns");
    // The text after the dropped table is still laid out.
    EXPECT_GE(view.SectionList().TCell::FindString(0, "after", true), 0);
    // An anchor inside the dropped table is gone with it.
    EXPECT_FALSE(view.JumpToAnchor("gone"));
    // Anchor names are kept in upper case, so "kept" is listed as KEPT.
    EXPECT_TRUE(view.AnchorList().contains("KEPT"));
    // The error may leave a message box open; closing it keeps it from lingering into later tests.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QMessageBox"))
            w->close();
}

TEST_F(ViewTest, LinksAreCoveredClickedAndFollowed)
{
    const QString second = write("second.htm", "<title>Second</title>second page");
    write("pic.PNG", QByteArray());
    QImage png(10, 10, QImage::Format_RGB32);
    png.fill(Qt::red);
    png.save(dir.filePath("pic.PNG"), "PNG");
    // The spaces and 60 line breaks push the "end" anchor below the panel, so the jump has to
    // scroll.
    const QString first = write("first.htm", "<a href=\"second.htm\">go</a> and <a href=\"pic.PNG\">pic</a>"
                                             "<p><a href=\"#end\">down</a>" + QByteArray(3000, ' ')
                                             + QByteArray("<br>").repeated(60) + "<a name=end>bottom");
    view.LoadFromFile(first);
    QStringList covered;
    // The hover callback gets the link as written and the URL expanded against the page's file.
    view.OnHotSpotCovered = [&](TWebPavix *, const QString &src, const QString &url) { covered << src + ">" + url; };
    QTest::mouseMove(view.PaintPanel(), pointOf("go"));
    EXPECT_EQ(covered, QStringList{"second.htm>" + second});
    EXPECT_EQ(view.PaintPanel()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(view.GetLinkURL(), "second.htm");

    // An anchor in the same page scrolls to it.
    QTest::mouseClick(view.PaintPanel(), Qt::LeftButton, {}, pointOf("down"));
    EXPECT_GT(view.SectionList().YOff, 0);
    EXPECT_EQ(view.GetCurrentFile(), first);
    // Back to the top so the remaining links are inside the panel again.
    view.ScrollTo(0);

    // The owner can take the click.
    QStringList clicked;
    view.OnHotSpotClick = [&](TWebPavix *, const QString &src, bool &handled) {
        clicked << src;
        // Setting handled for the picture stops the view from loading it; the "go" link is left
        // unhandled.
        handled = src == "pic.PNG";
    };
    QTest::mouseClick(view.PaintPanel(), Qt::LeftButton, {}, pointOf("pic"));
    EXPECT_EQ(clicked, QStringList{"pic.PNG"});
    EXPECT_EQ(view.GetCurrentFile(), first);

    // Otherwise the view follows it.
    QTest::mouseClick(view.PaintPanel(), Qt::LeftButton, {}, pointOf("go"));
    EXPECT_EQ(view.GetCurrentFile(), second);
    EXPECT_EQ(view.GetTitle(), "Second");

    // A picture link shows the picture as a document.
    view.LoadFromFile(first);
    // With no click callback the view follows every link itself.
    view.OnHotSpotClick = nullptr;
    QTest::mouseClick(view.PaintPanel(), Qt::LeftButton, {}, pointOf("pic"));
    EXPECT_EQ(view.CurrentKind(), 2);
    EXPECT_EQ(view.GetCurrentFile(), dir.filePath("pic.PNG"));
}

TEST_F(ViewTest, AnchorsPositionsAndReload)
{
    QByteArray html;
    for (int i = 0; i < 80; ++i)
        html += "<p>paragraph " + QByteArray::number(i);
    html += "<a name=Last>last</a>";
    const QString page = write("long.htm", html);
    // The fragment matches the anchor name "Last" despite the case and scrolls the page down.
    view.LoadFromFile(page + "#last");
    EXPECT_GT(view.SectionList().YOff, 0);
    const int pos = view.GetPosition();
    // Reload restores the same scroll position.
    view.Reload();
    EXPECT_EQ(view.GetPosition(), pos);
    EXPECT_FALSE(view.JumpToAnchor("nowhere"));
    // JumpToAnchor accepts a leading # and any case.
    EXPECT_TRUE(view.JumpToAnchor("#LAST"));

    // After a width change the same section stays at the top.
    view.ScrollTo(view.SectionList().SectionTop(40));
    // Only the value above the low 16 bits must stay the same across the width change.
    const int top = view.GetPosition() >> 16;
    view.resize(300, 300);
    EXPECT_EQ(view.GetPosition() >> 16, top);
}

TEST_F(ViewTest, SelectCopyAndFind)
{
    view.LoadFromString("s", "alpha beta gamma delta");
    // The click that focuses the view does not select.
    const QPoint a = pointOf("beta");
    const QPoint b = pointOf("delta");
    view.clearFocus();
    ASSERT_FALSE(view.hasFocus());
    QTest::mousePress(view.PaintPanel(), Qt::LeftButton, {}, a);
    QTest::mouseRelease(view.PaintPanel(), Qt::LeftButton, {}, a);
    EXPECT_EQ(view.GetSelLength(), 0);
    // The second press, now with focus, starts a selection.
    QTest::mousePress(view.PaintPanel(), Qt::LeftButton, {}, a);
    // The move carries the held left button, so the panel treats it as a drag to b.
    QMouseEvent move(QEvent::MouseMove, QPointF(b), view.PaintPanel()->mapToGlobal(QPointF(b)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.PaintPanel(), &move);
    QTest::mouseRelease(view.PaintPanel(), Qt::LeftButton, {}, b);
    // The selection ends where "delta" starts, so the space before it is included.
    EXPECT_EQ(view.GetSelText(), "beta gamma ");
    view.CopyToClipboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "beta gamma ");

    // With false the search ignores case and selects the match; with true it must match case and
    // finds nothing.
    EXPECT_TRUE(view.FindString("GAMMA", false));
    EXPECT_EQ(view.GetSelText(), "gamma");
    EXPECT_FALSE(view.FindString("GAMMA", true));
}

TEST_F(ViewTest, FormSubmissionArrivesAfterTheClick)
{
    QStringList got;
    view.SetOnFormSubmit([&](TWebPavix *, const QString &action, const QString &method, const QStringList &results) {
        got << action << method << results.join('&');
    });
    view.LoadFromString("f", "<form action=go.cgi method=post><input name=q value=v><input type=submit></form>");
    QPushButton *button = view.PaintPanel()->findChild<QPushButton *>();
    ASSERT_NE(button, nullptr);
    // Events are processed so the form's button is placed and shown.
    QApplication::processEvents();
    EXPECT_TRUE(button->isVisible());
    button->click();
    // Submission is not made inside the click; it arrives later from the event loop, so the test
    // waits up to 5 seconds for all three values.
    EXPECT_TRUE(got.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return got.size() == 3; }, 5000));
    EXPECT_EQ(got, (QStringList{"go.cgi", "post", "q=v"}));
}

// Paints a page offscreen and checks regions of the picture, not the whole of it.
TEST_F(ViewTest, RenderingRegions)
{
    view.resize(400, 300);
    view.SetViewImages(true);
    QImage pic(40, 20, QImage::Format_RGB32);
    pic.fill(QColor(0, 200, 0));
    pic.save(dir.filePath("green.png"));
    const QString page = write("r.htm",
        "<body bgcolor=white text=black link=#0000FF>"
        "<table border cellspacing=4><tr><td bgcolor=#FF0000 width=100>&nbsp;<br>&nbsp;<td>plain</table>"
        "<h1>Heading</h1><a href=x.htm>linked words here</a><br><img src=\"green.png\">");
    view.LoadFromFile(page);
    QApplication::processEvents();
    const QImage shot = view.PaintPanel()->grab().toImage();
    // Tallies the pixels in r, edges included, for which pred holds.
    auto count = [&](const QRect &r, auto pred) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (pred(QColor(shot.pixel(x, y))))
                    ++n;
        return n;
    };
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    auto blue = [](QColor c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
    auto dark = [](QColor c) { return c.lightness() < 80; };
    auto green = [](QColor c) { return c.green() > 150 && c.red() < 60 && c.blue() < 60; };
    auto white = [](QColor c) { return c.red() > 245 && c.green() > 245 && c.blue() > 245; };

    // The red cell: inside the table's first column.
    ThtmlTable *table = nullptr;
    for (auto &s : view.SectionList().Sections)
        if ((table = dynamic_cast<ThtmlTable *>(s.get())))
            break;
    ASSERT_NE(table, nullptr);
    TCellObj *cell = (*table->Rows[0])[0].get();
    // The rectangle is inset from the cell's origin and shrunk so the border and spacing fall
    // outside it; every pixel in it must be red.
    const QRect cellRect(table->DrawX + cell->XOff + 6, table->YValue + 6, cell->Wd - 10, cell->Ht - 10);
    EXPECT_EQ(count(cellRect, red), cellRect.width() * cellRect.height());
    // The page background beside the table stays white.
    EXPECT_EQ(count(QRect(300, table->YValue + 2, 80, 10), white), 800);

    const QPoint h = pointOf("Heading");
    EXPECT_GT(count(QRect(h.x(), h.y() - 5, 100, 25), dark), 50);
    const QPoint l = pointOf("linked");
    EXPECT_GT(count(QRect(l.x(), l.y() - 5, 100, 20), blue), 30);
    // Link text is blue and never red.
    EXPECT_EQ(count(QRect(l.x(), l.y() - 5, 100, 20), red), 0);
    int greens = count(QRect(0, 0, shot.width(), shot.height()), green);
    // The 40 by 20 picture is drawn at its own size and nothing else on the panel is green.
    EXPECT_EQ(greens, 40 * 20);
}

} // namespace

namespace {

// Two views whose pages are parsed at the same time: the second view loads
// its page while the first is still loading (from the first's picture
// request, which runs inside its load). Each keeps its own title and base.
TEST_F(ViewTest, TwoViewsParsingAtOnceKeepTheirOwnTitlesAndBases)
{
    TWebPavix other;
    const QString second = write("b.htm", "<title>Page B</title><base href=\"http://b.example/dir/\" target=bframe>b");
    QStringList requested;
    view.SetViewImages(true);
    // The picture request runs inside view's load, so other loads its page while view is still
    // parsing.
    view.SetOnBitmapRequest([&](TWebPavix *, const QString &src, int &, QImage &picture) {
        requested << src;
        other.LoadFromFile(second);
        picture = QImage(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
    });
    view.LoadFromString("a", "<title>Page A</title><base href=\"http://a.example/\" target=aframe><img src=a.png>");
    EXPECT_EQ(requested, QStringList{"a.png"});
    EXPECT_EQ(view.GetTitle(), "Page A");
    EXPECT_EQ(view.GetBase(), "http://a.example/");
    EXPECT_EQ(view.GetBaseTarget(), "aframe");
    // ExpandURL resolves a relative name against each view's own base.
    EXPECT_EQ(view.ExpandURL("x.htm"), "http://a.example/x.htm");
    EXPECT_EQ(other.GetTitle(), "Page B");
    EXPECT_EQ(other.GetBase(), "http://b.example/dir/");
    EXPECT_EQ(other.GetBaseTarget(), "bframe");
    EXPECT_EQ(other.ExpandURL("x.htm"), "http://b.example/dir/x.htm");
}

// A view whose remote pages come from memory: pages go through the view's
// loader like pictures do.
class ServedView : public TWebPavix
{
public:
    QMap<QString, QString> pages;
    QStringList asked;
    bool abortAll = false;

    // Records every URL asked for; an aborted load or an unknown URL fails.
    bool FetchText(const QString &url, QString &text) override
    {
        asked << url;
        if (abortAll || !pages.contains(url))
            return false;
        text = pages.value(url);
        return true;
    }
    bool LoadAborted() const override { return abortAll; }
};

TEST(ViewLoader, RemotePagesComeThroughTheLoader)
{
    ServedView view;
    view.resize(300, 200);
    view.pages.insert("http://h/p.htm", "<title>Remote</title><a name=there>here");
    // The fragment is stripped before the fetch, so the loader is asked for the page alone.
    view.LoadFromURL("http://h/p.htm#there");
    EXPECT_EQ(view.asked, QStringList{"http://h/p.htm"});
    EXPECT_EQ(view.GetTitle(), "Remote");
    EXPECT_EQ(view.GetCurrentFile(), "http://h/p.htm");
    EXPECT_EQ(view.CurrentKind(), 3);

    try {
        view.LoadFromURL("http://h/missing.htm#x");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &e) {
        // A failed fetch throws with the URL minus its fragment, and the earlier page stays.
        EXPECT_EQ(e.Message(), "GetRemoteURL Failed on: http://h/missing.htm");
    }
    EXPECT_EQ(view.GetTitle(), "Remote");
    EXPECT_FALSE(view.Processing());

    // A load the user stopped shows an empty page, without an error.
    view.abortAll = true;
    // With the flag set the fetch fails and LoadAborted reports it, so the view shows an empty
    // page instead of throwing.
    view.LoadFromURL("http://h/p.htm");
    EXPECT_EQ(view.GetTitle(), "");
    EXPECT_EQ(view.SectionList().TCell::FindString(0, "here", true), -1);
}

// Files cut off inside an open "<!" while a table is open: the preview shows
// what was read and paints.
TEST_F(ViewTest, FilesCutOffInsideATableShowWhatWasRead)
{
    // Each input ends inside an unclosed "<!" with a table still open.
    for (const char *html : {"<table><td>C<<!", "<table><caption>C<<!",
                             "<title>T</title><table><tr><td><table><td>C<b><!"}) {
        SCOPED_TRACE(html);
        const QString file = write("cut.htm", html);
        view.LoadFromFile(file);
        EXPECT_GE(view.SectionList().TCell::FindString(0, "C", true), 0);
        // RenderToImage must produce a picture from the partly read page.
        EXPECT_FALSE(view.RenderToImage().isNull());
        // Clears the page before the next input; the check after the loop shows the current file
        // name survives it.
        view.Clear();
    }
    EXPECT_EQ(view.GetCurrentFile(), dir.filePath("cut.htm"));
}

} // namespace
