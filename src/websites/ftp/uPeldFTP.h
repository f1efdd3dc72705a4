/*
 * Declares the blocking FTP front end over TStarFtp. Property accessors pass straight through to
 * the engine. Operation methods return true only when their command completed with no recorded
 * failure. Signals relay the engine's info, error and need-info callbacks. The private members
 * hold one done flag per kind of operation plus the state of the innermost wait.
 */
#pragma once
// The FTP component the rest of the program uses: each call starts one
// command of the engine and returns only when it has completed or failed,
// running the event loop meanwhile so that the interface stays alive and a
// Cancel button can call Abort.

#include "Ftp.h"

#include <QObject>
#include <QStringList>

class QEventLoop;

using tFtpError = FtpError;
using tFtpInfo = FtpInfo;

// Converted to and from the engine's server types by numeric value, so this order must match
// theirs.
enum tFTPServerType {
    stDefault,
    stAutoDetect,
    stUNIX,
    stNT,
    stULTRIX,
    stU5000,
    stSINTD,
    stVmsMultinet,
    stVmsUcx,
    stMVS,
    stMacd,
    stClix,
    stQVT,
    stNCSA,
    stChameleon,
    stVM,
    stVMVPS,
};

// Maps onto the engine's AsciiTransfer and BinaryTransfer modes.
enum TransferType { ttBinaryTransfer, ttAsciiTransfer };

class TPelidorFTP : public QObject
{
    Q_OBJECT
public:
    explicit TPelidorFTP(QObject *parent = nullptr);
    ~TPelidorFTP() override;

    // Set by the last failed call, set to errCanceled by Abort, and errNone when a call starts or
    // when an error came during a quiet existence check.
    tFtpError LastError() const { return m_lastError; }
    QString LastErrorString() const;
    // The engine's WinSock code captured at the last engine error, kept even in quiet mode.
    quint16 LastWSAError() const { return m_lastWSAError; }
    QString LastWSAErrorString() const { return m_lastWSAErrorString; }
    bool WinsockStarted() const { return m_engine->WinsockStarted(); }
    void SetWinsockStarted(bool Value) { m_engine->SetWinsockStarted(Value); }
    QString PWD() { return m_engine->PWD(); }
    QString CurrentDirectory() { return m_engine->PWD(); }
    QString Server() const { return m_engine->FtpServer(); }
    void SetServer(const QString &Value) { m_engine->SetFtpServer(Value); }
    QString UserName() const { return m_engine->UserName(); }
    void SetUserName(const QString &Value) { m_engine->SetUserName(Value); }
    QString UserPassword() const { return m_engine->UserPassword(); }
    void SetUserPassword(const QString &Value) { m_engine->SetUserPassword(Value); }
    int Port() const { return m_engine->FtpPort(); }
    // The value is cut to 16 bits, so a number above 65535 wraps.
    void SetPort(int Value) { m_engine->SetFtpPort(quint16(Value)); }
    // Milliseconds allowed from connect to the end of login; 0 = no limit.
    int TimeOut() const { return m_engine->TimeOutConnect(); }
    void SetTimeOut(int Value) { m_engine->SetTimeOutConnect(Value); }
    // Can differ from the engine's own detection; see GetServerType.
    tFTPServerType ServerType() const { return GetServerType(); }
    QString LocalFile() const { return m_engine->LocalFile(); }
    void SetLocalFile(const QString &Value) { m_engine->SetLocalFile(Value); }
    QString RemoteFile() const { return m_engine->RemoteFile(); }
    void SetRemoteFile(const QString &Value) { m_engine->SetRemoteFile(Value); }
    TransferType TransferMode() const;
    void SetTransferMode(TransferType Value);
    QString Filter() const { return m_engine->Filter(); }
    void SetFilter(const QString &Value) { m_engine->SetFilter(Value); }

    bool Connect();
    bool ChangeDir(const QString &Path);
    bool MakeDir(const QString &Name);
    bool RemoveDir(const QString &Name);
    bool DeleteFile(const QString &Name);
    bool Rename(const QString &OldName, const QString &NewName);
    bool Get(const QString &LocalFile, const QString &RemoteFile);
    bool Put(const QString &LocalFile, const QString &RemoteFile);
    bool PutCurrent();
    bool RefreshListing();
    bool SendCommand(const QString &Text);
    bool ChangeMode(const QString &Name, const QString &Mode);
    bool DirectoryExists(const QString &Name);
    bool FileExists(const QString &Name);

    void Disconnect();
    void Abort();
    void KeepAlive();
    void ResetError();
    QStringList GetListing() const { return m_engine->Listing(); }
    QStringList GetFileNames() const { return m_engine->FileNames(); }
    QStringList GetFolderNames() const { return m_engine->FolderNames(); }
    // The names of the last listing that may become local files and
    // folders; Dropped holds the entries that may not (see UsableAsLocalName).
    // Whatever builds a local path from a listing takes its names from here.
    TFtpLocalNames GetLocalNames() const
    {
        return LocalNames(m_engine->FileNames(), m_engine->FolderNames());
    }
    const QList<TFtpName> &GetFileEntries() const { return m_engine->FileEntries(); }
    const QList<TFtpName> &GetFolderEntries() const { return m_engine->FolderEntries(); }
    bool ParseListingLine(tFTPServerType ServerType, const QString &Line, TFtpListEntry &Entry);
    bool IsListingTransfer() const { return m_engine->IsListingTransfer(); }
    qint64 BytesTransferred() const { return m_engine->BytesTransferred(); }
    qint64 TransferTime() const { return m_engine->TransferTime(); }
    bool Connected() const { return m_engine->FtpConnected(); }
    tFTPServerType GetServerType() const;

signals:
    void OnFtpInfo(tFtpInfo Info, const QString &AddInfo);
    void OnFtpError(tFtpError Error, const QString &AddInfo);
    // Emitted for every engine error, including those that quiet mode keeps from OnFtpError.
    void OnFtpDebugError(tFtpError Error, const QString &AddInfo);
    // Asks for a missing server, user name, password or account.
    void OnNeedInfo(TFtpInfoNeeded Need, QString &Value);

protected:
    bool event(QEvent *e) override;

private:
    template <typename Start>
    bool Run(bool &Done, Start start);
    bool Wait(bool &Done);
    bool WaitOver() const;
    void Wake();
    void WaitForAbortReplies();
    void Completion(bool &Done);
    void EngineInfo(FtpInfo Info, const QString &AddInfo);
    void EngineError(FtpError Error, const QString &AddInfo);

    TStarFtp *m_engine = nullptr;
    tFtpError m_lastError = errNone;
    QString m_infoText;
    quint16 m_lastWSAError = 0;
    QString m_lastWSAErrorString;
    // Set by any failure callback, by Disconnect or by Abort; cleared only by ResetError at the
    // start of a call.
    bool m_failed = false;
    // True only while a DirectoryExists or FileExists listing runs.
    bool m_quiet = false;
    // Done flags, one per kind of operation; two calls of one kind share a flag, and Run clears it
    // before starting.
    bool m_dirChanged = false;
    bool m_dirCreated = false;
    bool m_dirRemoved = false;
    // Also cleared when the connection quits or Disconnect is called.
    bool m_loggedIn = false;
    bool m_listingDone = false;
    bool m_fileStored = false;
    bool m_fileReceived = false;
    bool m_renameDone = false;
    bool m_fileDeleted = false;
    bool m_commandDone = false;
    // The loop of the innermost running Wait; null when no call is waiting.
    QEventLoop *m_loop = nullptr;
    // Points at the done flag of the innermost wait, so Completion can tell its own command's end
    // from another one's.
    bool *m_waitDone = nullptr;
    // True while a WakeEvent for m_loop is queued.
    bool m_quitPosted = false;
    // True when the innermost call started the running command rather than being refused as busy.
    bool m_ownCommand = false;
    TFtpListParser m_parser;
};
