/*
 * Implements the single-instance channel over a local socket kept in a private per-user folder.
 * claim makes that folder private and then, under a lock file, either connects to a server that
 * already answers or removes a leftover socket and starts listening. A later copy then sends
 * requests with post. The first copy accepts only peers running as the same user and keeps a
 * buffer and EXECUTE state for each connection in m_peers. It splits their input into lines for
 * handleLine, which answers at once and queues the signals through the event loop. TInstanceClient
 * is a blocking client that sends one request and waits for one answer line.
 */
#include "uInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMetaObject>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

QString instanceFolder()
{
    // VANTOR_HOME comes first. The runtime folder is used only when it exists as a directory.
    const QString home = qEnvironmentVariable("VANTOR_HOME");
    if (!home.isEmpty())
        return QDir(home).absoluteFilePath(QStringLiteral("run"));
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).absoluteFilePath(QStringLiteral("Pelidor-Vantor6"));
    // The user id in the name keeps users apart in a shared temporary folder.
    return QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("Pelidor-Vantor6-%1").arg(::getuid()));
}

QString instanceSocketPath(const QString &instanceName)
{
    return QDir(instanceFolder()).absoluteFilePath(instanceName + QStringLiteral(".socket"));
}

bool ensurePrivateFolder(const QString &folder)
{
    const QFileInfo info(folder);
    // Creates only the parent chain, so the final folder itself is made by mkdir with mode 0700.
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    const QByteArray path = QFile::encodeName(info.absoluteFilePath());
    // EEXIST is accepted so that a folder that already exists goes on to the ownership check.
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // A folder someone else made (or a link planted in its place) is refused.
    struct stat st {};
    // lstat does not follow links, so a symbolic link fails the S_ISDIR test.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Group or other permission bits are cleared. A folder that is already 0700 is left untouched.
    if ((st.st_mode & 0077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return false;
    return true;
}

bool isSameUserPeer(const QLocalSocket &socket)
{
    struct ucred cred {};
    socklen_t len = sizeof(cred);
    const int fd = int(socket.socketDescriptor());
    // The peer's credentials come from the kernel through SO_PEERCRED. Any failure counts as a
    // different user.
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
        return false;
    return cred.uid == ::getuid();
}

TInstanceChannel::TInstanceChannel(QObject *parent)
    : QObject(parent)
{
}

TInstanceChannel::~TInstanceChannel()
{
    // Stops listening before the QObject children are destroyed.
    if (m_server)
        m_server->close();
}

TInstanceClaim TInstanceChannel::claim(const QString &socketPath)
{
    m_socketPath = socketPath;
    if (!ensurePrivateFolder(QFileInfo(socketPath).absolutePath()))
        return TInstanceClaim::Failed;

    // The lock makes "is anyone there, else take the name" one step, so two
    // copies started together cannot both become the first.
    QLockFile lock(socketPath + QStringLiteral(".lock"));
    // A lock older than 30 seconds counts as stale. The lock is released by QLockFile's destructor
    // when claim returns.
    lock.setStaleLockTime(30000);
    lock.tryLock(15000);

    auto *client = new QLocalSocket(this);
    client->connectToServer(socketPath);
    // A server that answers means another copy owns the name. The connected socket is kept for
    // post.
    if (client->waitForConnected(3000)) {
        m_client = client;
        return TInstanceClaim::OtherRunning;
    }
    const QLocalSocket::LocalSocketError error = client->error();
    delete client;
    // Only "no server" and "refused" mean the name is free. Any other error, such as a time-out,
    // gives Failed.
    if (error != QLocalSocket::ServerNotFoundError && error != QLocalSocket::ConnectionRefusedError)
        return TInstanceClaim::Failed;

    // Nobody answers: a socket file left by a copy that died is removed.
    QLocalServer::removeServer(socketPath);
    m_server = new QLocalServer(this);
    // Restricts the socket file's access to this user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath)) {
        delete m_server;
        m_server = nullptr;
        return TInstanceClaim::Failed;
    }
    connect(m_server, &QLocalServer::newConnection, this, &TInstanceChannel::acceptConnections);
    return TInstanceClaim::First;
}

bool TInstanceChannel::post(const QByteArray &request)
{
    if (!m_client || m_client->state() != QLocalSocket::ConnectedState)
        return false;
    m_client->write(request + '\n');
    // waitForBytesWritten can report false when the data had already gone out, so an empty write
    // buffer also counts as sent.
    const bool written = m_client->waitForBytesWritten(3000) || m_client->bytesToWrite() == 0;
    // The answer line is not read; the request is fire-and-forget.
    m_client->disconnectFromServer();
    return written;
}

void TInstanceChannel::acceptConnections()
{
    // Takes every pending connection in one call, not just one per signal.
    while (QLocalSocket *peer = m_server->nextPendingConnection()) {
        if (!isSameUserPeer(*peer)) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        m_peers.insert(peer, PeerState());
        connect(peer, &QLocalSocket::readyRead, this, [this, peer] { readPeer(peer); });
        // Any data left is read before the peer is forgotten, so a request sent just before
        // closing is still handled.
        connect(peer, &QLocalSocket::disconnected, this, [this, peer] {
            readPeer(peer);
            m_peers.remove(peer);
            peer->deleteLater();
        });
        // Data can arrive before the readyRead connection exists, so it is read at once.
        if (peer->bytesAvailable() > 0)
            readPeer(peer);
    }
}

void TInstanceChannel::readPeer(QLocalSocket *peer)
{
    auto it = m_peers.find(peer);
    // The peer was already dropped earlier, for example by an over-long line.
    if (it == m_peers.end())
        return;
    PeerState &state = it.value();
    if (peer->bytesAvailable() > 0)
        state.buffer += peer->readAll();
    qsizetype end;
    // A buffer of "FRONT\r\nPRO" handles "FRONT" and keeps "PRO" until its newline arrives.
    while ((end = state.buffer.indexOf('\n')) >= 0) {
        QByteArray line = state.buffer.left(end);
        state.buffer.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        // An over-long or rejected line drops the connection. The function returns at once because
        // it no longer points into m_peers.
        if (line.size() > InstanceProtocol::MaxLineLength || !handleLine(peer, state, line)) {
            m_peers.erase(it);
            peer->abort();
            peer->deleteLater();
            return;
        }
    }
    // A partial line already past the limit is dropped too, so a peer that never sends a newline
    // cannot make the buffer grow past it.
    if (state.buffer.size() > InstanceProtocol::MaxLineLength) {
        m_peers.erase(it);
        peer->abort();
        peer->deleteLater();
    }
}

// Handles one line; false drops the connection. The requests reach their
// handlers through the event loop, so a handler that opens a dialog cannot
// re-enter the reading of this connection.
bool TInstanceChannel::handleLine(QLocalSocket *peer, PeerState &state, const QByteArray &line)
{
    // Skips writing when the peer has already gone.
    auto answer = [peer](const QByteArray &text) {
        if (peer->state() == QLocalSocket::ConnectedState) {
            peer->write(text + '\n');
            peer->flush();
        }
    };

    // While an EXECUTE collects lines, every line is taken as one of its lines, even one that
    // reads like a command. "EXECUTE 2", "a", "b" counts 2, 1, 0, then emits ["a","b"] and answers
    // "0".
    if (state.executeLinesLeft >= 0) {
        state.executeLines << QString::fromUtf8(line);
        if (--state.executeLinesLeft == 0) {
            const QStringList lines = state.executeLines;
            state.executeLines.clear();
            state.executeLinesLeft = -1;
            QMetaObject::invokeMethod(this, [this, lines] { emit executeRequested(lines); }, Qt::QueuedConnection);
            answer("0");
        }
        return true;
    }

    if (line == InstanceProtocol::Front) {
        QMetaObject::invokeMethod(this, [this] { emit frontRequested(); }, Qt::QueuedConnection);
        answer("0");
    } else if (line == InstanceProtocol::Probe) {
        // The probe is answered directly, not queued, so probeAnswer runs inside this call.
        answer(QByteArray::number(probeAnswer ? probeAnswer() : 0));
    } else if (line == InstanceProtocol::Close) {
        QMetaObject::invokeMethod(this, [this] { emit closeRequested(); }, Qt::QueuedConnection);
        answer("0");
    } else if (line.startsWith(InstanceProtocol::Execute + ' ')) {
        bool ok = false;
        const int count = line.mid(InstanceProtocol::Execute.size() + 1).toInt(&ok);
        // A bad count drops the connection instead of answering "ERROR".
        if (!ok || count < 0 || count > InstanceProtocol::MaxExecuteLines)
            return false;
        // A count of zero has no lines to wait for, so it is handled at once.
        if (count == 0) {
            QMetaObject::invokeMethod(this, [this] { emit executeRequested(QStringList()); }, Qt::QueuedConnection);
            answer("0");
        } else {
            // No answer yet; "0" is sent after the last line arrives.
            state.executeLinesLeft = count;
        }
    } else {
        answer("ERROR");
    }
    return true;
}

TInstanceClient::TInstanceClient(const QString &socketPath)
    : m_socket(new QLocalSocket)
{
    m_socket->connectToServer(socketPath);
    // Blocks for up to 5 seconds. isConnected tells whether the connection succeeded.
    m_socket->waitForConnected(5000);
}

TInstanceClient::~TInstanceClient()
{
    delete m_socket;
}

bool TInstanceClient::isConnected() const
{
    return m_socket->state() == QLocalSocket::ConnectedState;
}

QByteArray TInstanceClient::request(const QByteArray &request, int timeoutMs)
{
    if (!isConnected())
        return QByteArray();
    m_socket->write(request + '\n');
    m_socket->flush();
    const QDeadlineTimer deadline(timeoutMs);
    // waitForReadyRead can return with only part of a line, so the loop goes on until a whole line
    // is buffered or the deadline passes.
    while (!m_socket->canReadLine()) {
        if (deadline.hasExpired() || !m_socket->waitForReadyRead(int(deadline.remainingTime())))
            break;
    }
    // trimmed removes the newline. No complete line gives an empty answer.
    return m_socket->canReadLine() ? m_socket->readLine().trimmed() : QByteArray();
}

QByteArray TInstanceClient::execute(const QStringList &lines, int timeoutMs)
{
    QByteArray text = InstanceProtocol::Execute + ' ' + QByteArray::number(lines.size());
    for (const QString &line : lines) {
        QByteArray bytes = line.toUtf8();
        // Line breaks inside a line become spaces, so the number of lines sent matches the count.
        // ["a","b\nc"] is sent as "EXECUTE 2\na\nb c".
        bytes.replace('\n', ' ').replace('\r', ' ');
        text += '\n' + bytes;
    }
    return request(text, timeoutMs);
}
