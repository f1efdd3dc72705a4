// Fetching of the view control against real peers on loopback: Python's
// http.server and a TCP server that accepts and never answers.
#include "HttpTestServer.h"
#include "TestSupport.h"
#include "uWebPavix.h"
#include "uhtmlun2.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class FetchTest : public ::testing::Test
{
protected:
    // A failed server start stops each test here. errors gathers every reported failure as its
    // code and reason.
    void SetUp() override
    {
        ASSERT_TRUE(server.ready());
        view.resize(300, 200);
        view.SetWebActive(true);
        view.OnHttpError = [this](QObject *, int code, const QString &reason) {
            errors << QStringLiteral("%1 %2").arg(code).arg(reason);
        };
    }
    // A peer that takes connections and never says a word.
    struct SilentPeer
    {
        // Port 0 lets the system choose the port. Each accepted socket is kept open and never read
        // or written, so a request gets no reply.
        SilentPeer()
        {
            server.listen(QHostAddress::LocalHost, 0);
            QObject::connect(&server, &QTcpServer::newConnection, [this] {
                while (QTcpSocket *s = server.nextPendingConnection())
                    kept << s;
                // This counts signals, not sockets, since one signal may bring several
                // connections.
                ++connections;
            });
        }
        QString url() const { return QStringLiteral("http://127.0.0.1:%1/page.htm").arg(server.serverPort()); }
        QTcpServer server;
        QList<QTcpSocket *> kept;
        int connections = 0;
    };

    HttpTestServer server;
    QTemporaryDir dir;
    TWebPavix view;
    QStringList errors;
};

TEST_F(FetchTest, PageAndPictureBytesArriveIntact)
{
    // The empty string pair ends the hex escape, since the e after it is a hex digit and would
    // otherwise be read into the escape.
    const QByteArray page = "<meta charset=utf-8><title>Gr\xc3\xbc\xc3\x9f""e</title><p>\xe2\x82\xac 5";
    QByteArray picture;
    // Builds 70000 bytes in which every byte value occurs, so any text conversion or cut shows up
    // in the comparison.
    for (int i = 0; i < 70000; ++i)
        picture += char(i * 7 % 256);
    server.put("page.htm", page);
    server.put("pic.png", picture);

    QString text;
    ASSERT_TRUE(view.GetRemoteURL(server.url("page.htm"), text));
    EXPECT_EQ(text, QString::fromUtf8(page));
    const QString local = dir.filePath("pic.png");
    ASSERT_TRUE(view.FetchUrlToFile(server.url("pic.png"), local));
    EXPECT_EQ(testsupport::readFile(local), picture);
    EXPECT_EQ(view.HttpState(), hsReady);

    view.LoadFromURL(server.url("page.htm"));
    // Loading the page decodes the title as UTF-8 and reports no error.
    EXPECT_EQ(view.GetTitle(), QStringLiteral("Grüße"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char(';')).toStdString();
}

TEST_F(FetchTest, ErrorRepliesGiveCodeReasonAndTheFailureText)
{
    server.put("good.htm", "<title>Good</title>good");
    view.LoadFromURL(server.url("good.htm"));
    ASSERT_EQ(view.GetTitle(), "Good");

    QString text = QStringLiteral("untouched");
    // A failing fetch clears text and reports the status code, with the %20 read as a space.
    EXPECT_FALSE(view.GetRemoteURL(server.url("status/404/Gone%20Fishing"), text));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(errors, QStringList{"404 Gone Fishing"});

    const QString missing = server.url("status/403/Keep%20Out");
    try {
        // The fragment is dropped from the address named in the message, and the page already
        // shown stays.
        view.LoadFromURL(missing + QStringLiteral("#part"));
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("GetRemoteURL Failed on: ") + missing);
    }
    EXPECT_EQ(errors.last(), "403 Keep Out");
    EXPECT_EQ(view.GetTitle(), "Good");
    EXPECT_FALSE(view.Processing());
}

TEST_F(FetchTest, TimeOutEndsAFetchToASilentPeer)
{
    SilentPeer peer;
    view.SetTimeOut(1);
    QString text;
    // Exactly one connection is made: the fetch is not retried after the time-out.
    EXPECT_FALSE(view.GetRemoteURL(peer.url(), text));
    EXPECT_EQ(peer.connections, 1);
    // A time-out is a failure, not a stop by the user: loading reports it.
    EXPECT_THROW(view.LoadFromURL(peer.url()), EInOutError);
}

TEST_F(FetchTest, WithoutATimeOutOnlyAbortEndsTheFetch)
{
    SilentPeer peer;
    view.SetTimeOut(0);
    bool aborted = false;
    // Two seconds is longer than a time-out of one would have taken.
    QTimer::singleShot(2000, &view, [&] {
        aborted = true;
        view.Abort();
    });
    QString text;
    // The timer fires while GetRemoteURL is still waiting, so the fetch keeps events flowing
    // during the wait.
    EXPECT_FALSE(view.GetRemoteURL(peer.url(), text));
    EXPECT_TRUE(aborted);
}

TEST_F(FetchTest, AbortDuringASlowBodyShowsAnEmptyPage)
{
    server.put("good.htm", "<title>Good</title>good");
    view.LoadFromURL(server.url("good.htm"));
    // Aborts as soon as the first part of the body arrives.
    QObject::connect(view.HttpClient(), &THttpCli::DocData, &view, [this] { view.Abort(); });
    view.LoadFromURL(server.url("slow"));
    // The aborted page replaces the previous one with nothing, and the abort reports no error.
    EXPECT_EQ(view.GetTitle(), "");
    EXPECT_EQ(view.SectionList().TCell::FindString(0, "good", true), -1);
    EXPECT_EQ(view.HttpState(), hsReady);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(FetchTest, NothingIsSentWhileNotWebActive)
{
    SilentPeer peer;
    view.SetWebActive(false);
    QString text;
    EXPECT_FALSE(view.GetRemoteURL(peer.url(), text));
    EXPECT_FALSE(view.FetchUrlToFile(peer.url(), dir.filePath("x.htm")));
    try {
        view.LoadFromURL(peer.url());
        ADD_FAILURE() << "no error";
    } catch (const EInOutError &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("GetRemoteURL Failed on: ") + peer.url());
    }
    // Gives any connection a chance to be accepted before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(peer.connections, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("x.htm")));
}

TEST_F(FetchTest, OnlyWebAddressesReachTheNetwork)
{
    SilentPeer peer;
    const QString local = dir.filePath("local.htm");
    testsupport::writeFile(local, "<title>Local</title>");
    QString text;
    // file, ftp and gopher addresses are all refused without contacting the peer, and text is left
    // empty.
    for (const QString &url : {QStringLiteral("file://") + local,
                               QStringLiteral("ftp://127.0.0.1:%1/x.htm").arg(peer.server.serverPort()),
                               QStringLiteral("gopher://127.0.0.1:%1/").arg(peer.server.serverPort())}) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_FALSE(view.GetRemoteURL(url, text));
        EXPECT_TRUE(text.isEmpty());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(peer.connections, 0);
    EXPECT_THROW(view.LoadFromURL(QStringLiteral("ftp://127.0.0.1:%1/x.htm").arg(peer.server.serverPort())),
                 EInOutError);
}

TEST_F(FetchTest, TheServerSeesTheUserAgent)
{
    view.SetUserAgent(QStringLiteral("Probe/1.0 (test)"));
    QString text;
    ASSERT_TRUE(view.GetRemoteURL(server.url("agent"), text));
    // The reply body for agent must equal the agent string set here.
    EXPECT_EQ(text, "Probe/1.0 (test)");
}

TEST_F(FetchTest, ASecondFetchWhileOneRunsIsRefused)
{
    server.put("other.htm", "other");
    bool second = true;
    QString secondText;
    // 100 ms into the fetch of late, a second fetch is tried from inside it. It is refused with
    // its text empty, and since the first fetch succeeds, the refusal is the one error reported.
    QTimer::singleShot(100, &view, [&] { second = view.GetRemoteURL(server.url("other.htm"), secondText); });
    QString text;
    ASSERT_TRUE(view.GetRemoteURL(server.url("late"), text));
    EXPECT_EQ(text, "<title>Late</title>late page");
    EXPECT_FALSE(second);
    EXPECT_TRUE(secondText.isEmpty());
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(FetchTest, AFailedFetchToFileLeavesFilesAsTheyWere)
{
    const QString existing = dir.filePath("kept.gif");
    testsupport::writeFile(existing, "old bytes");
    // An error status leaves the existing file's bytes as they were.
    EXPECT_FALSE(view.FetchUrlToFile(server.url("status/500/Broken"), existing));
    EXPECT_EQ(testsupport::readFile(existing), "old bytes");

    QObject::connect(view.HttpClient(), &THttpCli::DocData, &view, [this] { view.Abort(); });
    EXPECT_FALSE(view.FetchUrlToFile(server.url("slow"), dir.filePath("new.gif")));
    // Hidden files are listed too, so no leftover from the aborted fetch escapes the check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.gif"});
}

} // namespace
