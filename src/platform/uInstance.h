#pragma once
// The instance channel: one local socket per user, named after the instance
// name, that tells a running copy of the program from none and carries the
// few requests other copies and programs send it. Owning the socket name is
// what makes a copy the first one.
//
// Line protocol (UTF-8, one request per line, one answer line per request):
//   FRONT                -> "0"   bring the running copy to the front
//   WM_ISVANTORRUNNING   -> "1" while the main frame exists, else "0"
//   WM_USER+123          -> "0"   close the main frame
//   EXECUTE <n>          -> "0"   followed by n lines: a DDE execute request
// Unknown or malformed requests are answered "ERROR".
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLocalServer;
class QLocalSocket;

namespace InstanceProtocol {
inline const QByteArray Front = QByteArrayLiteral("FRONT");
inline const QByteArray Probe = QByteArrayLiteral("WM_ISVANTORRUNNING");
inline const QByteArray Close = QByteArrayLiteral("WM_USER+123");
inline const QByteArray Execute = QByteArrayLiteral("EXECUTE");
inline constexpr int MaxLineLength = 32 * 1024;
inline constexpr int MaxExecuteLines = 256;
} // namespace InstanceProtocol

// The per-user folder (mode 0700) that holds the socket: below VANTOR_HOME
// when that is set, else in the user's runtime folder, else in the system's
// temporary folder with the user id in its name.
QString instanceFolder();

// Full path of the socket for an instance name.
QString instanceSocketPath(const QString &instanceName);

// Makes sure Folder exists, belongs to this user and is closed to others
// (mode 0700). False when that cannot be ensured.
bool ensurePrivateFolder(const QString &folder);

// True when the peer on a connected local socket runs as this user.
bool isSameUserPeer(const QLocalSocket &socket);

enum class TInstanceClaim {
    First,        // this process now owns the name
    OtherRunning, // another copy owns it; the channel is connected to it
    Failed,       // neither: no channel (folder unsafe, socket error)
};

// The server side in the first copy, and the connection a later copy uses to
// signal the first.
class TInstanceChannel : public QObject
{
    Q_OBJECT
public:
    explicit TInstanceChannel(QObject *parent = nullptr);
    ~TInstanceChannel() override;

    // Takes the instance name, or connects to the copy that owns it. Two
    // processes claiming at once cannot both become the first.
    TInstanceClaim claim(const QString &socketPath);

    // After OtherRunning: sends a request without waiting for its answer.
    bool post(const QByteArray &request);

    QString socketPath() const { return m_socketPath; }

    // Answer to the probe; 0 when not set.
    std::function<int()> probeAnswer;

signals:
    void frontRequested();
    void closeRequested();
    void executeRequested(const QStringList &lines);

private:
    struct PeerState {
        QByteArray buffer;
        int executeLinesLeft = -1; // >= 0 while an EXECUTE request collects lines
        QStringList executeLines;
    };

    void acceptConnections();
    void readPeer(QLocalSocket *peer);
    bool handleLine(QLocalSocket *peer, PeerState &state, const QByteArray &line);

    QLocalServer *m_server = nullptr;
    QLocalSocket *m_client = nullptr;
    QString m_socketPath;
    QHash<QLocalSocket *, PeerState> m_peers;
};

// A short connection to a running copy, for tools and tests.
class TInstanceClient
{
public:
    explicit TInstanceClient(const QString &socketPath);
    ~TInstanceClient();

    bool isConnected() const;

    // Sends one request (and, for EXECUTE, its lines) and waits for the
    // answer line; an empty text when there was none within the time-out.
    QByteArray request(const QByteArray &request, int timeoutMs = 10000);
    QByteArray execute(const QStringList &lines, int timeoutMs = 10000);

private:
    QLocalSocket *m_socket;
};
