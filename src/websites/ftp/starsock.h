#pragma once
// One asynchronous TCP socket for the FTP client. Nothing blocks: connect,
// send and receive return at once and the outcome of every step is left in
// a WinSock-style error word. Socket notices (read, write, accept, connect,
// close) and host look-ups arrive later from the event loop as callbacks,
// the way WinSock delivers them as window messages.

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

// WinSock error numbers, kept as the error currency of the FTP client.
namespace wsa {
constexpr quint16 WSAEINTR = 10004;
constexpr quint16 WSAEACCES = 10013;
constexpr quint16 WSAEFAULT = 10014;
constexpr quint16 WSAEINVAL = 10022;
constexpr quint16 WSAEMFILE = 10024;
constexpr quint16 WSAEWOULDBLOCK = 10035;
constexpr quint16 WSAEOPNOTSUPP = 10045;
constexpr quint16 WSAEADDRINUSE = 10048;
constexpr quint16 WSAEADDRNOTAVAIL = 10049;
constexpr quint16 WSAENETDOWN = 10050;
constexpr quint16 WSAENETUNREACH = 10051;
constexpr quint16 WSAECONNABORTED = 10053;
constexpr quint16 WSAECONNRESET = 10054;
constexpr quint16 WSAENOBUFS = 10055;
constexpr quint16 WSAEISCONN = 10056;
constexpr quint16 WSAENOTCONN = 10057;
constexpr quint16 WSAETIMEDOUT = 10060;
constexpr quint16 WSAECONNREFUSED = 10061;
constexpr quint16 WSAEHOSTUNREACH = 10065;
constexpr quint16 WSANOTINITIALISED = 10093;
constexpr quint16 WSAHOST_NOT_FOUND = 11001;
constexpr quint16 WSATRY_AGAIN = 11002;
constexpr quint16 WSANO_DATA = 11004;
} // namespace wsa

// Socket notice codes, as carried by WM_USER+1.
constexpr int FD_READ = 1;
constexpr int FD_WRITE = 2;
constexpr int FD_ACCEPT = 8;
constexpr int FD_CONNECT = 16;
constexpr int FD_CLOSE = 32;

// Message numbers of the socket's own notices; numbers above WM_USER+1 are
// the owner's (see PostUserMessage).
constexpr int WM_USER = 0x0400;

// The WinSock constant name of an error code; empty for codes it does not know.
QString WinsockErrorName(int Code);

class TStarSocket : public QObject
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TStarSocket *Sender)>;
    using TUserMessageEvent = std::function<void(TStarSocket *Sender, int Message)>;

    explicit TStarSocket(QObject *parent = nullptr);
    ~TStarSocket() override;

    bool StartWinsock();
    void StopWinsock();
    bool WinsockStarted() const { return m_winsockStarted; }
    QString Description() const { return m_description; }
    QString SystemStatus() const { return m_status; }
    int SocketLimit() const { return m_socketLimit; }

    void CreateSocket();
    bool SocketOpen() const { return m_open; }

    // The server as the user gave it; a dotted IPv4 address becomes the
    // address text, anything else the host name.
    void SetFtpServer(const QString &Server);
    QString FtpServer() const { return m_ftpServer; }
    quint16 FtpPort() const { return m_ftpPort; }
    void SetFtpPort(quint16 Port) { m_ftpPort = Port; }
    QString AddressText() const { return m_addressText; }
    void SetAddressTextField(const QString &Text) { m_addressText = Text; }
    QString HostNameText() const { return m_hostNameText; }

    void SetAddressText(const QString &Dotted);
    void SetPort(quint16 Port);
    QString GetAddressText() const;
    quint16 TargetPort() const { return m_targetPort; }

    void LookupHost(const QString &HostName);
    bool LookupPending() const { return m_lookupId != -1; }
    void UseResolvedAddress();

    void ConnectSocket();
    void Listen();
    void Accept(TStarSocket &Listening);
    void CloseSocket();

    qint64 Send(const char *Buffer, qint64 Length);
    qint64 SendOutOfBand(const char *Buffer, qint64 Length);
    qint64 Receive(char *Buffer, qint64 Size);

    // Bytes received and not read yet.
    qint64 BytesAvailable() const;
    // Waits up to msecs for queued outgoing bytes to leave (control lines only).
    void WaitWritable(int msecs);

    QString GetLocalAddressText();
    quint16 GetLocalPort();
    // Address of the connected peer (null when none).
    QHostAddress PeerAddress() const;

    bool Connected() const { return m_connected; }
    quint16 LastError() const { return m_lastError; }
    void SetLastError(quint16 Error) { m_lastError = Error; }

    // Queues Message (above WM_USER+1) for OnUserMessage, like posting it
    // to the socket's window.
    void PostUserMessage(int Message);

    TUserMessageEvent OnUserMessage;
    TNotifyEvent OnHostResolved;
    TNotifyEvent OnConnect;
    TNotifyEvent OnClose;
    TNotifyEvent OnRead;
    TNotifyEvent OnWrite;
    TNotifyEvent OnAccept;

    // Bytes a sender may queue before Send reports "would block".
    static constexpr qint64 SendBufferLimit = 512 * 1024;
    // Bytes received ahead of the reader.
    static constexpr qint64 ReceiveBufferLimit = 1024 * 1024;

protected:
    virtual void HostResolved();

private:
    void WindowProc(int Message, int Event, quint16 Error, quint64 Generation);
    void PostNotice(int Event, quint16 Error);
    void AttachSocket(QTcpSocket *socket);
    void DetachSocket();
    void SocketStateChanged(int state);
    void SocketError(int error);
    void BytesWritten();
    void HostLookedUp(const class QHostInfo &info);

    QPointer<QTcpSocket> m_socket;
    QPointer<QTcpServer> m_server;
    bool m_open = false;
    quint64 m_generation = 0;
    bool m_readPending = false;
    // Calls of Receive, to tell a reader that read from one that declined.
    quint64 m_receiveCount = 0;
    // Read notices being told (nested while a reader pumps messages).
    int m_readDepth = 0;
    // A close notice held back until the read notices being told are done.
    bool m_closeDeferred = false;
    quint16 m_deferredCloseError = 0;
    bool m_sendBlocked = false;
    quint16 m_socketError = 0;
    bool m_wasConnecting = false;

    QHostAddress m_targetAddress;
    quint16 m_targetPort = 0;
    bool m_connected = false;
    bool m_winsockStarted = false;
    QString m_description;
    QString m_status;
    int m_socketLimit = 0;

    QHostAddress m_resolvedAddress;
    int m_lookupId = -1;
    QString m_hostNameBuffer;
    QString m_addressText;
    QString m_hostNameText;
    QString m_ftpServer;
    quint16 m_ftpPort = 0;
    quint16 m_lastError = 0;
};
