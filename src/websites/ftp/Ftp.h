#pragma once
// Event-driven FTP client. The engine is itself the control connection and
// owns a listening socket and a data socket for active-mode (PORT)
// transfers. Every operation only starts a command; the server's replies
// drive a reply state machine and a completion event announces the end.

#include "FtpListing.h"
#include "starsock.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class QEventLoop;
class QFile;
class TDownloadFile;
class QTimer;

enum FtpError {
    errNone = 0,
    errWInsockNotInitialized = 1,
    errNetworkDown = 2,
    errInvalidAddress = 3,
    errInternalError = 4,
    errGeneralWinsockError = 5,
    errConnAborted = 6,
    errConnReset = 7,
    errConnectTimeOut = 8,
    errOutofSockets = 9,
    errNetworkUnreachable = 10,
    errAddressNotAvailable = 11,
    errConnectionRefused = 12,
    errProtocolError = 13,
    errCanceled = 14,
    errUnknown = 15,
    errAddressResolutionError = 16,
    errPrematureDisconnect = 17,
    errHostUnreachable = 18,
    errNoServer = 19,
    errBadURL = 20,
    errFileOpen = 21,
    errFileWrite = 22,
    errFileRead = 23,
    errFileNotFound = 24,
    errTimeOut = 25,
    errServerDown = 26,
    errAccessDenied = 27,
    errDataError = 28,
    errAbortion = 29,
    errUserName = 30,
    errPassword = 31,
    errAccount = 32,
    errServerDisconnected = 33,
    errPermissionDenied = 34,
    errAlreadyBusy = 35,
};

enum FtpInfo {
    infoConnected = 0,
    infoNotConnected = 1,
    infoResolving = 2,
    infoResolved = 3,
    infoReceived = 4,
    infoSent = 5,
    infoBusy = 6,
    infoProgress = 7,
    infoTransferDone = 9,
    infoListingReady = 10,
    infoLoggedIn = 11,
    infoTransferSize = 12,
    infoRefused = 13,
    infoListingLine = 14,
    infoNotUnderstood = 19,
};

enum TFtpInfoNeeded { needServer = 0, needUserName = 1, needPassword = 2, needAccount = 3 };

enum TTransferType { BinaryTransfer, AsciiTransfer };

// The FTPServerType of a SYST reply.
FTPServerType ServerTypeFromSyst(const QString &Reply);

// The folder named in a PWD reply ("257" with the folder in double quotes).
QString FolderFromPwdReply(const QString &Reply);

// The FtpError of a WinSock error number.
FtpError FtpErrorFromWinsock(quint16 Error);

class TStarFtp : public TStarSocket
{
    Q_OBJECT
public:
    using TFtpNotifyEvent = std::function<void(TStarFtp *Sender)>;
    using TFtpInfoEvent = std::function<void(TStarFtp *Sender, FtpInfo Info, const QString &AddInfo)>;
    using TFtpErrorEvent = std::function<void(TStarFtp *Sender, FtpError Error, const QString &AddInfo)>;
    using TFtpInfoNeededEvent = std::function<void(TStarFtp *Sender, TFtpInfoNeeded Need, QString &Value)>;

    explicit TStarFtp(QObject *parent = nullptr);
    ~TStarFtp() override;

    QString UserName() const { return m_userName; }
    void SetUserName(const QString &Value) { m_userName = Value; }
    QString UserPassword() const { return m_userPassword; }
    void SetUserPassword(const QString &Value) { m_userPassword = Value; }
    QString UserAccount() const { return m_userAccount; }
    void SetUserAccount(const QString &Value) { m_userAccount = Value; }
    QString LocalFile() const { return m_localFile; }
    void SetLocalFile(const QString &Value) { m_localFile = Value; }
    QString RemoteFile() const { return m_remoteFile; }
    void SetRemoteFile(const QString &Value) { m_remoteFile = Value; }
    QString Ftp_URL() const { return m_ftpUrl; }
    void SetFtp_URL(const QString &Value) { m_ftpUrl = Value; }
    TTransferType TransferMode() const { return m_transferMode; }
    void SetTransferMode(TTransferType Value) { m_transferMode = Value; }
    QString Filter() const { return m_filter; }
    void SetFilter(const QString &Value) { m_filter = Value; }
    QString InitialDirectory() const { return m_initialDirectory; }
    void SetInitialDirectory(const QString &Value) { m_initialDirectory = Value; }
    FTPServerType ServerType() const { return m_serverType; }
    void SetServerType(FTPServerType Value) { m_serverType = Value; }
    int TimeOutConnect() const { return m_timeOutConnect; }
    void SetTimeOutConnect(int Value) { m_timeOutConnect = Value; }
    bool Passive() const { return m_passive; }
    void SetPassive(bool Value) { m_passive = Value; }
    bool WinsockStarted() const { return TStarSocket::WinsockStarted(); }
    void SetWinsockStarted(bool Value);
    QString Version() const { return QStringLiteral("PelidorFtp 1.2.0"); }
    bool Success() const { return m_success; }

    // Asks the server for the current folder and waits for the answer.
    QString PWD();

    void Connect();
    void ChangeDir(const QString &Path);
    void MakeDir(const QString &Name);
    void RemoveDir(const QString &Name);
    void DeleteFile(const QString &Name);
    void Rename(const QString &OldName, const QString &NewName);
    void SendCommand(const QString &Text);
    // Text followed by a remote name, which goes out as the server's bytes.
    void SendCommand(const QString &Text, const QString &Name);
    void Noop();
    void List();
    void Get();
    void Put();
    void Abort();
    void Disconnect();

    // State read by the facade.
    bool FtpConnected() const { return m_ftpConnected; }
    bool Busy() const { return m_busy; }
    // ABOR was sent and its replies are still due.
    bool AbortPending() const { return m_replyState == stateAbortReplies; }
    FtpError LastFtpError() const { return m_lastFtpError; }
    const QStringList &Listing() const { return m_listing; }
    const QStringList &FileNames() const { return m_fileNames; }
    const QStringList &FolderNames() const { return m_folderNames; }
    // The entries of the last listing with the bytes the server sent.
    const QList<TFtpName> &FileEntries() const { return m_fileEntries; }
    const QList<TFtpName> &FolderEntries() const { return m_folderEntries; }
    // The server listed UTF8 in its features at login.
    bool Utf8() const { return m_utf8; }
    // The bytes a remote name or path goes out as: each part that a listing
    // or PWD reply of this connection gave in 8-bit text as the bytes it
    // came in, everything else as UTF-8.
    QByteArray ServerBytes(const QString &Name) const;
    bool IsListingTransfer() const { return m_listingTransfer; }
    qint64 BytesTransferred() const { return m_bytesTransferred; }
    qint64 TransferTime() const { return m_elapsed; }
    QString CurrentFolder() const { return m_currentFolder; }

    TFtpInfoEvent OnFtpInfo;
    TFtpErrorEvent OnFtpError;
    TFtpInfoNeededEvent OnFtpNeedInfo;
    TFtpNotifyEvent OnFtpReady;
    TFtpNotifyEvent OnFtpQuit;
    TFtpNotifyEvent OnLoggedIn;
    TFtpNotifyEvent OnDirectoryChanged;
    TFtpNotifyEvent OnDirectoryCreated;
    TFtpNotifyEvent OnDirectoryDeleted;
    TFtpNotifyEvent OnFileDeleted;
    TFtpNotifyEvent OnFileReceived;
    TFtpNotifyEvent OnFileStored;
    TFtpNotifyEvent OnListingDone;
    TFtpNotifyEvent OnFileRenamed;
    TFtpNotifyEvent OnCommandIssued;
    // Told when the replies of an ABOR have come (or stopped being awaited).
    TFtpNotifyEvent OnAbortSettled;

protected:
    void HostResolved() override;

private:
    enum Operation {
        opNone = 0,
        opLogin = 1,
        opChangeDir = 2,
        opMakeDir = 3,
        opRemoveDir = 4,
        opDeleteFile = 5,
        opGet = 7,
        opPut = 8,
        opList = 9,
        opRename = 10,
        opCommandLine = 14,
    };
    static constexpr int stateIdle = 100;
    static constexpr int stateFeat = 4;
    static constexpr int stateOptsUtf8 = 9;
    static constexpr int stateAbortReplies = 70;
    static constexpr int msgQuit = WM_USER + 2;
    static constexpr int msgReady = WM_USER + 4;
    static constexpr qint64 blockSize = 8096;

    void Info(FtpInfo Code, const QString &AddInfo);
    void ReportError(FtpError Code, const QString &AddInfo = QStringLiteral("Error"));
    void FatalError(FtpError Code);
    void KillConnection();
    bool CheckSocketError(quint16 Error);
    bool CheckSocketError() { return CheckSocketError(LastError()); }
    void Command(const QString &Text, int State);
    void NameCommand(const QString &Text, const QString &Name, int State);
    void SendLine(const QString &Line);
    void SendLine(const QString &Line, const QByteArray &Bytes);
    bool NameSafe(const QString &Name) const;
    void RememberRawName(const QString &Text, const QByteArray &Raw);
    void RememberFolder(const QString &Folder);
    // Reply states 0 to 6 and the UTF-8 option: the login is still running.
    bool LoggingIn() const { return m_replyState <= 6 || m_replyState == stateOptsUtf8; }
    void SendBytes(const QByteArray &Bytes, bool Urgent);
    bool StartCommand(Operation Op, bool SetSuccess = true);
    bool EngineBusy() const;
    void RefuseUnsafe();
    void EndCommand();
    void PostReady() { PostUserMessage(msgReady); }
    void PostQuit();
    void UserMessage(int Message);
    void ReadyMessage();
    void QuitMessage();
    void SetBusy(bool Busy);
    void StopConnectTimer();
    void TimeOutTimer();
    void AbortSettled();

    void ControlConnected();
    void ControlRead();
    void ControlClosed();
    void DispatchLine(const QByteArray &Raw);
    void HandleReply(const QString &Line);
    void PWDReply(const QString &Line);
    QString AskFor(TFtpInfoNeeded Need, const QString &Current);

    QString BuildPortArgument();
    void CloseDataSockets();
    bool DataPeerTrusted();
    void DataAccept();
    void ReceiveListingData();
    void ListingLine(const QByteArray &Line);
    void ListingClosed();
    void ReceiveFileData();
    void TransferClosed();
    void SendFileData();
    void StartUpload();
    void SendMoreFileData();
    void FinishUpload();
    void UpdateElapsed();

    bool OpenLocalFileForGet();
    bool OpenLocalFileForPut();
    void CloseLocalFile(bool Keep);

    QString m_userName;
    QString m_userPassword;
    QString m_userAccount;
    QString m_localFile;
    QString m_remoteFile;
    QString m_ftpUrl;
    TTransferType m_transferMode = BinaryTransfer;
    QString m_filter;
    QString m_initialDirectory;
    FTPServerType m_serverType = ftpstDefault;
    int m_timeOutConnect = 0;
    bool m_passive = false;
    bool m_success = true;

    int m_replyState = stateIdle;
    Operation m_operation = opNone;
    bool m_busy = false;
    bool m_ftpConnected = false;
    bool m_dead = false;
    bool m_aborting = false;
    bool m_transferActive = false;
    bool m_listingTransfer = false;
    bool m_listingClosed = false;
    bool m_dataDone = false;
    bool m_replyDone = false;
    bool m_multiLine = false;
    QString m_multiLineCode;
    QByteArray m_controlRemainder;
    QByteArray m_listingRemainder;
    QString m_currentFolder;
    QString m_renameTarget;
    qint64 m_bytesTransferred = 0;
    qint64 m_elapsed = 0;
    QElapsedTimer m_startTick;
    FtpError m_lastFtpError = errNone;
    bool m_pwdHandler = false;
    // A reader of the control or the data connection is running; a second
    // one, told while the first one's handlers pump messages, stays out.
    bool m_reading = false;
    bool m_dataReading = false;
    bool m_utf8 = false;
    // The reply line being handled came as 8-bit text.
    bool m_replyEightBit = false;
    // The lines of the running multi-line reply before its last one.
    QStringList m_replyLines;
    // Names this connection's server sent in 8-bit text, by their text.
    QHash<QString, QByteArray> m_rawNames;
    bool m_quitPending = false;
    int m_abortReplies = 0;
    QStringList m_listing;
    QStringList m_fileNames;
    QStringList m_folderNames;
    QList<TFtpName> m_fileEntries;
    QList<TFtpName> m_folderEntries;
    char m_buffer[8100];
    QTimer *m_connectTimer = nullptr;
    QTimer *m_abortTimer = nullptr;
    QEventLoop *m_pwdLoop = nullptr;
    TStarSocket *m_listenSocket = nullptr;
    TStarSocket *m_dataSocket = nullptr;
    TFtpListParser m_parser;

    // The local file of the running get (written aside until the transfer
    // has succeeded) or put, and the upload's block in flight.
    std::unique_ptr<TDownloadFile> m_getFile;
    std::unique_ptr<QFile> m_putFile;
    bool m_storAnswered = false;
    bool m_uploading = false;
    QByteArray m_block;
    qint64 m_blockSent = 0;
};
