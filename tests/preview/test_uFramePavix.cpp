// The frame-set view control: frame sets from files and from a web server,
// link targets, the history of sets, the frame pop-up and border drags.
#include "HttpTestServer.h"
#include "TestSupport.h"
#include "uFramePavix.h"
#include "uhtmlun2.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives a real TFramePavix, shown at 600 by 400, with pages written into a temporary directory.
class FramesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        control.resize(600, 400);
        control.show();
        // The window must be exposed before the tests paint views or send mouse events.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    }
    QString write(const QString &name, const QByteArray &html)
    {
        const QString path = dir.filePath(name);
        testsupport::writeFile(path, html);
        return path;
    }
    // The frames of the current set, depth first.
    std::vector<TFrame *> frames(TSubFrameSet *set = nullptr)
    {
        // Walks the set depth first, descending both into a frame's nested set and into
        // sub-framesets, so nested frames follow their parent in the list.
        std::vector<TFrame *> out;
        for (TFrameBase *child : (set ? set : control.CurrentSet())->Frames()) {
            if (auto *f = dynamic_cast<TFrame *>(child)) {
                out.push_back(f);
                if (f->NestedSet())
                    for (TFrame *g : frames(f->NestedSet()))
                        out.push_back(g);
            } else if (auto *s = dynamic_cast<TSubFrameSet *>(child)) {
                for (TFrame *g : frames(s))
                    out.push_back(g);
            }
        }
        return out;
    }
    // Clicks the link whose text is given, in a view.
    void clickLink(TWebPavix *view, const QString &text)
    {
        // The repaint lays the page out before its positions are read. The link's text position
        // becomes document coordinates; subtracting YOff converts them to panel coordinates, and
        // the point is nudged a few pixels right and down into the text. The pointer moves there
        // before the click, and posted events run afterwards so navigation started by the click is
        // done when the caller checks.
        view->PaintPanel()->repaint();
        TSectionList &l = view->SectionList();
        const int pos = l.TCell::FindString(0, text, true);
        ASSERT_GE(pos, 0) << text.toStdString();
        int x = 0, y = 0;
        QtRenderCanvas canvas;
        ASSERT_TRUE(l.TCell::CursorToXY(canvas, pos, x, y));
        const QPoint at(x + 5 + 2, y - l.YOff + 5);
        QTest::mouseMove(view->PaintPanel(), at);
        QTest::mouseClick(view->PaintPanel(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // A null view gives an empty name; otherwise only the file name, without its directory, is
    // returned.
    static QString fileOf(TWebPavix *view) { return view ? QFileInfo(view->GetCurrentFile()).fileName() : QString(); }

    QTemporaryDir dir;
    TFramePavix control;
};

TEST_F(FramesTest, Defaults)
{
    // Expected defaults: history off, no web access, no timeout, images shown, the standard font
    // names, a non-empty user agent, and a frame menu whose first two actions are Forward and
    // Back.
    EXPECT_EQ(control.HistoryMaxCount(), 0);
    EXPECT_FALSE(control.WebActive());
    EXPECT_EQ(control.TimeOut(), 0);
    EXPECT_TRUE(control.ViewImages());
    EXPECT_EQ(control.DefFontName(), "Times New Roman");
    EXPECT_EQ(control.DefPreFontName(), "Courier New");
    EXPECT_FALSE(control.UserAgent().isEmpty());
    EXPECT_EQ(control.FrameMenu()->actions().at(0)->text(), "Forward in Frame");
    EXPECT_EQ(control.FrameMenu()->actions().at(1)->text(), "Back in Frame");
}

TEST_F(FramesTest, NestedRowsAndColumnsAtTheirProportions)
{
    write("top.htm", "<p>top");
    write("left.htm", "<p>left");
    write("right.htm", "<title>R</title><p>right");
    // Rows 25% and * of 400 give a 100-high top frame. The lower 300 is split into columns of 200
    // and the remaining 400.
    const QString set = write("set.htm", "<title>Set</title><frameset rows=\"25%,*\"><frame src=top.htm name=Top>"
                                         "<frameset cols=\"200,*\"><frame src=left.htm><frame src=right.htm>"
                                         "</frameset></frameset>");
    control.LoadFromFile(set);
    EXPECT_EQ(control.GetDocumentTitle(), "Set");
    ASSERT_EQ(control.GetFrameCount(), 3);
    const auto f = frames();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0]->height(), 100);
    EXPECT_EQ(f[0]->width(), 600);
    EXPECT_EQ(f[1]->geometry(), QRect(0, 0, 200, 300));
    EXPECT_EQ(f[2]->geometry(), QRect(200, 0, 400, 300));
    EXPECT_EQ(fileOf(f[2]->View()), "right.htm");
    EXPECT_EQ(f[2]->View()->GetTitle(), "R");

    // After widening to 800, the * column grows to 600 while the 200 column keeps its width.
    control.resize(800, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(frames()[2]->geometry(), QRect(200, 0, 600, 300));
}

TEST_F(FramesTest, MissingPagesAndFramesThatGoWrong)
{
    write("a.htm", "<title>A</title>a");
    control.LoadFromFile(dir.filePath("a.htm"));
    try {
        // The message names the file without its "#x" fragment. Because the load fails, the page
        // already shown and its title stay.
        control.Load(dir.filePath("gone.htm#x"));
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.Message(), "Can't locate file: " + dir.filePath("gone.htm"));
    }
    EXPECT_EQ(control.GetDocumentTitle(), "A");

    // One frame whose source is missing, one more frame than items, and a
    // set that names itself.
    const QString longName = QString(120, QLatin1Char('n')) + QStringLiteral(".htm");
    write(longName, "<p>long");
    write("self.htm", "<frameset cols=*,*><frame src=a.htm><frame src=self.htm></frameset>");
    // Three frames for two column items. The missing source shows "Can't load" text in its frame,
    // and the 124-character file name still loads.
    control.LoadFromFile(write("odd.htm", "<frameset cols=\"*,*\"><frame src=missing.htm><frame src=" +
                                              longName.toLatin1() + "><frame src=self.htm></frameset>"));
    const auto f = frames();
    ASSERT_GE(f.size(), 3u);
    EXPECT_GE(f[0]->View()->SectionList().TCell::FindString(0, "Can't load", true), 0);
    EXPECT_EQ(fileOf(f[1]->View()), longName);
    EXPECT_EQ(control.CurrentSet()->Dims.N, 3);
    // A set naming itself is loaded four levels deep, then its frame stays empty.
    int selfSets = 0;
    for (TFrame *t : frames())
        if (t->NestedSet())
            ++selfSets;
    // The self-naming frame nests the set four levels deep before its frame is left empty.
    EXPECT_EQ(selfSets, 4);

    // More items than frames: empty frames fill up.
    control.LoadFromFile(write("few.htm", "<frameset cols=*,*,*><frame src=a.htm></frameset>"));
    // Three columns with only one frame give three frames, while GetFrameCount reports 1.
    EXPECT_EQ(frames().size(), 3u);
    EXPECT_EQ(control.GetFrameCount(), 1);
}

TEST_F(FramesTest, LinkTargets)
{
    write("b.htm", "<title>B</title>page b");
    write("c.htm", "<title>C</title>page c");
    write("nav.htm", "<a href=b.htm target=MAIN>to main</a> <a href=c.htm target=_top>to top</a> "
                     "<a href=c.htm target=nowhere>to nowhere</a> <a href=c.htm target=_parent>to parent</a>");
    write("main.htm", "<p>main");
    const QString set = write("set.htm", "<frameset rows=*,*><frame src=nav.htm name=nav>"
                                         "<frame src=main.htm name=Main></frameset>");
    control.LoadFromFile(set);
    TWebPavix *nav = control.GetView(0);
    // Target "MAIN" reaches the frame named "Main", so the match ignores case; the nav frame keeps
    // its page.
    clickLink(nav, "to main");
    EXPECT_EQ(fileOf(frames()[1]->View()), "b.htm");
    EXPECT_EQ(fileOf(frames()[0]->View()), "nav.htm");

    // Unknown target without a handler: nothing; with one: the handler.
    clickLink(control.GetView(0), "to nowhere");
    // An unknown target with no handler changes nothing.
    EXPECT_EQ(control.GetFrameCount(), 2);
    QStringList asked;
    control.OnBlankWindowRequest = [&](QObject *, const QString &target, const QString &url) {
        asked << target + QLatin1Char(' ') + url;
    };
    clickLink(control.GetView(0), "to nowhere");
    // With a handler, the unknown target and the link's URL are handed to OnBlankWindowRequest,
    // and the frame set stays as it is.
    EXPECT_EQ(asked, QStringList{"nowhere c.htm"});
    EXPECT_EQ(control.GetFrameCount(), 2);

    // _parent of a frame in the top set is the top set.
    clickLink(control.GetView(0), "to parent");
    // _parent from a frame in the top set replaces the whole set with the page, leaving one frame.
    EXPECT_EQ(control.GetFrameCount(), 1);
    EXPECT_EQ(fileOf(control.GetView(0)), "c.htm");

    control.LoadFromFile(set);
    clickLink(control.GetView(0), "to top");
    EXPECT_EQ(control.GetFrameCount(), 1);
    EXPECT_EQ(control.GetDocumentTitle(), "C");

    // An owner that handles the click keeps the page.
    control.LoadFromFile(set);
    // An owner that sets handled to true stops the control from following the link.
    control.OnHotSpotTargetClick = [](QObject *, const QString &, const QString &, bool &handled) { handled = true; };
    clickLink(control.GetView(0), "to main");
    EXPECT_EQ(fileOf(control.GetView(1)), "main.htm");
}

TEST_F(FramesTest, SetHistoryAcrossPagesAndAnchors)
{
    QByteArray tall;
    for (int i = 0; i < 100; ++i)
        tall += "<p>line";
    write("b.htm", "<title>B</title>page b");
    const QString a = write("a.htm", "<title>A</title><a href=b.htm>to b</a> <a href=#end>jump</a>" + tall +
                                          "<a name=end href=a.htm#top>here</a><a name=top></a>");
    // History is off by default, so a limit is set before loading.
    control.SetHistoryMaxCount(10);
    control.LoadFromFile(a);
    clickLink(control.GetView(0), "to b");
    EXPECT_EQ(control.GetDocumentTitle(), "B");
    EXPECT_EQ(control.HistoryCount(), 2);
    // The frame menu must be opened on a view before its Back and Forward actions are checked or
    // triggered.
    control.FramePopup(control.GetView(0));
    EXPECT_TRUE(control.BackInFrameAction()->isEnabled());
    EXPECT_FALSE(control.ForwardInFrameAction()->isEnabled());
    control.BackInFrameAction()->trigger();
    EXPECT_EQ(fileOf(control.GetView(0)), "a.htm");
    EXPECT_EQ(control.HistoryIndex(), 1);

    // An anchor-only link jumps without an entry; a link naming the page
    // with an anchor records one, and Back returns in the same set.
    control.LoadFromFile(a);
    const int before = control.HistoryCount();
    // "jump" is a bare anchor link, so the history count stays the same.
    clickLink(control.GetView(0), "jump");
    EXPECT_EQ(control.HistoryCount(), before);
    TFrameSet *set = control.CurrentSet();
    const int pos = control.GetView(0)->GetPosition();
    // "here" names the same page with an anchor, which records an entry without replacing the
    // current set.
    clickLink(control.GetView(0), "here");
    EXPECT_EQ(control.HistoryCount(), before + 1);
    EXPECT_EQ(control.CurrentSet(), set);
    // Stepping back to index 1 keeps the same set and restores the scroll position saved before
    // the jump.
    control.SetHistoryIndex(1);
    EXPECT_EQ(control.CurrentSet(), set);
    EXPECT_EQ(control.GetView(0)->GetPosition(), pos);
}

TEST_F(FramesTest, OldestSetIsFreedPastTheLimit)
{
    control.SetHistoryMaxCount(10);
    for (int i = 0; i < 12; ++i)
        write(QStringLiteral("p%1.htm").arg(i), "<p>" + QByteArray::number(i));
    control.LoadFromFile(dir.filePath("p0.htm"));
    // QPointer becomes null once the first set is deleted.
    QPointer<TFrameSet> first = control.CurrentSet();
    for (int i = 1; i < 12; ++i)
        control.LoadFromFile(dir.filePath(QStringLiteral("p%1.htm").arg(i)));
    // Runs pending deferred deletions before the first set's pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(control.HistoryCount(), 10);
    EXPECT_TRUE(first.isNull());
}

TEST_F(FramesTest, BackInFrameStepsInTheFrameTheMenuOpenedOn)
{
    write("one.htm", "<a href=x.htm>x one</a>");
    write("two.htm", "<a href=y.htm>y two</a>");
    write("three.htm", "<p>three");
    write("x.htm", "<p>x");
    write("y.htm", "<p>y");
    control.SetHistoryMaxCount(5);
    control.LoadFromFile(write("set.htm", "<frameset cols=*,*,*><frame src=one.htm><frame src=two.htm>"
                                          "<frame src=three.htm></frameset>"));
    clickLink(control.GetView(0), "x one");
    // Each of the first two frames follows one link, and the third keeps its page.
    clickLink(control.GetView(1), "y two");
    ASSERT_EQ(fileOf(control.GetView(0)), "x.htm");
    ASSERT_EQ(fileOf(control.GetView(1)), "y.htm");
    control.FramePopup(control.GetView(1));
    EXPECT_TRUE(control.BackInFrameAction()->isEnabled());
    // Back undoes the navigation of the frame the menu was opened on (view 1) and leaves view 0 on
    // x.htm.
    control.BackInFrameAction()->trigger();
    EXPECT_EQ(fileOf(control.GetView(1)), "two.htm");
    EXPECT_EQ(fileOf(control.GetView(0)), "x.htm");
    control.FramePopup(control.GetView(2));
    // The third frame never navigated, so Back is disabled there.
    EXPECT_FALSE(control.BackInFrameAction()->isEnabled());
}

TEST_F(FramesTest, DraggingABorderAndALockedOne)
{
    write("a.htm", "<p>a");
    struct Case
    {
        const char *set;
        int expectedWidth;
        bool split;
    };
    // A movable border is dragged from 100 to 250. A NORESIZE frame shows no split cursor and
    // keeps its 100 width. In both cases the right frame still ends at 599.
    for (const Case &c : {Case{"<frameset cols=\"100,*\"><frame src=a.htm><frame src=a.htm></frameset>", 250, true},
                          Case{"<frameset cols=\"100,*\"><frame src=a.htm noresize><frame src=a.htm></frameset>",
                               100, false}}) {
        SCOPED_TRACE(c.set);
        control.LoadFromFile(write("set.htm", c.set));
        TFrame *left = frames()[0];
        ASSERT_EQ(left->width(), 100);
        // The left frame's bevel next to the border.
        const QPoint at(99, 200);
        // Builds each mouse event with both local and global positions and delivers it straight to
        // the left frame.
        auto send = [&](QEvent::Type type, const QPoint &p, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(p), QPointF(left->mapToGlobal(p)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(left, &e);
        };
        send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(left->cursor().shape() == Qt::SplitHCursor, c.split);
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(250, 200), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(250, 200), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(frames()[0]->width(), c.expectedWidth);
        EXPECT_EQ(frames()[1]->geometry().right(), 599);
    }
}

TEST_F(FramesTest, RemoteFrameSetFromAWebServer)
{
    HttpTestServer server;
    ASSERT_TRUE(server.ready());
    // The server serves each page under the name given to put.
    server.put("set.htm", "<title>Web</title><frameset cols=*,*><frame src=a.htm name=a><frame src=b.htm></frameset>");
    server.put("a.htm", "<title>WA</title>web a");
    server.put("b.htm", "web b");
    // Web access must be turned on before LoadURL.
    control.SetWebActive(true);
    control.LoadURL(server.url("set.htm"));
    EXPECT_EQ(control.GetDocumentTitle(), "Web");
    ASSERT_EQ(control.GetFrameCount(), 2);
    // Frame sources are resolved against the set's server URL.
    EXPECT_EQ(control.GetView(0)->GetCurrentFile(), server.url("a.htm"));
    EXPECT_EQ(control.GetView(0)->GetTitle(), "WA");
    EXPECT_GE(control.GetView(1)->SectionList().TCell::FindString(0, "web b", true), 0);
    // The source of the set equals the buffer the HTTP client fetched.
    EXPECT_EQ(control.HTMLSource(), control.HTTPBuffer());

    try {
        // The error reports the failing URL, and the previous set and its title stay.
        control.LoadURL(server.url("status/404/Nope"));
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.Message(), "GetRemoteURL Failed on: " + server.url("status/404/Nope"));
    }
    EXPECT_EQ(control.GetDocumentTitle(), "Web");

    // A stopped load leaves an empty set.
    QObject::connect(control.HttpClient(), &THttpCli::DocData, &control, [this] { control.Abort(); });
    // The connection stops the load on the first DocData signal, which is expected to leave no
    // frames and the control not busy.
    control.LoadURL(server.url("slow"));
    EXPECT_EQ(control.GetFrameCount(), 0);
    EXPECT_FALSE(control.IsBusy());
}

} // namespace
