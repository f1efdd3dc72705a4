/*
 * Checks the single-instance channel. The first copy to claim a socket path owns it; later copies
 * reach it through post or TInstanceClient requests, and the owner turns those requests into
 * signals. Client conversations run on a worker thread while the test thread keeps processing
 * events, because the owner serves on the test thread. Further tests cover a stale socket file, a
 * name freed once its owner ends, malformed requests, and the owner-only folder that holds the
 * socket.
 */
#include "uInstance.h"
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class InstanceChannel : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The path contains a space and a run subfolder that does not exist yet, so claim has to
    // create the folder.
    QString socketPath() const { return dir.filePath(QStringLiteral("run/Test Instance.socket")); }
};

// Returns only the permission bits; if stat fails, the zeroed st makes the result 0.
mode_t folderMode(const QString &path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

// Runs a client conversation on a thread of its own while this thread keeps
// serving, as another process would.
template <class F>
auto fromOtherThread(F f)
{
    // std::launch::async forces a separate thread. Polling every 5 ms while processing events
    // keeps the channel answering, where a plain get() would leave the client waiting on a thread
    // that never serves.
    auto result = std::async(std::launch::async, f);
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return result.get();
}

// Serves events until Done holds or the time-out passes.
bool waitFor(const std::function<bool()> &done)
{
    // Gives up after ten seconds and returns false if done never holds.
    return testsupport::serveEventsUntil(done, 10000);
}

} // namespace

TEST_F(InstanceChannel, FirstCopyOwnsTheNameAndLaterCopiesReachIt)
{
    TInstanceChannel first;
    ASSERT_EQ(first.claim(socketPath()), TInstanceClaim::First);
    // Claiming creates the run folder with owner-only permissions.
    EXPECT_EQ(folderMode(dir.filePath(QStringLiteral("run"))), mode_t(0700));

    QSignalSpy front(&first, &TInstanceChannel::frontRequested);
    TInstanceChannel second;
    ASSERT_EQ(second.claim(socketPath()), TInstanceClaim::OtherRunning);
    // The owner emits frontRequested from its event loop, which front.wait runs for up to ten
    // seconds.
    EXPECT_TRUE(second.post(InstanceProtocol::Front));
    EXPECT_TRUE(front.wait(10000));
    EXPECT_EQ(front.count(), 1);
}

TEST_F(InstanceChannel, AnswersProbeCloseAndExecuteRequests)
{
    TInstanceChannel first;
    ASSERT_EQ(first.claim(socketPath()), TInstanceClaim::First);
    QSignalSpy close(&first, &TInstanceChannel::closeRequested);
    QSignalSpy execute(&first, &TInstanceChannel::executeRequested);

    const QString path = socketPath();
    // Captures the path by value because the lambda runs on another thread; it sends five requests
    // and collects the answers in order.
    auto conversation = [path] {
        TInstanceClient client(path);
        return QList<QByteArray>{
            client.request(InstanceProtocol::Probe),
            client.execute({QStringLiteral("[open]"), QString(), QStringLiteral("/tmp/a b/ü.htm")}),
            client.execute({}),
            client.request(InstanceProtocol::Close),
            client.request("REGSERVER"),
        };
    };
    // No answer source yet: the frame does not exist.
    EXPECT_EQ(fromOtherThread(conversation).value(0), QByteArray("0"));
    // Once probeAnswer is set, Probe answers "1", both executes and Close answer "0", and the
    // unknown REGSERVER command answers "ERROR".
    first.probeAnswer = [] { return 1; };
    EXPECT_EQ(fromOtherThread(conversation), QList<QByteArray>({"1", "0", "0", "0", "ERROR"}));

    // Each of the two conversations sent two executes, giving four signals. The first signal
    // carries its three arguments unchanged, including the empty one and the non-ASCII path.
    ASSERT_TRUE(waitFor([&] { return execute.count() == 4; }));
    EXPECT_EQ(execute.at(0).at(0).toStringList(),
              QStringList({QStringLiteral("[open]"), QString(), QStringLiteral("/tmp/a b/ü.htm")}));
    EXPECT_TRUE(execute.at(1).at(0).toStringList().isEmpty());
    // One Close per conversation gives two closeRequested signals.
    EXPECT_TRUE(waitFor([&] { return close.count() == 2; }));
}

TEST_F(InstanceChannel, MalformedRequestDropsOnlyThatConnection)
{
    TInstanceChannel first;
    ASSERT_EQ(first.claim(socketPath()), TInstanceClaim::First);
    first.probeAnswer = [] { return 1; };

    // A non-numeric, a negative and an oversized EXECUTE count, and a 64 KiB line with no end,
    // must each get an empty answer within the 5-second client limit.
    const QByteArray bad[] = {"EXECUTE x", "EXECUTE -1", "EXECUTE 100000", QByteArray(64 * 1024, 'a')};
    const QString path = socketPath();
    for (const QByteArray &request : bad) {
        const QByteArray answer = fromOtherThread([&] { return TInstanceClient(path).request(request, 5000); });
        EXPECT_TRUE(answer.isEmpty()) << request.left(20).constData();
    }
    // A fresh Probe still gets "1" afterwards, so each bad request dropped only its own
    // connection.
    EXPECT_EQ(fromOtherThread([&] { return TInstanceClient(path).request(InstanceProtocol::Probe); }), QByteArray("1"));
}

TEST_F(InstanceChannel, SocketLeftByADeadCopyIsTakenOver)
{
    // The folder must exist first, because bind does not create directories.
    ASSERT_TRUE(ensurePrivateFolder(QFileInfo(socketPath()).absolutePath()));
    // Bind a socket and close it without removing its file, as a crash does.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath());
    // sun_path must also hold a terminating zero, which the zero-initialised addr supplies.
    ASSERT_LT(size_t(path.size()), sizeof(addr.sun_path));
    memcpy(addr.sun_path, path.constData(), path.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    ::close(fd);
    ASSERT_TRUE(QFileInfo::exists(socketPath()));

    TInstanceChannel channel;
    // A leftover socket file with no listener behind it does not block the claim.
    EXPECT_EQ(channel.claim(socketPath()), TInstanceClaim::First);
}

TEST_F(InstanceChannel, EndedCopyFreesTheName)
{
    {
        // Leaving this scope destroys the owner, which must free the name for the next claim.
        TInstanceChannel first;
        ASSERT_EQ(first.claim(socketPath()), TInstanceClaim::First);
    }
    TInstanceChannel next;
    EXPECT_EQ(next.claim(socketPath()), TInstanceClaim::First);
}

TEST_F(InstanceChannel, PrivateFolderIsTightenedOrRefused)
{
    const QString folder = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // A folder with wider permissions is accepted and narrowed to 0700.
    EXPECT_TRUE(ensurePrivateFolder(folder));
    EXPECT_EQ(folderMode(folder), mode_t(0700));

    // A link in place of the folder is refused.
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(folder, link));
    // A symbolic link is refused even though it points to a usable folder.
    EXPECT_FALSE(ensurePrivateFolder(link));

    // Giving a folder to another uid needs root, so this part runs only as root.
    if (::getuid() == 0) {
        // Someone else's folder is refused (needs root to set up).
        const QString foreign = dir.filePath(QStringLiteral("foreign"));
        ASSERT_TRUE(QDir().mkpath(foreign));
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        EXPECT_FALSE(ensurePrivateFolder(foreign));
        TInstanceChannel channel;
        // A folder owned by someone else makes claim report Failed rather than OtherRunning.
        EXPECT_EQ(channel.claim(foreign + QStringLiteral("/x.socket")), TInstanceClaim::Failed);
    }
}

TEST(InstanceFolder, FollowsVantorHome)
{
    // The instance folder is the run subfolder of VANTOR_HOME as an absolute path, and a socket
    // path is that folder plus the name and ".socket", with spaces kept.
    EXPECT_EQ(instanceFolder(), QDir(qEnvironmentVariable("VANTOR_HOME")).absoluteFilePath(QStringLiteral("run")));
    EXPECT_TRUE(instanceSocketPath(QStringLiteral("Vantor Professional 6")).endsWith(QStringLiteral("/run/Vantor Professional 6.socket")));
}
