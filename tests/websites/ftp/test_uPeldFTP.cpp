// The blocking FTP component against a real pyftpdlib server on 127.0.0.1.
#include "uPeldFTP.h"

#include "FtpTestServer.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Deterministic content from a linear congruential step: the same size and seed always give the
// same bytes. Each byte is the top 8 bits of the state, because the low bits of such a generator
// repeat with short periods.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = seed;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

// The component with a record of what it told.
struct Client
{
    TPelidorFTP ftp;
    // infos and texts grow together, so texts[i] is the text that came with infos[i].
    std::vector<tFtpInfo> infos;
    QStringList texts;
    // Only infoSent texts, trimmed, so tests can compare whole command lines exactly.
    QStringList sent;
    std::vector<tFtpError> errors;
    // Errors told on the debug channel are kept apart from the ones told to the user.
    std::vector<tFtpError> debugErrors;

    Client()
    {
        QObject::connect(&ftp, &TPelidorFTP::OnFtpInfo, [this](tFtpInfo info, const QString &text) {
            infos.push_back(info);
            texts << text;
            // Setting FTP_TEST_TRACE prints each notice to stderr; progress notices are skipped
            // because there is one per block.
            if (qEnvironmentVariableIsSet("FTP_TEST_TRACE") && info != infoProgress)
                fprintf(stderr, "info %d %s\n", int(info), qPrintable(text.trimmed()));
            if (info == infoSent)
                sent << text.trimmed();
        });
        QObject::connect(&ftp, &TPelidorFTP::OnFtpError,
                         [this](tFtpError e, const QString &) { errors.push_back(e); });
        QObject::connect(&ftp, &TPelidorFTP::OnFtpDebugError,
                         [this](tFtpError e, const QString &) {
                             debugErrors.push_back(e);
                             if (qEnvironmentVariableIsSet("FTP_TEST_TRACE"))
                                 fprintf(stderr, "error %d\n", int(e));
                         });
    }

    int count(tFtpInfo info) const { return int(std::count(infos.begin(), infos.end(), info)); }

    void address(const FtpTestServer &server)
    {
        ftp.SetServer(QStringLiteral("127.0.0.1"));
        ftp.SetPort(server.port());
        ftp.SetUserName(FtpTestServer::user());
        ftp.SetUserPassword(FtpTestServer::password());
        ftp.SetTimeOut(20000);
    }
};

class Ftp : public testing::Test
{
protected:
    // Each test gets a fresh server built from options() and a logged-in client; a failed ASSERT
    // here keeps the test body from running.
    void SetUp() override
    {
        server = std::make_unique<FtpTestServer>(options());
        ASSERT_TRUE(server->error().isEmpty()) << server->error().toStdString();
        client.address(*server);
        ASSERT_TRUE(client.ftp.Connect()) << client.ftp.LastErrorString().toStdString();
    }
    // Subclasses override this to script the server; calling it from SetUp reaches the override
    // because the object is fully built by then.
    virtual FtpTestServer::Options options() { return {}; }

    // remote maps a name to its file under the server's root, so tests check server-side files
    // directly on disk.
    QString remote(const QString &name) const { return server->path(name); }
    QString local(const QString &name) const { return localDir.filePath(name); }

    // Members are destroyed in reverse order, so localDir and then client go before the server.
    std::unique_ptr<FtpTestServer> server;
    Client client;
    QTemporaryDir localDir;
};

TEST_F(Ftp, LogsInWithoutShowingThePassword)
{
    EXPECT_TRUE(client.ftp.Connected());
    EXPECT_EQ(client.ftp.LastError(), errNone);
    EXPECT_EQ(client.ftp.GetServerType(), stUNIX);
    EXPECT_EQ(client.ftp.PWD(), QStringLiteral("/"));
    // The password goes out masked as "PASS *", and no told text may contain the real password.
    EXPECT_TRUE(client.sent.contains(QStringLiteral("PASS *")));
    for (const QString &t : client.texts)
        EXPECT_FALSE(t.contains(FtpTestServer::password())) << t.toStdString();
}

class FtpSizes : public Ftp, public testing::WithParamInterface<int>
{
};

TEST_P(FtpSizes, PutAndGetKeepEveryByte)
{
    const int size = GetParam();
    // The seed is size + 1, so each size gets its own content.
    const QByteArray content = randomBytes(size, quint32(size) + 1);
    testsupport::writeFile(local(QStringLiteral("up.bin")), content);

    // Cleared so the counts below refer to this Put only.
    client.infos.clear();
    ASSERT_TRUE(client.ftp.Put(local(QStringLiteral("up.bin")), QStringLiteral("copy.bin")))
        << client.ftp.LastErrorString().toStdString();
    EXPECT_EQ(testsupport::readFile(remote(QStringLiteral("copy.bin"))), content);
    EXPECT_EQ(client.ftp.BytesTransferred(), size);
    EXPECT_EQ(client.count(infoTransferDone), 1);
    if (size > 0) {
        EXPECT_GE(client.count(infoProgress), 1);
    }

    client.infos.clear();
    ASSERT_TRUE(client.ftp.Get(local(QStringLiteral("down.bin")), QStringLiteral("copy.bin")))
        << client.ftp.LastErrorString().toStdString();
    EXPECT_EQ(testsupport::readFile(local(QStringLiteral("down.bin"))), content);
    EXPECT_EQ(client.ftp.BytesTransferred(), size);
    EXPECT_FALSE(client.ftp.IsListingTransfer());
    if (size > 0) {
        // At least one progress notice per 8096-byte block, rounded up: 8097 gives (8097 + 8095) /
        // 8096 = 2, and 8096 gives 1.
        EXPECT_GE(client.count(infoProgress), (size + 8095) / 8096);
    }
}

// 0 is an empty transfer, 8095 to 8097 straddle one block boundary, and 3 MiB + 5 is many blocks
// with a short tail.
INSTANTIATE_TEST_SUITE_P(Sizes, FtpSizes, testing::Values(0, 1, 8095, 8096, 8097, 3 * 1024 * 1024 + 5));

// A progress window repaints on every block: notices told meanwhile must
// not write blocks out of order or lose the end of the transfer.
TEST_F(Ftp, TransfersKeepEveryByteWhileTheCallerPumpsMessages)
{
    const QByteArray content = randomBytes(3 * 1024 * 1024 + 17, 11);
    testsupport::writeFile(local(QStringLiteral("up.bin")), content);
    // Every notice pumps events for 1 ms, as a repainting window does, so socket notices arrive
    // inside the component's own handlers.
    QObject::connect(&client.ftp, &TPelidorFTP::OnFtpInfo, [] { QTest::qWait(1); });
    ASSERT_TRUE(client.ftp.Put(local(QStringLiteral("up.bin")), QStringLiteral("pumped.bin")))
        << client.ftp.LastErrorString().toStdString();
    EXPECT_EQ(testsupport::readFile(remote(QStringLiteral("pumped.bin"))), content);
    ASSERT_TRUE(client.ftp.Get(local(QStringLiteral("down.bin")), QStringLiteral("pumped.bin")))
        << client.ftp.LastErrorString().toStdString();
    EXPECT_EQ(testsupport::readFile(local(QStringLiteral("down.bin"))), content);
}

TEST_F(Ftp, AsciiModeTransfersText)
{
    // In ASCII mode TYPE A is sent, and the file the server stores ends its lines with LF instead
    // of CRLF.
    client.ftp.SetTransferMode(ttAsciiTransfer);
    testsupport::writeFile(local(QStringLiteral("a.txt")), QByteArray("line one\r\nline two\r\n"));
    ASSERT_TRUE(client.ftp.Put(local(QStringLiteral("a.txt")), QStringLiteral("a.txt")));
    EXPECT_TRUE(client.sent.contains(QStringLiteral("TYPE A")));
    EXPECT_EQ(testsupport::readFile(remote(QStringLiteral("a.txt"))), QByteArray("line one\nline two\n"));
}

TEST_F(Ftp, ListsFilesAndFolders)
{
    // Only the root is listed, so images/logo.gif does not show up and the listing has four
    // entries.
    QDir(server->root()).mkdir(QStringLiteral("images"));
    QDir(server->root()).mkdir(QStringLiteral("my folder"));
    testsupport::writeFile(remote(QStringLiteral("index.htm")), "<html></html>");
    testsupport::writeFile(remote(QStringLiteral("about us.htm")), "x");
    testsupport::writeFile(remote(QStringLiteral("images/logo.gif")), "GIF89a");

    ASSERT_TRUE(client.ftp.RefreshListing());
    QStringList folders = client.ftp.GetFolderNames();
    QStringList files = client.ftp.GetFileNames();
    folders.sort();
    files.sort();
    EXPECT_EQ(folders, (QStringList{QStringLiteral("images"), QStringLiteral("my folder")}));
    EXPECT_EQ(files, (QStringList{QStringLiteral("about us.htm"), QStringLiteral("index.htm")}));
    EXPECT_EQ(client.ftp.GetListing().size(), 4);
    EXPECT_TRUE(client.sent.contains(QStringLiteral("LIST")));

    // The filter becomes the LIST argument, so the listing shows the images folder's contents.
    client.ftp.SetFilter(QStringLiteral("images"));
    ASSERT_TRUE(client.ftp.RefreshListing());
    EXPECT_EQ(client.ftp.GetFileNames(), QStringList{QStringLiteral("logo.gif")});
    EXPECT_TRUE(client.sent.contains(QStringLiteral("LIST images")));

    TFtpListEntry entry;
    // The first raw line of that listing is parsed; Size stays text, here the 6 bytes of "GIF89a".
    ASSERT_TRUE(client.ftp.ParseListingLine(stUNIX, client.ftp.GetListing().first(), entry));
    EXPECT_EQ(entry.Name, QStringLiteral("logo.gif"));
    EXPECT_EQ(entry.Size, QStringLiteral("6"));
}

TEST_F(Ftp, FolderAndFileOperations)
{
    testsupport::writeFile(remote(QStringLiteral("old.htm")), "page");
    const QDir root(server->root());

    EXPECT_TRUE(client.ftp.MakeDir(QStringLiteral("site")));
    EXPECT_TRUE(root.exists(QStringLiteral("site")));
    // MakeDir on a folder that already exists still returns true.
    EXPECT_TRUE(client.ftp.MakeDir(QStringLiteral("site"))) << "an existing folder counts as made";

    EXPECT_TRUE(client.ftp.Rename(QStringLiteral("old.htm"), QStringLiteral("site/new.htm")));
    EXPECT_FALSE(root.exists(QStringLiteral("old.htm")));
    EXPECT_TRUE(root.exists(QStringLiteral("site/new.htm")));
    EXPECT_FALSE(client.ftp.Rename(QStringLiteral("missing.htm"), QStringLiteral("x.htm")));
    // The server's refusal makes the call return false but leaves LastError at errNone.
    EXPECT_EQ(client.ftp.LastError(), errNone) << "a refusal is no error";

    EXPECT_TRUE(client.ftp.ChangeDir(QStringLiteral("site")));
    EXPECT_EQ(client.ftp.CurrentDirectory(), QStringLiteral("/site"));
    EXPECT_TRUE(client.ftp.FileExists(QStringLiteral("new.htm")));
    EXPECT_TRUE(client.ftp.DeleteFile(QStringLiteral("new.htm")));
    EXPECT_FALSE(root.exists(QStringLiteral("site/new.htm")));
    EXPECT_FALSE(client.ftp.DeleteFile(QStringLiteral("new.htm")));

    EXPECT_FALSE(client.ftp.ChangeDir(QStringLiteral("nowhere")));
    EXPECT_EQ(client.ftp.LastError(), errNone);
    EXPECT_TRUE(client.ftp.ChangeDir(QStringLiteral("/")));
    EXPECT_TRUE(client.ftp.RemoveDir(QStringLiteral("site")));
    EXPECT_FALSE(root.exists(QStringLiteral("site")));
    EXPECT_FALSE(client.ftp.RemoveDir(QStringLiteral("site")));
}

TEST_F(Ftp, ChangeModeSendsSiteChmod)
{
    testsupport::writeFile(remote(QStringLiteral("index.htm")), "page");
    // Set to owner read and write only, so that the effect of chmod 644 is visible.
    QFile::setPermissions(remote(QStringLiteral("index.htm")), QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(client.ftp.ChangeMode(QStringLiteral("index.htm"), QStringLiteral("644")));
    EXPECT_TRUE(client.sent.contains(QStringLiteral("SITE chmod 644 index.htm")));
    // The mask compares only the read and write bits; 644 gives rw for the owner and r for group
    // and others.
    EXPECT_EQ(QFileInfo(remote(QStringLiteral("index.htm"))).permissions()
                  & (QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::WriteGroup
                     | QFile::ReadOther | QFile::WriteOther),
              QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);

    client.infos.clear();
    // A command the server does not know returns false and brings exactly one infoNotUnderstood
    // notice.
    EXPECT_FALSE(client.ftp.SendCommand(QStringLiteral("FROB")));
    EXPECT_EQ(client.count(infoNotUnderstood), 1);
}

// Failed existence checks are reported only on the debug channel; the same failure through Get is
// told as an error.
TEST_F(Ftp, ExistenceTestsStayQuiet)
{
    QDir(server->root()).mkpath(QStringLiteral("docs/old"));
    testsupport::writeFile(remote(QStringLiteral("page.htm")), "x");

    EXPECT_TRUE(client.ftp.FileExists(QStringLiteral("page.htm")));
    EXPECT_FALSE(client.ftp.FileExists(QStringLiteral("missing.htm")));
    EXPECT_EQ(client.ftp.LastError(), errNone);
    EXPECT_TRUE(client.errors.empty()) << "a missing name is not an error to show";
    EXPECT_FALSE(client.debugErrors.empty()) << "but the debug channel hears of it";
    // A folder name lists the folder's contents.
    EXPECT_TRUE(client.ftp.DirectoryExists(QStringLiteral("docs")));
    EXPECT_FALSE(client.ftp.DirectoryExists(QStringLiteral("nothing")));
    // DirectoryExists must leave Filter as it was, here empty.
    EXPECT_TRUE(client.ftp.Filter().isEmpty()) << "the filter comes back";

    EXPECT_FALSE(client.ftp.Get(local(QStringLiteral("x")), QStringLiteral("missing.htm")));
    EXPECT_EQ(client.ftp.LastError(), errFileNotFound) << "outside the quiet tests errors are told";
    // The missing name through Get brings exactly one error on the main channel.
    EXPECT_EQ(client.errors.size(), 1u);
}

TEST_F(Ftp, GetOfAMissingFileLeavesTheLocalFile)
{
    testsupport::writeFile(local(QStringLiteral("keep.htm")), "mine");
    EXPECT_FALSE(client.ftp.Get(local(QStringLiteral("keep.htm")), QStringLiteral("missing.htm")));
    EXPECT_EQ(client.ftp.LastError(), errFileNotFound);
    EXPECT_EQ(client.ftp.LastErrorString(), QStringLiteral("Error opening missing.htm"));
    // The failed Get leaves the existing local file with its old content.
    EXPECT_EQ(testsupport::readFile(local(QStringLiteral("keep.htm"))), QByteArray("mine"));

    // A local file that cannot be opened gives errFileOpen, and the connection stays usable for
    // the next command.
    EXPECT_FALSE(client.ftp.Put(local(QStringLiteral("absent.htm")), QStringLiteral("x.htm")));
    EXPECT_EQ(client.ftp.LastError(), errFileOpen);
    EXPECT_TRUE(client.ftp.ChangeDir(QStringLiteral("/"))) << "still usable";
}

TEST_F(Ftp, NamesWithLineBreaksAreRefusedBeforeSending)
{
    testsupport::writeFile(remote(QStringLiteral("victim.htm")), "x");
    // Each name carries a line break followed by a second command; every call must fail before
    // sending anything, so sent stays empty and victim.htm is still there.
    const QString evil = QStringLiteral("a\r\nDELE victim.htm");
    client.sent.clear();
    EXPECT_FALSE(client.ftp.ChangeDir(evil));
    EXPECT_FALSE(client.ftp.MakeDir(evil));
    // A lone LF is expected to be turned away just like CR LF.
    EXPECT_FALSE(client.ftp.DeleteFile(QStringLiteral("x\nDELE victim.htm")));
    EXPECT_FALSE(client.ftp.Rename(QStringLiteral("victim.htm"), evil));
    EXPECT_FALSE(client.ftp.SendCommand(QStringLiteral("NOOP\r\nDELE victim.htm")));
    EXPECT_FALSE(client.ftp.ChangeMode(evil, QStringLiteral("644")));
    EXPECT_FALSE(client.ftp.Get(local(QStringLiteral("v")), evil));
    testsupport::writeFile(local(QStringLiteral("up.htm")), "x");
    EXPECT_FALSE(client.ftp.Put(local(QStringLiteral("up.htm")), evil));
    EXPECT_FALSE(client.ftp.FileExists(evil));
    EXPECT_TRUE(client.sent.isEmpty()) << client.sent.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QFile::exists(remote(QStringLiteral("victim.htm"))));
    EXPECT_TRUE(client.ftp.ChangeDir(QStringLiteral("/")));
}

TEST_F(Ftp, KeepAliveSendsNoopOnlyWhenIdle)
{
    client.sent.clear();
    client.ftp.KeepAlive();
    // KeepAlive sends a single NOOP and returns without waiting for the reply.
    EXPECT_EQ(client.sent, QStringList{QStringLiteral("NOOP")});
    // It does not wait: a command right after it finds the engine busy.
    EXPECT_FALSE(client.ftp.ChangeDir(QStringLiteral("/")));
    // Waits until the NOOP's 200 reply has been told; processEvents then delivers the engine's
    // ready message, after which ChangeDir must get its own reply.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(client.texts.begin(), client.texts.end(),
                               [](const QString &t) { return t.startsWith(QLatin1String("200 ")); });
        },
        20000));
    QCoreApplication::processEvents(); // the engine's ready message after the reply
    EXPECT_TRUE(client.ftp.ChangeDir(QStringLiteral("/"))) << "the NOOP reply is not taken for CWD's";
    client.sent.clear();
    client.ftp.KeepAlive();
    // The second call finds the engine still busy with the first NOOP, so only one NOOP goes out.
    client.ftp.KeepAlive();
    EXPECT_EQ(client.sent, QStringList{QStringLiteral("NOOP")}) << "only when idle";
}

TEST_F(Ftp, DataConnectionFromAnotherAddressIsTurnedAway)
{
    const QByteArray content = randomBytes(200000, 11);
    testsupport::writeFile(remote(QStringLiteral("data.bin")), content);
    std::unique_ptr<QTcpSocket> intruder;
    bool knocked = false;
    QObject::connect(&client.ftp, &TPelidorFTP::OnFtpInfo, [&](tFtpInfo info, const QString &text) {
        // Runs only for the first PORT command, before the server has connected to the data port.
        if (info != infoSent || !text.startsWith(QLatin1String("PORT ")) || intruder)
            return;
        const QStringList p = text.mid(5).trimmed().split(QLatin1Char(','));
        // The PORT argument is h1,h2,h3,h4,p1,p2 and the port is p1 × 256 + p2; for example
        // "127,0,0,1,195,80" gives 50000.
        const quint16 port = quint16(p[4].toUInt() * 256 + p[5].toUInt());
        // Knock first, from another loopback address.
        intruder = std::make_unique<QTcpSocket>();
        if (!intruder->bind(QHostAddress(QStringLiteral("127.0.0.2")), 0))
            return;
        intruder->connectToHost(QHostAddress::LocalHost, port);
        // knocked is true only if the connection was made and really came from 127.0.0.2.
        knocked = intruder->waitForConnected(5000)
                  && intruder->localAddress() == QHostAddress(QStringLiteral("127.0.0.2"));
        intruder->write("not the server");
        intruder->flush();
    });
    ASSERT_TRUE(client.ftp.Get(local(QStringLiteral("data.bin")), QStringLiteral("data.bin")));
    // The file still arrives intact from the server, and the other connection is expected to be
    // closed.
    EXPECT_EQ(testsupport::readFile(local(QStringLiteral("data.bin"))), content);
    ASSERT_TRUE(intruder);
    if (!knocked)
        GTEST_SKIP() << "no second loopback address here";
    EXPECT_TRUE(QTest::qWaitFor([&] { return intruder->state() == QAbstractSocket::UnconnectedState; }, 20000));
}

// Each block uses its own Client, and the error texts are compared in full.
TEST(FtpConnect, ErrorsAndTheirTexts)
{
    {
        Client c;
        // With no server set, Connect fails with errNoServer before touching the network.
        EXPECT_FALSE(c.ftp.Connect());
        EXPECT_EQ(c.ftp.LastError(), errNoServer);
        EXPECT_EQ(c.ftp.LastErrorString(), QStringLiteral("No server specified"));
    }
    {
        FtpTestServer server;
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
        Client c;
        c.address(server);
        c.ftp.SetServer(QString());
        // OnNeedInfo asks for a missing value through its reference parameter; supplying the
        // server lets Connect go ahead.
        QObject::connect(&c.ftp, &TPelidorFTP::OnNeedInfo, [](TFtpInfoNeeded need, QString &value) {
            if (need == needServer)
                value = QStringLiteral("127.0.0.1");
        });
        EXPECT_TRUE(c.ftp.Connect()) << "the server asked for";
        EXPECT_EQ(c.ftp.Server(), QStringLiteral("127.0.0.1"));

        Client bad;
        bad.address(server);
        bad.ftp.SetUserPassword(QStringLiteral("wrong"));
        EXPECT_FALSE(bad.ftp.Connect());
        EXPECT_EQ(bad.ftp.LastError(), errPassword);
        EXPECT_EQ(bad.ftp.LastErrorString(),
                  QStringLiteral("Couldn't log in.  Please check that the UserName and Password are correct."));

        Client asked;
        asked.address(server);
        asked.ftp.SetUserName(QString());
        asked.ftp.SetUserPassword(QString());
        QObject::connect(&asked.ftp, &TPelidorFTP::OnNeedInfo, [](TFtpInfoNeeded need, QString &value) {
            // Answers needUserName with the user and every other request with the password.
            value = need == needUserName ? FtpTestServer::user() : FtpTestServer::password();
        });
        EXPECT_TRUE(asked.ftp.Connect());
    }
    {
        quint16 port;
        {
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            // The probe closes when this block ends, so nothing listens on its port and the
            // connect is expected to be refused.
            port = probe.serverPort();
        }
        Client c;
        c.ftp.SetServer(QStringLiteral("127.0.0.1"));
        c.ftp.SetPort(port);
        c.ftp.SetTimeOut(0);
        EXPECT_FALSE(c.ftp.Connect()) << "a refused connect ends even without a time-out";
        EXPECT_EQ(c.ftp.LastError(), errConnectionRefused);
        // The socket-level reason is available by name next to the component's own error code.
        EXPECT_EQ(c.ftp.LastWSAErrorString(), QStringLiteral("WSAECONNREFUSED"));
    }
    {
        Client c;
        c.ftp.SetServer(QStringLiteral("no-such-host.invalid"));
        c.ftp.SetTimeOut(20000);
        EXPECT_FALSE(c.ftp.Connect());
        EXPECT_EQ(c.ftp.LastError(), errAddressResolutionError);
        // Only the fixed first line, up to its CRLF, is compared.
        EXPECT_TRUE(c.ftp.LastErrorString().startsWith(
            QStringLiteral("Couldn't find Internet Site no-such-host.invalid.\r\n")));
    }
}

TEST(FtpConnect, LastErrorStringOutsideTheTableIsEmpty)
{
    Client c;
    EXPECT_TRUE(c.ftp.LastErrorString().isEmpty());
    EXPECT_FALSE(c.ftp.ChangeDir(QStringLiteral("/"))) << "not connected";
    // The not-connected failure is expected to come with an empty error text.
    EXPECT_TRUE(c.ftp.LastErrorString().isEmpty());
}

class FtpScripted : public Ftp
{
protected:
    FtpTestServer::Options options() override
    {
        // Chmod is refused, STOR of a name containing "broken" fails, SYST answers Windows_NT, and
        // LIST returns one UNIX-style line.
        FtpTestServer::Options o;
        o.rejectChmod = true;
        o.failStor = QStringLiteral("broken");
        o.syst = QStringLiteral("215 Windows_NT");
        o.listing = "-rwxrwxrwx 1 owner group 10 Jan 5 12:30 a.htm\r\n";
        return o;
    }
};

TEST_F(FtpScripted, RefusedChmodAndNtServerWithUnixListing)
{
    EXPECT_FALSE(client.ftp.ChangeMode(QStringLiteral("index.htm"), QStringLiteral("644")));
    EXPECT_EQ(client.ftp.GetServerType(), stNT);
    ASSERT_TRUE(client.ftp.RefreshListing());
    // The type first comes from SYST; after a listing whose line parses as UNIX it is expected to
    // become stUNIX.
    EXPECT_EQ(client.ftp.GetServerType(), stUNIX) << "an NT server that lists like UNIX";
    EXPECT_EQ(client.ftp.GetFileNames(), QStringList{QStringLiteral("a.htm")});
}

TEST_F(FtpScripted, UploadCutOffByTheServerFails)
{
    // 16 MiB, so the transfer is still running when the server cuts it off.
    testsupport::writeFile(local(QStringLiteral("big.bin")), randomBytes(16 << 20, 9));
    EXPECT_FALSE(client.ftp.Put(local(QStringLiteral("big.bin")), QStringLiteral("broken.bin")));
    EXPECT_EQ(client.ftp.LastError(), errDataError);
    EXPECT_EQ(client.ftp.LastErrorString(), QStringLiteral("An error occured while transferring data."));
    // The failed upload gives errDataError, yet the control connection stays up and the next Put
    // succeeds.
    EXPECT_TRUE(client.ftp.Connected());
    EXPECT_TRUE(client.ftp.ChangeDir(QStringLiteral("/")));
    testsupport::writeFile(local(QStringLiteral("fine.bin")), "fine");
    EXPECT_TRUE(client.ftp.Put(local(QStringLiteral("fine.bin")), QStringLiteral("fine.bin")));
}

// Slow data connections, for transfers that are still running when
// something happens to them.
class FtpSlow : public Ftp
{
protected:
    FtpTestServer::Options options() override
    {
        FtpTestServer::Options o;
        // Slows the data connection so that transfers are still running when an abort or a kill
        // happens.
        o.throttle = 128 * 1024;
        return o;
    }
};

TEST_F(FtpSlow, AbortEndsADownloadAndTheConnectionGoesOn)
{
    testsupport::writeFile(remote(QStringLiteral("big.bin")), randomBytes(4 << 20, 5));
    // Aborts from inside a progress notice once more than 100000 bytes have arrived.
    QObject::connect(&client.ftp, &TPelidorFTP::OnFtpInfo, [this](tFtpInfo info, const QString &) {
        if (info == infoProgress && client.ftp.BytesTransferred() > 100000)
            client.ftp.Abort();
    });
    EXPECT_FALSE(client.ftp.Get(local(QStringLiteral("big.bin")), QStringLiteral("big.bin")));
    EXPECT_EQ(client.ftp.LastError(), errCanceled);
    EXPECT_EQ(client.ftp.LastErrorString(), QStringLiteral("The transaction was canceled."));
    // The partial local file is removed, and ABOR is sent.
    EXPECT_FALSE(QFile::exists(local(QStringLiteral("big.bin"))));
    EXPECT_TRUE(client.sent.contains(QStringLiteral("ABOR")));
    // Removes every slot on OnFtpInfo, including Client's recorder, so infos, texts and sent stop
    // growing from here.
    QObject::disconnect(&client.ftp, &TPelidorFTP::OnFtpInfo, nullptr, nullptr);

    EXPECT_TRUE(client.ftp.Connected());
    // ChangeDir, PWD and a new Get must all work, so the aborted transfer's leftover replies must
    // not be taken for theirs.
    EXPECT_TRUE(client.ftp.ChangeDir(QStringLiteral("/")));
    EXPECT_EQ(client.ftp.PWD(), QStringLiteral("/"));
    testsupport::writeFile(remote(QStringLiteral("small.bin")), "after the abort");
    ASSERT_TRUE(client.ftp.Get(local(QStringLiteral("small.bin")), QStringLiteral("small.bin")));
    EXPECT_EQ(testsupport::readFile(local(QStringLiteral("small.bin"))), QByteArray("after the abort"));
}

TEST_F(FtpSlow, AbortEndsAnUpload)
{
    // 32 MiB, so the upload is still running when the 100000-byte mark triggers the abort.
    testsupport::writeFile(local(QStringLiteral("big.bin")), randomBytes(32 << 20, 6));
    QObject::connect(&client.ftp, &TPelidorFTP::OnFtpInfo, [this](tFtpInfo info, const QString &) {
        if (info == infoProgress && client.ftp.BytesTransferred() > 100000)
            client.ftp.Abort();
    });
    EXPECT_FALSE(client.ftp.Put(local(QStringLiteral("big.bin")), QStringLiteral("big.bin")));
    EXPECT_EQ(client.ftp.LastError(), errCanceled);
    QObject::disconnect(&client.ftp, &TPelidorFTP::OnFtpInfo, nullptr, nullptr);
    EXPECT_TRUE(client.ftp.MakeDir(QStringLiteral("after")));
    EXPECT_TRUE(QDir(server->root()).exists(QStringLiteral("after")));
}

TEST_F(FtpSlow, ServerDroppingTheConnectionEndsTheCall)
{
    testsupport::writeFile(remote(QStringLiteral("big.bin")), randomBytes(4 << 20, 8));
    testsupport::writeFile(local(QStringLiteral("big.bin")), "the old local copy");
    QObject::connect(&client.ftp, &TPelidorFTP::OnFtpInfo, [this](tFtpInfo info, const QString &) {
        // Kills the server in the middle of the download; Get must return instead of hanging.
        if (info == infoProgress && client.ftp.BytesTransferred() > 100000)
            server->kill();
    });
    EXPECT_FALSE(client.ftp.Get(local(QStringLiteral("big.bin")), QStringLiteral("big.bin")));
    EXPECT_FALSE(client.ftp.Connected());
    // The old local copy is kept whole, and later commands fail because the connection is gone.
    EXPECT_EQ(testsupport::readFile(local(QStringLiteral("big.bin"))), QByteArray("the old local copy"));
    EXPECT_FALSE(client.ftp.ChangeDir(QStringLiteral("/")));
}

} // namespace

// ---------------------------------------------------------------- replies in pieces

struct RepeatedLogin
{
    const char *label;
    // true selects the scripted server with its replies split.
    bool scripted;
};

class FtpRepeatedLogins : public testing::TestWithParam<RepeatedLogin>
{
};

// Each login sees its replies cut at another byte (one byte per write on
// every fifth), and the caller pumps messages on every notice as a log
// window that repaints does, so read notices arrive while replies are being
// handled. A reply read out of order or set aside unread hangs the login
// until its time-out.
TEST_P(FtpRepeatedLogins, EveryLoginSucceeds)
{
    // 200 logins in a row; the loop stops after more than 3 failures so that failing logins, each
    // waiting up to its 10000 time-out, do not pile up.
    FtpTestServer::Options o;
    o.scripted = GetParam().scripted;
    o.split = GetParam().scripted;
    FtpTestServer server(o);
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    Client c;
    c.address(server);
    c.ftp.SetTimeOut(10000);
    QObject::connect(&c.ftp, &TPelidorFTP::OnFtpInfo, [] { QTest::qWait(1); });
    int failures = 0;
    for (int i = 0; i < 200; ++i) {
        c.sent.clear();
        if (!c.ftp.Connect()) {
            ++failures;
            ADD_FAILURE() << "login " << i << ": " << c.ftp.LastErrorString().toStdString() << " after "
                          << c.sent.join(QStringLiteral(", ")).toStdString();
        }
        // Disconnect after every attempt, so each Connect starts fresh.
        c.ftp.Disconnect();
        if (failures > 3)
            break;
    }
    EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpRepeatedLogins,
                         testing::Values(RepeatedLogin{"scripted", true}, RepeatedLogin{"pyftpdlib", false}),
                         [](const testing::TestParamInfo<RepeatedLogin> &info) {
                             // The label becomes the test name's suffix.
                             return std::string(info.param.label);
                         });

// Listings whose data arrives one byte per write, read by a caller that
// pumps messages on every notice: lines must come out whole and in order.
TEST_P(FtpRepeatedLogins, EveryListingArrivesWhole)
{
    FtpTestServer::Options o;
    o.scripted = GetParam().scripted;
    // Listing data one byte per write is switched on only for the scripted server.
    o.listingBytewise = GetParam().scripted;
    FtpTestServer server(o);
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    testsupport::writeFile(server.path(QStringLiteral("index.htm")), "<p>");
    // A non-ASCII name checks that a multibyte UTF-8 character split across writes still decodes.
    testsupport::writeFile(server.path(QStringLiteral("zwei ß.htm")), "<p>");
    ASSERT_TRUE(QDir(server.root()).mkdir(QStringLiteral("images")));
    Client c;
    c.address(server);
    ASSERT_TRUE(c.ftp.Connect());
    QObject::connect(&c.ftp, &TPelidorFTP::OnFtpInfo, [] { QTest::qWait(1); });
    int failures = 0;
    for (int i = 0; i < 200 && failures <= 3; ++i) {
        const bool listed = c.ftp.RefreshListing();
        const QStringList files = c.ftp.GetFileNames();
        const QStringList folders = c.ftp.GetFolderNames();
        // Compared without sorting, so the files must come out in this order.
        if (!listed || files != QStringList{QStringLiteral("index.htm"), QStringLiteral("zwei ß.htm")}
            || folders != QStringList{QStringLiteral("images")}) {
            ++failures;
            ADD_FAILURE() << "listing " << i << ": " << c.ftp.LastErrorString().toStdString() << " files "
                          << files.join(QLatin1Char('|')).toStdString() << " folders "
                          << folders.join(QLatin1Char('|')).toStdString();
        }
    }
    EXPECT_EQ(failures, 0);
}

// ---------------------------------------------------------------- names

// Files made and seen as bytes, the way the server side keeps them.
void writeRaw(const QString &folder, const QByteArray &name, const QByteArray &content)
{
    // The path is built as bytes so that names that are not UTF-8 reach the file system unchanged;
    // the ASSERT returns only from this helper.
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    EXPECT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
}

// Names are read as bytes and sorted, so comparisons do not depend on readdir order; a folder that
// cannot be opened gives an empty list.
QList<QByteArray> rawEntries(const QString &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *e = ::readdir(dir)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..")
                names << name;
        }
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct NameServer
{
    const char *label;
    bool latin1; // the scripted server without UTF8, names in Latin-1 bytes
};

class FtpNames : public testing::TestWithParam<NameServer>
{
};

// A name with "é" and "ß" is listed, fetched, renamed and deleted; every
// command about it reaches the file the server listed.
TEST_P(FtpNames, ListedNamesReachTheirFiles)
{
    // latin1 selects the scripted server with Latin-1 names; otherwise the UTF-8 server is used.
    const bool latin1 = GetParam().latin1;
    FtpTestServer::Options o;
    o.scripted = latin1;
    o.latin1 = latin1;
    FtpTestServer server(o);
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    const QString shown = QStringLiteral("café straße.htm");
    // The string is split after "\xDF" so the hex escape does not swallow the following hex digit
    // 'e'.
    const QByteArray raw = latin1 ? QByteArray("caf\xE9 stra\xDF" "e.htm") : shown.toUtf8();
    const QString folderShown = QStringLiteral("Ordner ß");
    const QByteArray folderRaw = latin1 ? QByteArray("Ordner \xDF") : folderShown.toUtf8();
    const QByteArray rootBytes = QFile::encodeName(server.root());
    // Names that are not UTF-8 are beyond the temporary folder's own clean-up.
    const auto cleanUp = qScopeGuard([&] {
        ::unlink((rootBytes + '/' + raw).constData());
        ::unlink((rootBytes + '/' + folderRaw + "/inner.htm").constData());
        ::rmdir((rootBytes + '/' + folderRaw).constData());
    });
    writeRaw(server.root(), raw, "<p>é</p>");
    // The folder is made from raw bytes, which QDir could not express for Latin-1 names.
    ASSERT_EQ(::mkdir((rootBytes + '/' + folderRaw).constData(), 0755), 0);
    writeRaw(server.root(), folderRaw + "/inner.htm", "inner");

    Client c;
    c.address(server);
    ASSERT_TRUE(c.ftp.Connect()) << c.ftp.LastErrorString().toStdString();
    // OPTS UTF8 ON is sent only to the UTF-8 server.
    EXPECT_EQ(c.sent.contains(QStringLiteral("OPTS UTF8 ON")), !latin1);

    ASSERT_TRUE(c.ftp.RefreshListing());
    EXPECT_EQ(c.ftp.GetFileNames(), QStringList{shown});
    EXPECT_EQ(c.ftp.GetFolderNames(), QStringList{folderShown});
    ASSERT_EQ(c.ftp.GetFileEntries().size(), 1);
    // Raw holds the listed bytes exactly as they are on disk.
    EXPECT_EQ(c.ftp.GetFileEntries().first().Raw, raw) << "the bytes on disk are the ones listed";

    QTemporaryDir local;
    const QString copy = local.filePath(QStringLiteral("copy.htm"));
    ASSERT_TRUE(c.ftp.Get(copy, shown)) << c.ftp.LastErrorString().toStdString();
    EXPECT_EQ(testsupport::readFile(copy), QByteArray("<p>é</p>"));

    // A listed folder, and the folder a PWD reply names, lead back into it.
    ASSERT_TRUE(c.ftp.ChangeDir(folderShown));
    // Both a listed folder name and the folder name from the PWD reply must lead back into the
    // same folder.
    const QString inside = c.ftp.PWD();
    EXPECT_EQ(inside, QLatin1Char('/') + folderShown);
    ASSERT_TRUE(c.ftp.ChangeDir(QStringLiteral("/")));
    ASSERT_TRUE(c.ftp.ChangeDir(inside));
    ASSERT_TRUE(c.ftp.Get(local.filePath(QStringLiteral("inner.htm")), QStringLiteral("inner.htm")));
    ASSERT_TRUE(c.ftp.ChangeDir(QStringLiteral("/")));

    // A new name goes out as UTF-8 and comes back as the same text.
    const QString renamed = QStringLiteral("Grüße ß.htm");
    ASSERT_TRUE(c.ftp.Rename(shown, renamed)) << c.ftp.LastErrorString().toStdString();
    // A new name is written as UTF-8 bytes for both servers.
    EXPECT_EQ(rawEntries(server.root()), (QList<QByteArray>{renamed.toUtf8(), folderRaw}));
    ASSERT_TRUE(c.ftp.RefreshListing());
    EXPECT_EQ(c.ftp.GetFileNames(), QStringList{renamed});
    ASSERT_TRUE(c.ftp.DeleteFile(renamed));
    EXPECT_EQ(rawEntries(server.root()), QList<QByteArray>{folderRaw});

    // And a listed 8-bit name is deleted under its own bytes.
    writeRaw(server.root(), raw, "again");
    ASSERT_TRUE(c.ftp.RefreshListing());
    ASSERT_TRUE(c.ftp.DeleteFile(shown));
    EXPECT_EQ(rawEntries(server.root()), QList<QByteArray>{folderRaw});
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpNames,
                         testing::Values(NameServer{"utf8", false}, NameServer{"latin1", true}),
                         [](const testing::TestParamInfo<NameServer> &info) {
                             return std::string(info.param.label);
                         });

// A server lists names that would leave the folder they are written into.
class FtpHostileNames : public Ftp
{
protected:
    FtpTestServer::Options options() override
    {
        FtpTestServer::Options o;
        o.scripted = true;
        // Names that are ".", "..", absolute, contain "/" or "\", or contain a bare CR.
        o.listing = "-rw-r--r-- 1 web staff 1 Jan 5 12:30 ok.htm\r\n"
                    "-rw-r--r-- 1 web staff 1 Jan 5 12:30 ..\r\n"
                    "-rw-r--r-- 1 web staff 1 Jan 5 12:30 ../../etc/x\r\n"
                    "-rw-r--r-- 1 web staff 1 Jan 5 12:30 /etc/passwd\r\n"
                    "-rw-r--r-- 1 web staff 1 Jan 5 12:30 ..\\..\\x\r\n"
                    "-rw-r--r-- 1 web staff 1 Jan 5 12:30 line\rbreak.htm\r\n"
                    "drwxr-xr-x 2 web staff 1 Jan 5 12:30 .\r\n"
                    "drwxr-xr-x 2 web staff 1 Jan 5 12:30 sub\r\n"
                    "drwxr-xr-x 2 web staff 1 Jan 5 12:30 a/b\r\n";
        return o;
    }
};

TEST_F(FtpHostileNames, OnlyNamesUsableLocallyAreOffered)
{
    ASSERT_TRUE(client.ftp.RefreshListing());
    // Six file lines in the listing; the three folder lines are counted apart.
    EXPECT_EQ(client.ftp.GetFileNames().size(), 6) << "the listing itself keeps every entry";
    const TFtpLocalNames names = client.ftp.GetLocalNames();
    // Names containing a backslash or a CR are kept as usable; ".", "..", and names holding "/"
    // are dropped, files before folders, in listing order.
    EXPECT_EQ(names.Files, (QStringList{QStringLiteral("ok.htm"), QStringLiteral("..\\..\\x"),
                                        QStringLiteral("line\rbreak.htm")}));
    EXPECT_EQ(names.Folders, QStringList{QStringLiteral("sub")});
    EXPECT_EQ(names.Dropped, (QStringList{QStringLiteral(".."), QStringLiteral("../../etc/x"),
                                          QStringLiteral("/etc/passwd"), QStringLiteral("."),
                                          QStringLiteral("a/b")}));

    // A listed name holding a line break never reaches the server.
    client.sent.clear();
    // The listed name with a CR is refused before sending, and the connection stays usable
    // afterwards.
    EXPECT_FALSE(client.ftp.DeleteFile(QStringLiteral("line\rbreak.htm")));
    EXPECT_TRUE(client.sent.isEmpty());
    EXPECT_TRUE(client.ftp.ChangeDir(QStringLiteral("/")));
}
