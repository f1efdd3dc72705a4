// The socket layer against real sockets on 127.0.0.1.
#include "starsock.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Upper bound for every qWaitFor in this file; it only limits how long a failing test hangs, since
// qWaitFor returns as soon as its condition holds.
constexpr int waitMs = 20000;

// Each case expects the text to land in exactly one of the address and host-name fields, with the
// other left empty.
TEST(StarSocket, ServerTextSplitsIntoAddressOrHostName)
{
    struct Case
    {
        const char *server;
        const char *address;
        const char *host;
    } cases[] = {
        {"192.168.1.5", "192.168.1.5", ""},
        {"ftp.example.com", "", "ftp.example.com"},
        // A host name may begin with a digit; only a real address counts as one.
        {"1and1.example.com", "", "1and1.example.com"},
    };
    for (const Case &c : cases) {
        TStarSocket s;
        // Two earlier settings, one of each kind, so each case shows that the new text clears
        // whichever field it does not fill.
        s.SetFtpServer(QStringLiteral("10.0.0.1"));
        s.SetFtpServer(QStringLiteral("old.example.com"));
        s.SetFtpServer(QString::fromLatin1(c.server));
        EXPECT_EQ(s.AddressText(), QString::fromLatin1(c.address)) << c.server;
        EXPECT_EQ(s.HostNameText(), QString::fromLatin1(c.host)) << c.server;
        // FtpServer gives back the text as it was set, whichever field it went into.
        EXPECT_EQ(s.FtpServer(), QString::fromLatin1(c.server));
    }

    TStarSocket s;
    s.SetFtpServer(QStringLiteral("10.0.0.1"));
    // An empty text is the exception: the earlier address is expected to stay while FtpServer
    // reports empty.
    s.SetFtpServer(QString());
    EXPECT_EQ(s.AddressText(), QStringLiteral("10.0.0.1")) << "an empty text keeps both";
    EXPECT_TRUE(s.FtpServer().isEmpty());
}

TEST(StarSocket, WinsockErrorNames)
{
    const struct
    {
        int code;
        const char *name;
    } cases[] = {
        {10004, "WSAEINTR"},       {10014, "WSAEFAULT"},         {10035, "WSAEWOULDBLOCK"},
        {10061, "WSAECONNREFUSED"}, {10071, "WSAEREMOTE"},       {10093, "WSANOTINITIALISED"},
        {11001, "WSAHOST_NOT_FOUND"}, {11004, "WSANO_DATA"},
        {10009, ""}, {10072, ""}, {10090, ""}, {11005, ""}, {0, ""}, {-1, ""},
    };
    // Codes in the table map to their names; the remaining codes, including 0 and -1, are expected
    // to give an empty string.
    for (const auto &c : cases)
        EXPECT_EQ(WinsockErrorName(c.code), QString::fromLatin1(c.name)) << c.code;
}

// A listening socket and a connected pair made of the layer's own objects.
struct SocketPair
{
    // The listener binds port 0 so the system picks a free port, which is read back with
    // GetLocalPort once Listen has run.
    TStarSocket listener;
    TStarSocket client;
    TStarSocket accepted;
    bool clientConnected = false;
    // Starts at 0xFFFF so a connect notice that never came can be told apart from one that carried
    // 0.
    quint16 connectError = 0xFFFF;

    // Order matters: the listener must be listening and its accept handler set before the client
    // connects, or the incoming connection has nowhere to go. Returns true only once the client's
    // notice carried no error and accepted counts as connected.
    bool open()
    {
        listener.CreateSocket();
        listener.SetAddressText(QStringLiteral("127.0.0.1"));
        listener.SetPort(0);
        listener.Listen();
        if (listener.LastError() != 0)
            return false;
        // Each accept notice hands the pending connection to accepted; the parameter is ignored
        // because listener is captured.
        listener.OnAccept = [this](TStarSocket *) { accepted.Accept(listener); };
        client.OnConnect = [this](TStarSocket *s) {
            connectError = s->LastError();
            clientConnected = s->LastError() == 0;
        };
        client.CreateSocket();
        // The client targets the listener's bound address and port, because port 0 becomes a real
        // port only at Listen.
        client.SetAddressText(listener.GetLocalAddressText());
        client.SetPort(listener.GetLocalPort());
        client.ConnectSocket();
        // ConnectSocket does not block, so this LastError covers only the start; the outcome comes
        // through OnConnect, and qWaitFor pumps the event loop that delivers it.
        return client.LastError() == 0
               && QTest::qWaitFor([this] { return clientConnected && accepted.Connected(); }, waitMs);
    }
};

TEST(StarSocket, ListenAcceptConnectAndExchange)
{
    SocketPair p;
    ASSERT_TRUE(p.open());
    EXPECT_EQ(p.listener.GetLocalAddressText(), QStringLiteral("127.0.0.1"));
    EXPECT_NE(p.listener.GetLocalPort(), 0);
    // After Accept, the accepted socket's target address is expected to be its peer's.
    EXPECT_EQ(p.accepted.GetAddressText(), QStringLiteral("127.0.0.1")) << "the peer becomes the target";

    char buffer[64];
    // Receive on an empty non-blocking socket returns 0 and leaves LastError at 0, so a
    // would-block is not reported as an error.
    EXPECT_EQ(p.accepted.Receive(buffer, sizeof buffer), 0) << "nothing to read yet";
    EXPECT_EQ(p.accepted.LastError(), 0) << "would block is no error";

    QByteArray got;
    p.accepted.OnRead = [&](TStarSocket *s) {
        // The 19-byte message needs at least 7 reads of 3 bytes (19/3 rounded up), so it arrives
        // whole only if the layer raises OnRead again while bytes remain.
        char b[3]; // small reads: the layer must tell again while data is left
        const qint64 n = s->Receive(b, sizeof b);
        got.append(b, int(n));
    };
    const QByteArray sent("hello over loopback");
    // A 19-byte send on loopback is expected to be taken whole, so Send returns the full size.
    EXPECT_EQ(p.client.Send(sent.constData(), sent.size()), sent.size());
    EXPECT_TRUE(QTest::qWaitFor([&] { return got == sent; }, waitMs)) << got.constData();
}

TEST(StarSocket, PeerCloseKeepsUnreadDataReadable)
{
    SocketPair p;
    ASSERT_TRUE(p.open());
    bool closed = false;
    QByteArray drained;
    // The handler drains in a loop until Receive returns 0, so data that arrived before the peer
    // closed must still be readable inside OnClose.
    p.accepted.OnClose = [&](TStarSocket *s) {
        char b[4096];
        qint64 n;
        while ((n = s->Receive(b, sizeof b)) > 0)
            drained.append(b, int(n));
        closed = true;
    };
    const QByteArray sent(100000, 'x');
    qint64 off = 0;
    // Send may take only part of the rest, or 0 when it would block; off advances by what was
    // taken, and qWait(1) lets the receiving side drain between tries.
    while (off < sent.size()) {
        off += p.client.Send(sent.constData() + off, sent.size() - off);
        QTest::qWait(1);
    }
    p.client.CloseSocket();
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, waitMs));
    // Every one of the 100000 bytes must reach the close handler, and afterwards the accepted
    // socket no longer counts as connected.
    EXPECT_EQ(drained.size(), sent.size());
    EXPECT_FALSE(p.accepted.Connected());
}

// A reader whose handler pumps messages after every small read, as a
// progress window does, while a peer in another thread keeps sending and
// then closes: notices told meanwhile must neither take bytes out of order
// nor end the connection under the running reader, and the reader is told
// again until everything is read, with no new data to wake it.
TEST(StarSocket, ReaderThatPumpsMessagesGetsEveryByteBeforeTheClose)
{
    // Set up like SocketPair, but the peer is a plain POSIX socket in another thread, so its
    // sending runs independently of the Qt event loop.
    TStarSocket listener;
    listener.CreateSocket();
    listener.SetAddressText(QStringLiteral("127.0.0.1"));
    listener.SetPort(0);
    listener.Listen();
    ASSERT_EQ(listener.LastError(), 0);
    TStarSocket accepted;
    listener.OnAccept = [&](TStarSocket *) { accepted.Accept(listener); };

    QByteArray got;
    int depth = 0;
    // depth counts OnRead calls currently on the stack and deepest keeps its maximum, so deepest >
    // 1 shows a read notice was delivered while an earlier handler was still running.
    int deepest = 0;
    bool closed = false;
    bool readAfterClose = false;
    // Atomic because the peer thread polls it while the main thread sets it.
    std::atomic<bool> readerStarted = false;
    accepted.OnRead = [&](TStarSocket *s) {
        // Any read notice after OnClose has run is recorded; the test expects none.
        if (closed)
            readAfterClose = true;
        ++depth;
        deepest = std::max(deepest, depth);
        // A 7-byte buffer is smaller than the peer's 50-byte chunks, so bytes are nearly always
        // left over after a read.
        char b[7];
        const qint64 n = s->Receive(b, sizeof b);
        got.append(b, int(n));
        // The first read holds on until a notice has come in the middle of
        // it (the peer sends the rest only now); later ones pump briefly.
        if (!readerStarted) {
            // The peer holds back everything after its first chunk until this flag is set, so the
            // nested notice awaited below is caused by data sent while this handler is running.
            readerStarted = true;
            EXPECT_TRUE(QTest::qWaitFor([&] { return deepest > 1; }, waitMs));
        } else {
            QTest::qWait(1);
        }
        --depth;
    };
    accepted.OnClose = [&](TStarSocket *) {
        // The close must be delivered only after the outermost reader has returned.
        EXPECT_EQ(depth, 0) << "the close waits for the reader";
        closed = true;
    };

    // "0 1 2 ... 299 " is 1090 bytes (20 + 270 + 800), sent as 22 chunks of 50 with a last one of
    // 40; distinct numbers make any reordering show in got.
    QByteArray sent;
    for (int i = 0; i < 300; ++i)
        sent += QByteArray::number(i) + ' ';
    const quint16 port = listener.GetLocalPort();
    std::thread peer([&sent, &readerStarted, port] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            for (qsizetype off = 0; off < sent.size(); off += 50) {
                const size_t n = size_t(std::min<qsizetype>(50, sent.size() - off));
                // MSG_NOSIGNAL keeps a send to a closed connection from raising SIGPIPE; a short
                // or failed send ends the sending.
                if (::send(fd, sent.constData() + off, n, MSG_NOSIGNAL) != ssize_t(n))
                    break;
                // Waits up to 20000 × 1 ms for the first read; once readerStarted is set this loop
                // returns at once for every later chunk.
                for (int i = 0; i < 20000 && !readerStarted; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
        }
        ::close(fd);
    });
    // The wait comes before join because the peer waits on readerStarted, which only a read notice
    // pumped here can set; joining first would stall until the peer gives up.
    const bool ended = QTest::qWaitFor([&] { return closed; }, waitMs);
    peer.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(got, sent);
    EXPECT_FALSE(readAfterClose);
    EXPECT_GT(deepest, 1) << "notices did come while the reader pumped messages";
}

TEST(StarSocket, SendThatWouldBlockReturnsZeroAndWriteNoticeFollows)
{
    // A peer that stops taking data once a few bytes wait unread.
    QTcpServer peerServer;
    // Port 0 lets the system choose the port; the client reads it back through serverPort.
    ASSERT_TRUE(peerServer.listen(QHostAddress::LocalHost, 0));
    QTcpSocket *peer = nullptr;
    QObject::connect(&peerServer, &QTcpServer::newConnection, [&] {
        peer = peerServer.nextPendingConnection();
        // With a 4096-byte read buffer the QTcpSocket stops taking data from the socket, so the
        // kernel buffers fill and the client's sends eventually would block.
        peer->setReadBufferSize(4096);
    });
    TStarSocket client;
    bool connected = false;
    client.OnConnect = [&](TStarSocket *) { connected = true; };
    client.CreateSocket();
    client.SetAddressText(QStringLiteral("127.0.0.1"));
    client.SetPort(peerServer.serverPort());
    client.ConnectSocket();
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected && peer; }, waitMs));

    // Sends 1 MiB blocks up to 512 times and stops at the first Send that returns 0.
    const QByteArray block(1 << 20, 'b');
    qint64 total = 0;
    qint64 n = 0;
    for (int i = 0; i < 512; ++i) {
        n = client.Send(block.constData(), block.size());
        total += n;
        if (n == 0)
            break;
        QTest::qWait(5);
    }
    // Leaving the loop with n nonzero means 512 MiB went out without blocking.
    ASSERT_EQ(n, 0) << "sent " << total << " bytes without blocking";
    EXPECT_EQ(client.LastError(), 0);

    bool writable = false;
    client.OnWrite = [&](TStarSocket *) { writable = true; };
    // readyRead fires only for new data, so the explicit readAll empties what is already buffered;
    // together they free space, after which an OnWrite notice is expected.
    QObject::connect(peer, &QTcpSocket::readyRead, [&] { peer->readAll(); });
    peer->readAll();
    EXPECT_TRUE(QTest::qWaitFor([&] { return writable; }, waitMs));
}

TEST(StarSocket, RefusedConnectNoticeCarriesTheError)
{
    quint16 port;
    {
        // The probe closes at the end of this block, so nothing listens on its port afterwards and
        // the connect is expected to be refused.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    TStarSocket s;
    bool noticed = false;
    s.OnConnect = [&](TStarSocket *) { noticed = true; };
    s.CreateSocket();
    s.SetAddressText(QStringLiteral("127.0.0.1"));
    s.SetPort(port);
    s.ConnectSocket();
    // The refusal is not known when ConnectSocket returns; it arrives later with the connect
    // notice.
    EXPECT_EQ(s.LastError(), 0) << "connecting does not block";
    ASSERT_TRUE(QTest::qWaitFor([&] { return noticed; }, waitMs));
    EXPECT_EQ(s.LastError(), wsa::WSAECONNREFUSED);
    EXPECT_FALSE(s.Connected());
}

TEST(StarSocket, HostLookUp)
{
    TStarSocket s;
    bool done = false;
    s.OnHostResolved = [&](TStarSocket *) { done = true; };
    // LookupHost does not block; the result comes through OnHostResolved, and UseResolvedAddress
    // then copies it into the target address.
    s.LookupHost(QStringLiteral("localhost"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, waitMs));
    ASSERT_EQ(s.LastError(), 0);
    s.UseResolvedAddress();
    EXPECT_EQ(s.GetAddressText(), QStringLiteral("127.0.0.1"));

    done = false;
    s.LookupHost(QStringLiteral("no-such-host.invalid"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, waitMs));
    // A failed lookup is expected to report a code from 11001 to 11004, the range the name table
    // gives as WSAHOST_NOT_FOUND to WSANO_DATA.
    EXPECT_GE(s.LastError(), 11001);
    EXPECT_LE(s.LastError(), 11004);
}

} // namespace
