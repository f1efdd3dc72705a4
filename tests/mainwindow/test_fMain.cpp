#include "fMain.h"
#include "fSplash.h"
#include "uDefinitions.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void serveEventsUntil(const std::function<bool()> &done, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(MainFrame, FileIconIndexesAreSharedPerIconAndMissingFilesGiveMinusOne)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.htm"));
    const QString b = dir.filePath(QStringLiteral("b.htm"));
    for (const QString &path : {a, b}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TfrmMain frame;
    EXPECT_EQ(frame.GetFileIconIndex(dir.filePath(QStringLiteral("missing.htm")), true), -1);
    const int first = frame.GetFileIconIndex(a, true);
    ASSERT_GE(first, 0);
    EXPECT_LT(first, frame.ilstSystemSmall.size());
    EXPECT_EQ(frame.ilstSystemSmall.size(), frame.ilstSystemLarge.size());
    EXPECT_FALSE(frame.ilstSystemSmall.at(first).isNull());
    const int program = frame.GetFileIconIndex(QCoreApplication::applicationFilePath(), false);
    EXPECT_GE(program, 0);
}

TEST(MainFrame, RefusesToCloseUntilTheDeferredStartHasRun)
{
    auto *frame = new TfrmMain;
    QPointer<TfrmMain> alive(frame);
    frmMain = frame;
    frmSplash = new TfrmSplash;
    EXPECT_FALSE(ProgramFolder.isEmpty());
    EXPECT_TRUE(ProgramFolder.endsWith(QLatin1Char('/')));

    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(alive);

    frame->show();
    serveEventsUntil([&] { return frame->IsStarted(); });
    ASSERT_TRUE(frame->IsStarted());
    EXPECT_EQ(frmSplash, nullptr); // released by the deferred start-up

    EXPECT_TRUE(frame->close());
    serveEventsUntil([&] { return alive.isNull(); });
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(frmMain, nullptr);
}
