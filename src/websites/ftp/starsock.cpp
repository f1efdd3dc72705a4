/*
 * Gives the FTP code a WinSock-style asynchronous TCP socket built on Qt's QTcpSocket and
 * QTcpServer. Each call reports its outcome as a WinSock error code in m_lastError. Socket events
 * come back as queued notices (FD_READ, FD_WRITE, FD_CONNECT, FD_ACCEPT, FD_CLOSE), which
 * WindowProc hands to the On* callbacks. A socket is opened with CreateSocket and then connected
 * to the target address and port, set to listen there, or given a connection through Accept.
 * LookupHost resolves a name, and UseResolvedAddress makes its result the target. m_generation
 * grows whenever the underlying socket changes, so notices posted for an earlier socket are
 * dropped.
 */
#include "starsock.h"

#include <QHostInfo>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <sys/socket.h>

namespace {

struct ErrorName
{
    int code;
    const char *name;
};

// WinsockErrorName searches this table; a code not in it has no name and gives an empty text.
constexpr ErrorName errorNames[] = {
    {10004, "WSAEINTR"},           {10014, "WSAEFAULT"},
    {10022, "WSAEINVAL"},          {10024, "WSAEMFILE"},
    {10035, "WSAEWOULDBLOCK"},     {10036, "WSAEINPROGRESS"},
    {10037, "WSAEALREADY"},        {10038, "WSAENOTSOCK"},
    {10039, "WSAEDESTADDRREQ"},    {10040, "WSAEMSGSIZE"},
    {10041, "WSAEPROTOTYPE"},      {10042, "WSAENOPROTOOPT"},
    {10043, "WSAEPROTONOSUPPORT"}, {10044, "WSAESOCKTNOSUPPORT"},
    {10045, "WSAEOPNOTSUPP"},      {10046, "WSAEPFNOSUPPORT"},
    {10047, "WSAEAFNOSUPPORT"},    {10048, "WSAEADDRINUSE"},
    {10049, "WSAEADDRNOTAVAIL"},   {10050, "WSAENETDOWN"},
    {10051, "WSAENETUNREACH"},     {10052, "WSAENETRESET"},
    {10053, "WSAECONNABORTED"},    {10054, "WSAECONNRESET"},
    {10055, "WSAENOBUFS"},         {10056, "WSAEISCONN"},
    {10057, "WSAENOTCONN"},        {10058, "WSAESHUTDOWN"},
    {10059, "WSAETOOMANYREFS"},    {10060, "WSAETIMEDOUT"},
    {10061, "WSAECONNREFUSED"},    {10062, "WSAELOOP"},
    {10063, "WSAENAMETOOLONG"},    {10064, "WSAEHOSTDOWN"},
    {10065, "WSAEHOSTUNREACH"},    {10066, "WSAENOTEMPTY"},
    {10067, "WSAEPROCLIM"},        {10068, "WSAEUSERS"},
    {10069, "WSAEDQUOT"},          {10070, "WSAESTALE"},
    {10071, "WSAEREMOTE"},         {10091, "WSASYSNOTREADY"},
    {10092, "WSAVERNOTSUPPORTED"}, {10093, "WSANOTINITIALISED"},
    {11001, "WSAHOST_NOT_FOUND"},  {11002, "WSATRY_AGAIN"},
    {11003, "WSANO_RECOVERY"},     {11004, "WSANO_DATA"},
};

constexpr quint16 WSAENOTSOCK = 10038;
constexpr quint16 WSAEINPROGRESS = 10036;
constexpr quint16 WSAEMSGSIZE = 10040;

// Qt's socket errors in WinSock terms. A peer that closed the connection
// in order is no error.
quint16 wsaError(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return wsa::WSAECONNREFUSED;
    case QAbstractSocket::RemoteHostClosedError: return 0;
    case QAbstractSocket::HostNotFoundError: return wsa::WSAHOST_NOT_FOUND;
    case QAbstractSocket::SocketAccessError: return wsa::WSAEACCES;
    case QAbstractSocket::SocketResourceError: return wsa::WSAEMFILE;
    case QAbstractSocket::SocketTimeoutError: return wsa::WSAETIMEDOUT;
    case QAbstractSocket::DatagramTooLargeError: return WSAEMSGSIZE;
    case QAbstractSocket::NetworkError: return wsa::WSAECONNRESET;
    case QAbstractSocket::AddressInUseError: return wsa::WSAEADDRINUSE;
    case QAbstractSocket::SocketAddressNotAvailableError: return wsa::WSAEADDRNOTAVAIL;
    case QAbstractSocket::UnsupportedSocketOperationError: return wsa::WSAEOPNOTSUPP;
    case QAbstractSocket::UnfinishedSocketOperationError: return WSAEINPROGRESS;
    // Any Qt error not listed above reads as WSAEINVAL.
    default: return wsa::WSAEINVAL;
    }
}

// Maps the errno left by a failed ::send in SendOutOfBand. The caller handles EAGAIN itself;
// errors not listed read as WSAENETDOWN.
quint16 wsaErrorFromErrno(int err)
{
    switch (err) {
    case ECONNRESET:
    case EPIPE: return wsa::WSAECONNRESET;
    case ENOTCONN: return wsa::WSAENOTCONN;
    case ENOBUFS:
    case ENOMEM: return wsa::WSAENOBUFS;
    case EBADF:
    case ENOTSOCK: return WSAENOTSOCK;
    default: return wsa::WSAENETDOWN;
    }
}

// Dotted text of an IPv4 address, also when Qt holds it IPv4-mapped.
QString dottedText(const QHostAddress &address)
{
    // An IPv6 address that is not IPv4-mapped gives an empty text.
    bool ok = false;
    const quint32 v4 = address.toIPv4Address(&ok);
    return ok ? QHostAddress(v4).toString() : QString();
}

} // namespace

QString WinsockErrorName(int Code)
{
    for (const ErrorName &e : errorNames) {
        if (e.code == Code)
            return QString::fromLatin1(e.name);
    }
    return QString();
}

// A zero target counts as no address: ConnectSocket refuses it with WSAEADDRNOTAVAIL until an
// address is set.
TStarSocket::TStarSocket(QObject *parent)
    : QObject(parent)
    , m_targetAddress(quint32(0))
{
}

TStarSocket::~TStarSocket()
{
    // An unfinished lookup is aborted so its result never reaches this object.
    if (m_lookupId != -1)
        QHostInfo::abortHostLookup(m_lookupId);
    // Children (sockets still closing) go with this object.
    if (m_socket)
        disconnect(m_socket, nullptr, this, nullptr);
    if (m_server)
        disconnect(m_server, nullptr, this, nullptr);
    StopWinsock();
}

// Only the first call fills the description, status and limit, and the call always reports
// success. StopWinsock only clears the flag, so a later start fills them again.
bool TStarSocket::StartWinsock()
{
    if (!m_winsockStarted) {
        m_winsockStarted = true;
        m_description = QStringLiteral("Qt Network TCP sockets");
        m_status = QStringLiteral("Running");
        m_socketLimit = 32767;
    }
    return m_winsockStarted;
}

void TStarSocket::StopWinsock()
{
    m_winsockStarted = false;
}

void TStarSocket::CreateSocket()
{
    // A second call on an open socket changes nothing, not even m_lastError.
    if (m_open)
        return;
    m_open = true;
    m_lastError = 0;
}

void TStarSocket::SetFtpServer(const QString &Server)
{
    m_ftpServer = Server;
    // An empty name is stored but leaves the address and host name texts as they were.
    if (Server.isEmpty())
        return;
    // Only a real dotted address is taken as one: host names may begin
    // with a digit too.
    QHostAddress address;
    if (Server.at(0).isDigit() && address.setAddress(Server)
        && address.protocol() == QAbstractSocket::IPv4Protocol) {
        m_addressText = Server;
        m_hostNameText.clear();
    } else {
        m_hostNameText = Server;
        m_addressText.clear();
    }
}

void TStarSocket::SetAddressText(const QString &Dotted)
{
    QHostAddress address;
    if (address.setAddress(Dotted) && address.protocol() == QAbstractSocket::IPv4Protocol)
        m_targetAddress = address;
    else
        m_targetAddress = QHostAddress(quint32(0xFFFFFFFF));
}

void TStarSocket::SetPort(quint16 Port)
{
    m_targetPort = Port;
}

QString TStarSocket::GetAddressText() const
{
    return dottedText(m_targetAddress);
}

void TStarSocket::LookupHost(const QString &HostName)
{
    // Only one lookup runs at a time; a call while one is pending is ignored and leaves
    // m_lastError as it was. The result arrives through OnHostResolved, with m_lastError telling
    // how the lookup went.
    if (m_lookupId != -1)
        return;
    m_hostNameBuffer = HostName;
    m_lastError = 0;
    m_lookupId = QHostInfo::lookupHost(HostName, this, [this](const QHostInfo &info) {
        // Delivered from the event loop, never inside LookupHost.
        QMetaObject::invokeMethod(this, [this, info] { HostLookedUp(info); }, Qt::QueuedConnection);
    });
}

// CloseSocket resets m_lookupId when it aborts a lookup, and that is how a result already queued
// is recognized and dropped.
void TStarSocket::HostLookedUp(const QHostInfo &info)
{
    if (m_lookupId == -1)
        return; // cancelled meanwhile
    m_lookupId = -1;
    if (info.error() != QHostInfo::NoError) {
        // A missing host gives WSAHOST_NOT_FOUND and every other failure WSATRY_AGAIN. A
        // successful lookup with no IPv4 address gives WSANO_DATA. Only the first IPv4 address is
        // kept, and m_resolvedAddress keeps its old value on any failure.
        m_lastError = info.error() == QHostInfo::HostNotFound ? wsa::WSAHOST_NOT_FOUND
                                                              : wsa::WSATRY_AGAIN;
    } else {
        m_lastError = wsa::WSANO_DATA;
        for (const QHostAddress &a : info.addresses()) {
            if (a.protocol() == QAbstractSocket::IPv4Protocol) {
                m_resolvedAddress = a;
                m_lastError = 0;
                break;
            }
        }
    }
    HostResolved();
}

void TStarSocket::HostResolved()
{
    if (OnHostResolved)
        OnHostResolved(this);
}

// ConnectSocket reads only m_targetAddress, so a resolved host is used only after this call.
void TStarSocket::UseResolvedAddress()
{
    m_targetAddress = m_resolvedAddress;
}

void TStarSocket::AttachSocket(QTcpSocket *socket)
{
    // Bumping the generation makes WindowProc drop notices still queued for the previous socket.
    ++m_generation;
    m_socket = socket;
    // Like a system socket buffer: a slow reader holds the sender back
    // instead of piling the data up in memory.
    socket->setReadBufferSize(ReceiveBufferLimit);
    m_readPending = false;
    m_closeDeferred = false;
    m_sendBlocked = false;
    m_socketError = 0;
    connect(socket, &QTcpSocket::readyRead, this, [this] {
        // m_readPending lets only one FD_READ wait in the queue, however many readyRead signals
        // arrive; WindowProc clears it when it handles the notice.
        if (!m_readPending) {
            m_readPending = true;
            PostNotice(FD_READ, 0);
        }
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this] { BytesWritten(); });
    connect(socket, &QTcpSocket::stateChanged, this,
            [this](QAbstractSocket::SocketState state) { SocketStateChanged(state); });
    connect(socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { SocketError(error); });
}

void TStarSocket::DetachSocket()
{
    ++m_generation;
    if (QTcpSocket *s = m_socket) {
        // Signals are cut first, so the closing socket's later state changes post no FD_CLOSE to
        // this object.
        disconnect(s, nullptr, this, nullptr);
        m_socket = nullptr;
        // Closing is orderly: queued bytes still go out, as after closesocket.
        s->disconnectFromHost();
        if (s->state() == QAbstractSocket::UnconnectedState) {
            s->deleteLater();
        } else {
            // A socket still sending deletes itself once disconnected, or is aborted after 30
            // seconds. The timer is tied to the socket and does not fire if the socket is deleted
            // sooner.
            connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
            QTimer::singleShot(30000, s, [s] {
                s->abort();
                s->deleteLater();
            });
        }
    }
    if (QTcpServer *server = m_server) {
        disconnect(server, nullptr, this, nullptr);
        m_server = nullptr;
        server->close();
        server->deleteLater();
    }
    m_readPending = false;
    m_closeDeferred = false;
    m_sendBlocked = false;
    m_wasConnecting = false;
    m_socketError = 0;
}

void TStarSocket::SocketError(int error)
{
    // Kept for WindowProc, which reports it in place of the generic code of a failed connect or a
    // close. An orderly close by the peer maps to 0 and so adds nothing.
    m_socketError = wsaError(QAbstractSocket::SocketError(error));
}

void TStarSocket::SocketStateChanged(int state)
{
    // While m_wasConnecting is set, reaching ConnectedState reports a successful connect and
    // falling to UnconnectedState a failed one. After that, UnconnectedState means the connection
    // closed. Other states post nothing.
    if (state == QAbstractSocket::ConnectedState && m_wasConnecting) {
        m_wasConnecting = false;
        PostNotice(FD_CONNECT, 0);
    } else if (state == QAbstractSocket::UnconnectedState) {
        if (m_wasConnecting) {
            m_wasConnecting = false;
            PostNotice(FD_CONNECT, wsa::WSAECONNREFUSED);
        } else {
            PostNotice(FD_CLOSE, 0);
        }
    }
}

void TStarSocket::BytesWritten()
{
    // FD_WRITE is told only after Send refused or cut short data, and only once the queue has
    // drained to half of SendBufferLimit, so a writer is not woken for every small write.
    if (m_sendBlocked && m_socket && m_socket->bytesToWrite() <= SendBufferLimit / 2) {
        m_sendBlocked = false;
        PostNotice(FD_WRITE, 0);
    }
}

void TStarSocket::PostNotice(int Event, quint16 Error)
{
    // The generation at posting time travels with the notice, so WindowProc can tell a notice
    // meant for a socket since replaced.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this, [this, Event, Error, generation] { WindowProc(WM_USER + 1, Event, Error, generation); },
        Qt::QueuedConnection);
}

void TStarSocket::PostUserMessage(int Message)
{
    // Delivered later from the event loop with no generation check, so it arrives even if the
    // socket changed meanwhile; it is dropped only when this object is deleted.
    QMetaObject::invokeMethod(
        this,
        [this, Message] {
            if (OnUserMessage)
                OnUserMessage(this, Message);
        },
        Qt::QueuedConnection);
}

void TStarSocket::WindowProc(int Message, int Event, quint16 Error, quint64 Generation)
{
    if (Message != WM_USER + 1 || Generation != m_generation)
        return; // a notice of a socket closed since
    // A failed connect or a broken connection carries the socket's error.
    if ((Event == FD_CONNECT && Error != 0) || Event == FD_CLOSE) {
        if (m_socketError != 0)
            Error = m_socketError;
    }
    // A close that comes while the reader is still handling a read notice
    // (its handlers may pump messages) waits until the reader is done, so
    // that it reads the data in order and the connection ends after it.
    if (Event == FD_CLOSE && m_readDepth > 0) {
        m_closeDeferred = true;
        m_deferredCloseError = Error;
        return;
    }
    // Handlers read the notice's error through m_lastError, which is set before any callback runs.
    m_lastError = Error;
    switch (Event) {
    case FD_READ: {
        m_readPending = false;
        ++m_readDepth;
        // The guard runs on every way out of this case, so the depth falls back and a close
        // deferred meanwhile is posted once the outermost read is done.
        const auto done = qScopeGuard([this] {
            if (--m_readDepth == 0 && m_closeDeferred) {
                m_closeDeferred = false;
                PostNotice(FD_CLOSE, m_deferredCloseError);
            }
        });
        // Like WinSock, tell again while unread data is left, provided the
        // reader called Receive since the notice (a reader that declines,
        // here or in a notice told while its handler pumps messages, is not
        // told again until new data arrives). Counting the calls, not the
        // bytes, keeps a read that raced with new data from looking like a
        // decline. A run of notices is told at once; after a while the rest
        // goes through the event queue so that other events get their turn.
        for (int round = 0; round < 128; ++round) {
            const quint64 receives = m_receiveCount;
            if (OnRead)
                OnRead(this);
            // The handler may have closed or replaced the socket, or a new readyRead may already
            // have queued a notice; either way this run stops.
            if (Generation != m_generation || !m_socket || m_readPending)
                return;
            if (m_receiveCount == receives || m_socket->bytesAvailable() <= 0)
                return;
        }
        m_readPending = true;
        PostNotice(FD_READ, 0);
        break;
    }
    case FD_WRITE:
        if (OnWrite)
            OnWrite(this);
        break;
    case FD_ACCEPT:
        if (OnAccept)
            OnAccept(this);
        // One connection is handed over per notice; while more wait, another notice is queued.
        if (Generation == m_generation && m_server && m_server->hasPendingConnections())
            PostNotice(FD_ACCEPT, 0);
        break;
    case FD_CONNECT:
        if (Error == 0)
            m_connected = true;
        if (OnConnect)
            OnConnect(this);
        break;
    case FD_CLOSE:
        if (OnClose)
            OnClose(this);
        // If OnClose did not already close or replace the socket, it is torn down here. The
        // notice's error survives this, and the object ends up neither open nor connected.
        if (Generation == m_generation) {
            const quint16 keep = m_lastError;
            // A connected socket goes through CloseSocket, which also aborts a pending lookup;
            // otherwise only the Qt objects are released.
            if (m_connected)
                CloseSocket();
            else
                DetachSocket();
            m_lastError = keep;
            m_connected = false;
            m_open = false;
        }
        break;
    default:
        break;
    }
}

void TStarSocket::ConnectSocket()
{
    // Needs CreateSocket first, no socket or listener attached, and a target address. m_lastError
    // 0 only means the attempt started; its outcome comes later as FD_CONNECT.
    if (!m_open) {
        m_lastError = WSAENOTSOCK;
        return;
    }
    if (m_socket || m_server) {
        m_lastError = wsa::WSAEISCONN;
        return;
    }
    if (m_targetAddress.isNull() || m_targetAddress == QHostAddress(quint32(0xFFFFFFFF))
        || m_targetAddress == QHostAddress(quint32(0))) {
        m_lastError = wsa::WSAEADDRNOTAVAIL;
        return;
    }
    auto *socket = new QTcpSocket(this);
    AttachSocket(socket);
    m_wasConnecting = true;
    socket->connectToHost(m_targetAddress, m_targetPort);
    m_lastError = 0;
}

void TStarSocket::Listen()
{
    if (!m_open) {
        m_lastError = WSAENOTSOCK;
        return;
    }
    if (m_socket || m_server) {
        m_lastError = wsa::WSAEINVAL;
        return;
    }
    auto *server = new QTcpServer(this);
    ++m_generation;
    m_server = server;
    connect(server, &QTcpServer::newConnection, this, [this] { PostNotice(FD_ACCEPT, 0); });
    // The target address and port are bound locally. Port 0 lets the system pick one, which
    // GetLocalPort then reports. New connections are announced as FD_ACCEPT.
    if (!server->listen(m_targetAddress, m_targetPort)) {
        m_lastError = wsaError(server->serverError());
        // wsaError maps RemoteHostClosedError to 0, so a zero here is still turned into an error
        // code.
        if (m_lastError == 0)
            m_lastError = wsa::WSAEINVAL;
        return;
    }
    m_lastError = 0;
}

void TStarSocket::Accept(TStarSocket &Listening)
{
    QTcpSocket *socket = Listening.m_server ? Listening.m_server->nextPendingConnection() : nullptr;
    if (!socket) {
        // With no connection waiting, the call would block (WSAEWOULDBLOCK); a Listening object
        // that is not listening gives WSAEINVAL.
        m_lastError = Listening.m_server ? wsa::WSAEWOULDBLOCK : wsa::WSAEINVAL;
        return;
    }
    // Any socket or listener this object already holds is released first, and its queued notices
    // become stale.
    if (m_socket || m_server)
        DetachSocket();
    // The listening socket may close before this one: take it over.
    socket->setParent(this);
    AttachSocket(socket);
    m_open = true;
    m_connected = true;
    m_targetAddress = socket->peerAddress();
    m_targetPort = socket->peerPort();
    m_lastError = 0;
    // The peer may have sent (and closed) before the accept was handled.
    if (socket->bytesAvailable() > 0) {
        m_readPending = true;
        PostNotice(FD_READ, 0);
    }
    // The socket may have closed before this object connected to its signals, so nothing else
    // would report it. FD_READ was queued before FD_CLOSE, so the data is read first.
    if (socket->state() == QAbstractSocket::UnconnectedState)
        PostNotice(FD_CLOSE, 0);
}

void TStarSocket::CloseSocket()
{
    if (m_lookupId != -1) {
        QHostInfo::abortHostLookup(m_lookupId);
        m_lookupId = -1;
    }
    // Like closesocket, closing leaves the error of the last failure readable.
    if (m_open || m_socket || m_server) {
        DetachSocket();
        m_open = false;
        m_connected = false;
    }
}

qint64 TStarSocket::Send(const char *Buffer, qint64 Length)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        m_lastError = wsa::WSAENOTCONN;
        return 0;
    }
    // With 100 bytes of room and Length 500, 100 bytes are queued, 100 is returned and
    // m_sendBlocked is set, so FD_WRITE follows once the queue drains.
    const qint64 room = SendBufferLimit - m_socket->bytesToWrite();
    // A full buffer returns 0 with m_lastError 0, which callers read as "wait for FD_WRITE and try
    // again".
    if (room <= 0) {
        m_sendBlocked = true;
        m_lastError = 0;
        return 0;
    }
    const qint64 n = m_socket->write(Buffer, std::min(Length, room));
    if (n < 0) {
        m_lastError = wsaError(m_socket->error());
        if (m_lastError == 0)
            m_lastError = wsa::WSAECONNRESET;
        return 0;
    }
    if (n < Length)
        m_sendBlocked = true;
    // Hand a good amount to the system at once: left to the event loop,
    // Qt moves one buffer chunk per round.
    if (m_socket->bytesToWrite() >= 64 * 1024)
        m_socket->flush();
    m_lastError = 0;
    return n;
}

qint64 TStarSocket::SendOutOfBand(const char *Buffer, qint64 Length)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        m_lastError = wsa::WSAENOTCONN;
        return 0;
    }
    // Urgent bytes bypass Qt's buffer: what was queued before goes first.
    m_socket->flush();
    // Waits up to 50 rounds of 100 ms, about five seconds, blocking the caller. Bytes still queued
    // after that go out after the urgent ones.
    for (int i = 0; i < 50 && m_socket && m_socket->bytesToWrite() > 0; ++i)
        m_socket->waitForBytesWritten(100);
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        m_lastError = wsa::WSAENOTCONN;
        return 0;
    }
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the failure comes back through errno
    // instead.
    const ssize_t n = ::send(int(m_socket->socketDescriptor()), Buffer, size_t(Length),
                             MSG_OOB | MSG_NOSIGNAL);
    if (n < 0) {
        // A full system buffer gives 0 with no error, as in Send.
        m_lastError = (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : wsaErrorFromErrno(errno);
        return 0;
    }
    m_lastError = 0;
    return n;
}

qint64 TStarSocket::Receive(char *Buffer, qint64 Size)
{
    if (!m_socket) {
        m_lastError = wsa::WSAENOTCONN;
        return 0;
    }
    // Every call counts, even one that reads nothing: WindowProc compares the count to see whether
    // the reader still wants data.
    ++m_receiveCount;
    const qint64 n = m_socket->read(Buffer, Size);
    // A failed read after the peer closed means everything was read, so it is reported as end of
    // stream. A read with no data waiting also returns 0 with no error.
    if (n < 0 && m_socket->state() != QAbstractSocket::ConnectedState
        && m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        m_lastError = 0; // the peer has closed and everything is read
        return 0;
    }
    if (n < 0) {
        m_lastError = wsaError(m_socket->error());
        if (m_lastError == 0)
            m_lastError = wsa::WSAECONNRESET;
        return 0;
    }
    m_lastError = 0;
    return n;
}

QString TStarSocket::GetLocalAddressText()
{
    QString text;
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        text = dottedText(m_socket->localAddress());
    else if (m_server && m_server->isListening())
        text = dottedText(m_server->serverAddress());
    // An IPv6 local address has no dotted text and so also reports WSAENOTSOCK.
    m_lastError = text.isEmpty() ? WSAENOTSOCK : 0;
    return text;
}

quint16 TStarSocket::GetLocalPort()
{
    // Unlike GetLocalAddressText, this leaves m_lastError as it was, and it gives 0 when there is
    // neither a connection nor a listener.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        return m_socket->localPort();
    if (m_server && m_server->isListening())
        return m_server->serverPort();
    return 0;
}

QHostAddress TStarSocket::PeerAddress() const
{
    return m_socket ? m_socket->peerAddress() : QHostAddress();
}

qint64 TStarSocket::BytesAvailable() const
{
    return m_socket ? m_socket->bytesAvailable() : 0;
}

void TStarSocket::WaitWritable(int msecs)
{
    // Blocks for up to msecs until some queued bytes are written; with nothing queued it returns
    // at once.
    if (m_socket && m_socket->bytesToWrite() > 0)
        m_socket->waitForBytesWritten(msecs);
}
