/*
 * An FTP client engine with a control connection, a listen socket and a data socket for PORT
 * (active) transfers. Each public command passes StartCommand (refused when not connected or
 * busy), sends its line and sets m_replyState. ControlRead cuts the replies into lines,
 * DispatchLine gathers multi-line replies, and HandleReply moves the login (greeting, USER, PASS,
 * ACCT, FEAT, OPTS, SYST, CWD) or a command chain (PWD, TYPE, PORT, LIST; or TYPE, PORT,
 * RETR/STOR) on by reply code. A transfer ends only when both its final reply (m_replyDone) and
 * the end of its data connection (m_dataDone) have come, and whichever comes second posts
 * msgReady. ReadyMessage then closes the local file and calls the event for the finished
 * operation. Path names the server gave in 8-bit bytes are kept in m_rawNames, so they are sent
 * back as those same bytes.
 */
#include "Ftp.h"

#include "uTextEncoding.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimer>

#include <cstdio>

namespace {

// Server text: UTF-8 when it is valid UTF-8, else Windows-1252, which maps
// every byte to one character and back. eightBit tells which it was.
QString serverText(const QByteArray &bytes, bool *eightBit = nullptr)
{
    vantor::DecodedText decoded = vantor::decodeText(bytes);
    if (eightBit)
        *eightBit = decoded.encoding == vantor::TextEncoding::Windows1252;
    return std::move(decoded.text);
}

// The bytes of text that serverText read from Windows-1252.
QByteArray eightBitBytes(const QString &text)
{
    return vantor::encodeText(text, vantor::TextEncoding::Windows1252);
}

QByteArray upToNul(const char *data, qint64 length)
{
    // The block is cut at its first zero byte, so anything after a NUL is dropped; a block without
    // one is kept whole.
    const void *nul = memchr(data, 0, size_t(length));
    return QByteArray(data, nul ? static_cast<const char *>(nul) - data : length);
}

// Takes the next line (ended by LF, a CR before it dropped) off the front of
// data; false when no complete line is left.
bool takeLine(QByteArray &data, qsizetype &from, QByteArray &line)
{
    // from is the offset of the next unread byte. For "220 hi\r\n230" and from 0, the line is "220
    // hi" and from becomes 8. The next call finds no LF and returns false, so the caller keeps
    // "230" as the remainder.
    const qsizetype lf = data.indexOf('\n', from);
    if (lf < 0)
        return false;
    qsizetype end = lf;
    if (end > from && data.at(end - 1) == '\r')
        --end;
    line = data.mid(from, end - from);
    from = lf + 1;
    return true;
}

// Text that goes into a command line must not end the line early.
bool safeArgument(const QString &text)
{
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

bool safeBytes(const QByteArray &bytes)
{
    // The same rule as safeArgument, applied to the bytes exactly as they would be sent.
    return !bytes.contains('\r') && !bytes.contains('\n');
}

// A FEAT reply's feature lines (" UTF8") name UTF-8 path names.
bool listsUtf8(const QStringList &lines)
{
    for (const QString &line : lines) {
        // Only lines that begin with a blank are feature lines, so "211-Features" is skipped. The
        // first word must be UTF8 in any case.
        if (line.startsWith(QLatin1Char(' '))
            && line.trimmed().section(QLatin1Char(' '), 0, 0).compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QChar firstChar(const QString &line)
{
    // An empty line gives a null character, which matches no reply digit.
    return line.isEmpty() ? QChar() : line.at(0);
}

} // namespace

// The local file of a download. It is written beside the target and takes
// the target's place only once complete, so a failed or cancelled download
// never costs the old file.
class TDownloadFile
{
public:
    explicit TDownloadFile(const QString &target)
        : m_target(target)
    {
    }
    ~TDownloadFile() { Discard(); }

    bool Open()
    {
        // A folder cannot be the target. Up to 100 part names (".name.vtpart0" to ".name.vtpart99"
        // beside the target) are tried, and NewOnly makes sure an existing part file is never
        // overwritten.
        const QFileInfo info(m_target);
        if (info.isDir())
            return false;
        for (int i = 0; i < 100; ++i) {
            m_file.setFileName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                               + QStringLiteral(".vtpart") + QString::number(i));
            if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                return true;
            // When the open fails and no file of that name exists, the failure is not a name
            // clash, so no further name is tried.
            if (!m_file.exists())
                return false; // the folder is not writable
        }
        return false;
    }

    qint64 Write(const char *data, qint64 length) { return m_file.write(data, length); }

    bool Commit()
    {
        // Any failure before or during the rename removes the part file and leaves the target as
        // it was. An existing target's permissions are first copied onto the part file, so the
        // replacement keeps them.
        if (!m_file.isOpen())
            return false;
        bool ok = m_file.flush();
        m_file.close();
        if (ok && QFile::exists(m_target))
            m_file.setPermissions(QFile::permissions(m_target));
        ok = ok && std::rename(QFile::encodeName(m_file.fileName()).constData(),
                               QFile::encodeName(m_target).constData()) == 0;
        if (!ok)
            m_file.remove();
        return ok;
    }

    void Discard()
    {
        // Discard acts only on a file still open. Commit has already closed the file, so the
        // destructor leaves a committed download alone.
        if (m_file.isOpen()) {
            m_file.close();
            m_file.remove();
        }
    }

private:
    QString m_target;
    QFile m_file;
};

FTPServerType ServerTypeFromSyst(const QString &Reply)
{
    // A reply starting with 5 is a refusal and keeps the default type. Otherwise the text after
    // the code is searched, and a later table word overrides an earlier one. VMS is tested before
    // VM because "VMS" contains "VM". For example, "215 UNIX Type: L8" gives ftpstUNIX and "215
    // VMS MULTINET" gives ftpstVmsMultinet.
    if (Reply.startsWith(QLatin1Char('5')))
        return ftpstDefault;
    const QString s = Reply.mid(4, 99).toUpper();
    FTPServerType type = ftpstDefault;
    const struct
    {
        const char *word;
        FTPServerType type;
    } tests[] = {
        {"UNIX", ftpstUNIX}, {"WINDOWS_NT", ftpstNT}, {"CLIX", ftpstClix},
        {"ULTRIX", ftpstULTRIX}, {"MVS", ftpstMVS}, {"QVT", ftpstQVT},
        {"NCSA", ftpstNCSA}, {"CHAMELEON", ftpstChameleon},
    };
    for (const auto &t : tests) {
        if (s.contains(QLatin1String(t.word)))
            type = t.type;
    }
    if (s.contains(QLatin1String("VMS")))
        type = s.contains(QLatin1String("MULTINET")) ? ftpstVmsMultinet : ftpstVmsUcx;
    else if (s.contains(QLatin1String("VM")))
        type = s.contains(QLatin1String("VPS")) ? ftpstVMVPS : ftpstVM;
    return type;
}

QString FolderFromPwdReply(const QString &Reply)
{
    // The folder is the text between the first two double quotes: "257 \"/www/site\" is current"
    // gives /www/site. No quote gives an empty result, and no closing quote runs the folder to the
    // end of the line.
    const qsizetype open = Reply.indexOf(QLatin1Char('"'));
    if (open < 0)
        return QString();
    QString folder = Reply.mid(open + 1);
    const qsizetype close = folder.indexOf(QLatin1Char('"'));
    if (close >= 0)
        folder.truncate(close);
    return folder;
}

FtpError FtpErrorFromWinsock(quint16 Error)
{
    // Each listed socket error code maps to an FtpError, several codes sharing one; any other code
    // becomes errUnknown.
    switch (Error) {
    case 10013: return errInvalidAddress;
    case 10024: return errOutofSockets;
    case 10049: return errAddressNotAvailable;
    case 10050: return errNetworkDown;
    case 10051: return errNetworkUnreachable;
    case 10052:
    case 10055: return errGeneralWinsockError;
    case 10053: return errConnAborted;
    case 10054: return errConnReset;
    case 10060: return errConnectTimeOut;
    case 10061: return errConnectionRefused;
    case 10065: return errHostUnreachable;
    case 10093: return errWInsockNotInitialized;
    case 11001:
    case 11002:
    case 11003:
    case 11004: return errAddressResolutionError;
    case 10004:
    case 10014:
    case 10022:
    case 10036:
    case 10038:
    case 10040:
    case 10045:
    case 10047:
    case 10048:
    case 10056:
    case 10057:
    case 10058: return errInternalError;
    default: return errUnknown;
    }
}

TStarFtp::TStarFtp(QObject *parent)
    : TStarSocket(parent)
{
    SetFtpPort(21);
    // Messages posted with PostUserMessage come back through OnUserMessage, so ready and quit
    // notices are handled later from the event loop, not inside the code that posted them.
    OnUserMessage = [this](TStarSocket *, int message) { UserMessage(message); };
    m_listenSocket = new TStarSocket(this);
    m_dataSocket = new TStarSocket(this);
    m_listenSocket->StartWinsock();
    m_dataSocket->StartWinsock();
    m_connectTimer = new QTimer(this);
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, [this] { TimeOutTimer(); });
    // A server that never answers an ABOR must not keep the engine waiting.
    m_abortTimer = new QTimer(this);
    m_abortTimer->setSingleShot(true);
    m_abortTimer->setInterval(15000);
    connect(m_abortTimer, &QTimer::timeout, this, [this] { AbortSettled(); });
}

TStarFtp::~TStarFtp()
{
    // The local file is closed without being kept, so a download still in flight is dropped and
    // the old target survives.
    CloseLocalFile(false);
    m_dataSocket->CloseSocket();
    m_listenSocket->CloseSocket();
    CloseSocket();
}

void TStarFtp::SetWinsockStarted(bool Value)
{
    if (Value)
        StartWinsock();
    else
        StopWinsock();
}

// ---------------------------------------------------------------- reporting

void TStarFtp::Info(FtpInfo Code, const QString &AddInfo)
{
    if (OnFtpInfo)
        OnFtpInfo(this, Code, AddInfo);
}

void TStarFtp::ReportError(FtpError Code, const QString &AddInfo)
{
    // Marks the running command as failed and stops the connect time-out, so an error during login
    // also ends that timer; the connection itself stays open.
    m_success = false;
    m_lastFtpError = Code;
    StopConnectTimer();
    if (OnFtpError)
        OnFtpError(this, Code, AddInfo);
}

void TStarFtp::FatalError(FtpError Code)
{
    // Once the connection is dead nothing more is reported. A pending abort is settled before the
    // state is reset, so whoever waits for OnAbortSettled still hears of it.
    if (m_dead)
        return;
    CloseDataSockets();
    CloseSocket();
    m_ftpConnected = false;
    m_success = false;
    m_lastFtpError = Code;
    if (m_replyState == stateAbortReplies)
        AbortSettled();
    m_replyState = stateIdle;
    if (OnFtpError)
        OnFtpError(this, Code, QStringLiteral("Error"));
    StopConnectTimer();
    PostQuit();
    SetBusy(false);
}

void TStarFtp::KillConnection()
{
    // m_dead stops SendLine, SendBytes and ControlRead, and makes CheckSocketError report
    // errAbortion; only Connect clears it.
    m_dead = true;
    CloseDataSockets();
    CloseSocket();
    m_ftpConnected = false;
    PostQuit();
}

bool TStarFtp::CheckSocketError(quint16 Error)
{
    // Returns true whenever the caller must stop: either the connection is already dead, or a
    // nonzero error is reported as fatal and the connection is then killed.
    if (m_dead) {
        m_lastFtpError = errAbortion;
        return true;
    }
    if (Error == 0)
        return false;
    FatalError(FtpErrorFromWinsock(Error));
    KillConnection();
    return true;
}

void TStarFtp::PostQuit()
{
    // However many paths ask for a quit (FatalError, KillConnection, ControlClosed), only one
    // msgQuit is queued until QuitMessage clears the flag.
    if (m_quitPending)
        return;
    m_quitPending = true;
    PostUserMessage(msgQuit);
}

void TStarFtp::StopConnectTimer()
{
    m_connectTimer->stop();
}

void TStarFtp::SetBusy(bool Busy)
{
    m_busy = Busy;
    // Clearing busy also ends the nested event loop of PWD(), which is what lets it return.
    if (!Busy && m_pwdLoop)
        m_pwdLoop->quit();
}

// ---------------------------------------------------------------- messages

void TStarFtp::UserMessage(int Message)
{
    if (Message == msgReady)
        ReadyMessage();
    else if (Message == msgQuit)
        QuitMessage();
}

void TStarFtp::ReadyMessage()
{
    // Busy is cleared and OnFtpReady runs first; an abort's leftovers are cleaned up next; the
    // operation's own event comes last.
    SetBusy(false);
    if (OnFtpReady)
        OnFtpReady(this);
    if (m_aborting) {
        CloseDataSockets();
        m_aborting = false;
        m_transferActive = false;
        m_uploading = false;
        CloseLocalFile(false);
    }
    // A download replaces the local file only when it has fully succeeded.
    if (m_getFile)
        CloseLocalFile(m_success && m_dataDone && m_replyDone);
    if (m_putFile)
        CloseLocalFile(false);
    // The operation is read and reset before its event runs, so a command started inside the event
    // keeps its own operation.
    const Operation op = m_operation;
    m_operation = opNone;
    TFtpNotifyEvent event;
    switch (op) {
    case opLogin:
        StopConnectTimer();
        event = OnLoggedIn;
        break;
    case opChangeDir: event = OnDirectoryChanged; break;
    case opMakeDir: event = OnDirectoryCreated; break;
    case opRemoveDir: event = OnDirectoryDeleted; break;
    case opDeleteFile: event = OnFileDeleted; break;
    case opGet: event = OnFileReceived; break;
    case opPut: event = OnFileStored; break;
    case opList: event = OnListingDone; break;
    case opRename: event = OnFileRenamed; break;
    case opCommandLine: event = OnCommandIssued; break;
    case opNone: break;
    }
    if (event)
        event(this);
}

void TStarFtp::QuitMessage()
{
    m_quitPending = false;
    SetBusy(false);
    m_uploading = false;
    CloseLocalFile(false);
    if (OnFtpQuit)
        OnFtpQuit(this);
}

// ---------------------------------------------------------------- commands

bool TStarFtp::EngineBusy() const
{
    // Logging in, a running command, and ABOR replies still due all keep
    // the control connection from taking a new command.
    return m_busy || LoggingIn() || m_replyState == stateAbortReplies;
}

bool TStarFtp::StartCommand(Operation Op, bool SetSuccess)
{
    // List passes false, so its success flag is not set here; DataAccept sets it once the data
    // connection is accepted.
    if (!m_ftpConnected) {
        Info(infoNotConnected, QString());
        return false;
    }
    if (EngineBusy()) {
        Info(infoBusy, QString());
        return false;
    }
    if (SetSuccess)
        m_success = true;
    m_operation = Op;
    m_lastFtpError = errNone;
    SetBusy(true);
    return true;
}

void TStarFtp::RefuseUnsafe()
{
    // The command has already set busy, so it must still be ended with a ready notice, and fails.
    Info(infoRefused, QString());
    EndCommand();
}

void TStarFtp::EndCommand()
{
    m_success = false;
    m_replyState = stateIdle;
    PostReady();
}

void TStarFtp::Command(const QString &Text, int State)
{
    // The state is set before the line goes out, so a reply read while sending is matched to this
    // command.
    m_replyState = State;
    SendLine(Text);
}

void TStarFtp::NameCommand(const QString &Text, const QString &Name, int State)
{
    m_replyState = State;
    // The shown and logged text is the name as Unicode, while the bytes on the wire take each path
    // part from ServerBytes.
    SendLine(Text + Name, Text.toUtf8() + ServerBytes(Name));
}

void TStarFtp::SendLine(const QString &Line)
{
    SendLine(Line, Line.toUtf8());
}

void TStarFtp::SendLine(const QString &Line, const QByteArray &Bytes)
{
    if (m_dead)
        return;
    // The password never reaches a log or status text.
    const bool secret = Line.startsWith(QLatin1String("PASS "));
    Info(infoSent, (secret ? QStringLiteral("PASS *") : Line) + QStringLiteral("\r\n"));
    // Every line ends with CR LF.
    SendBytes(Bytes + "\r\n", false);
}

QByteArray TStarFtp::ServerBytes(const QString &Name) const
{
    // Each path part the server named in 8-bit bytes goes back as exactly
    // those bytes; anything else goes as UTF-8, which a server that speaks
    // UTF-8 expects and any other lists back as the same text.
    if (m_rawNames.isEmpty())
        return Name.toUtf8();
    QByteArray bytes;
    const QStringList parts = Name.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            bytes += '/';
        const auto raw = m_rawNames.constFind(parts.at(i));
        bytes += raw != m_rawNames.constEnd() ? *raw : parts.at(i).toUtf8();
    }
    return bytes;
}

bool TStarFtp::NameSafe(const QString &Name) const
{
    // The check runs on the bytes to be sent, because a stored raw name could itself hold CR or LF
    // bytes.
    return safeBytes(ServerBytes(Name));
}

void TStarFtp::RememberRawName(const QString &Text, const QByteArray &Raw)
{
    // Only names whose bytes differ from their UTF-8 form are stored, so plain ASCII names never
    // enter the map.
    if (!Text.isEmpty() && Raw != Text.toUtf8())
        m_rawNames.insert(Text, Raw);
}

void TStarFtp::RememberFolder(const QString &Folder)
{
    // A PWD reply read as 8-bit text names its folders in those bytes.
    if (!m_replyEightBit)
        return;
    // Empty parts, such as the one before a leading "/", are skipped.
    for (const QString &part : Folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        RememberRawName(part, eightBitBytes(part));
}

void TStarFtp::SendBytes(const QByteArray &Bytes, bool Urgent)
{
    // Sends until every byte is out. A send that takes nothing waits up to 1000 ms for the socket
    // to become writable and then tries again. A socket error ends the connection through
    // CheckSocketError.
    qint64 sent = 0;
    while (sent < Bytes.size()) {
        const qint64 n = Urgent ? SendOutOfBand(Bytes.constData() + sent, Bytes.size() - sent)
                                : Send(Bytes.constData() + sent, Bytes.size() - sent);
        if (m_dead)
            return;
        if (LastError() != 0) {
            CheckSocketError();
            return;
        }
        if (n == 0)
            WaitWritable(1000);
        sent += n;
    }
}

void TStarFtp::Connect()
{
    // Only a running command blocks a connect. The time-out starts before anything else, so a slow
    // name lookup counts toward it.
    if (m_busy) {
        Info(infoBusy, QString());
        return;
    }
    m_dead = false;
    if (m_timeOutConnect != 0)
        m_connectTimer->start(m_timeOutConnect);
    m_currentFolder.clear();
    m_lastFtpError = errNone;
    m_success = true;
    if (!StartWinsock()) {
        ReportError(errWInsockNotInitialized);
        return;
    }
    // With no server set, OnFtpNeedInfo is asked for one; an empty answer fails the connect.
    if (FtpServer().isEmpty()) {
        const QString server = AskFor(needServer, QString());
        if (server.isEmpty()) {
            ReportError(errNoServer);
            return;
        }
        SetFtpServer(server);
    }
    SetFtpServer(FtpServer());
    if (FtpPort() == 0)
        SetFtpPort(21);

    // Per-session state is reset: the reply reader, UTF-8 mode and remembered raw names. State 0
    // waits for the greeting.
    m_pwdHandler = false;
    m_multiLine = false;
    m_replyLines.clear();
    m_controlRemainder.clear();
    m_utf8 = false;
    m_rawNames.clear();
    m_replyState = 0;
    OnConnect = [this](TStarSocket *) { ControlConnected(); };
    OnRead = [this](TStarSocket *) { ControlRead(); };
    OnClose = [this](TStarSocket *) { ControlClosed(); };

    CreateSocket();
    if (CheckSocketError())
        return;
    // A given address is connected to at once; otherwise the host name is looked up and
    // HostResolved goes on from there.
    if (!AddressText().isEmpty()) {
        SetAddressText(AddressText());
        SetPort(FtpPort());
        ConnectSocket();
        CheckSocketError();
    } else {
        Info(infoResolving, HostNameText());
        LookupHost(HostNameText());
        CheckSocketError();
    }
}

void TStarFtp::HostResolved()
{
    if (CheckSocketError())
        return;
    // The resolved address is stored as the address text, so later uses and the infoResolved
    // notice show it.
    UseResolvedAddress();
    SetPort(FtpPort());
    SetAddressTextField(GetAddressText());
    Info(infoResolved, AddressText());
    ConnectSocket();
    CheckSocketError();
}

void TStarFtp::ChangeDir(const QString &Path)
{
    if (!StartCommand(opChangeDir))
        return;
    if (!NameSafe(Path))
        return RefuseUnsafe();
    // CWD, MKD, RMD, DELE and command lines all share reply state 50.
    NameCommand(QStringLiteral("CWD "), Path, 50);
}

void TStarFtp::MakeDir(const QString &Name)
{
    if (!StartCommand(opMakeDir))
        return;
    if (!NameSafe(Name))
        return RefuseUnsafe();
    NameCommand(QStringLiteral("MKD "), Name, 50);
}

void TStarFtp::RemoveDir(const QString &Name)
{
    if (!StartCommand(opRemoveDir))
        return;
    if (!NameSafe(Name))
        return RefuseUnsafe();
    NameCommand(QStringLiteral("RMD "), Name, 50);
}

void TStarFtp::DeleteFile(const QString &Name)
{
    if (!StartCommand(opDeleteFile))
        return;
    if (!NameSafe(Name))
        return RefuseUnsafe();
    NameCommand(QStringLiteral("DELE "), Name, 50);
}

void TStarFtp::Rename(const QString &OldName, const QString &NewName)
{
    if (!StartCommand(opRename))
        return;
    if (!NameSafe(OldName) || !NameSafe(NewName))
        return RefuseUnsafe();
    // The new name is held until the RNFR reply (state 40) asks for RNTO (state 41).
    m_renameTarget = NewName;
    NameCommand(QStringLiteral("RNFR "), OldName, 40);
}

void TStarFtp::SendCommand(const QString &Text)
{
    SendCommand(Text, QString());
}

void TStarFtp::SendCommand(const QString &Text, const QString &Name)
{
    if (!StartCommand(opCommandLine))
        return;
    // The command text is checked as text, and the name as the bytes ServerBytes will send.
    if (!safeArgument(Text) || !NameSafe(Name))
        return RefuseUnsafe();
    NameCommand(Text, Name, 50);
}

void TStarFtp::Noop()
{
    // While another command runs, a NOOP is dropped quietly instead of raising infoBusy.
    if (EngineBusy() && m_ftpConnected)
        return;
    if (!StartCommand(opCommandLine))
        return;
    Command(QStringLiteral("NOOP"), 50);
}

void TStarFtp::List()
{
    if (!StartCommand(opList, false))
        return;
    if (!NameSafe(m_filter))
        return RefuseUnsafe();
    // A listing starts with PWD (state 7), so m_currentFolder is fresh, and then runs TYPE A (8),
    // PORT (10) and LIST (12). The filter is checked here because it is sent only at state 10.
    Command(QStringLiteral("PWD"), 7);
}

void TStarFtp::Get()
{
    if (!StartCommand(opGet))
        return;
    // An empty remote name is reported as not found and ends the command with a ready notice.
    if (m_remoteFile.isEmpty()) {
        ReportError(errFileNotFound, m_remoteFile);
        m_replyState = stateIdle;
        PostReady();
        return;
    }
    if (!NameSafe(m_remoteFile))
        return RefuseUnsafe();
    // The local part file is opened before anything is sent, so a local failure never starts a
    // transfer. The chain then runs TYPE (20), PORT (21) and RETR (22).
    if (!OpenLocalFileForGet()) {
        ReportError(errFileOpen, m_localFile);
        m_replyState = stateIdle;
        PostReady();
        return;
    }
    Command(m_transferMode == AsciiTransfer ? QStringLiteral("TYPE A") : QStringLiteral("TYPE I"), 20);
}

void TStarFtp::Put()
{
    // When not connected, a ready notice is still posted after StartCommand's refusal; a busy
    // refusal posts none.
    if (!StartCommand(opPut)) {
        if (!m_ftpConnected)
            PostReady();
        return;
    }
    if (!NameSafe(m_remoteFile))
        return RefuseUnsafe();
    if (!OpenLocalFileForPut()) {
        ReportError(errFileOpen, m_localFile);
        m_replyState = stateIdle;
        PostReady();
        return;
    }
    // The upload chain runs TYPE (30), PORT (31) and STOR (32).
    Command(m_transferMode == AsciiTransfer ? QStringLiteral("TYPE A") : QStringLiteral("TYPE I"), 30);
}

void TStarFtp::Abort()
{
    // State 6 is the CWD to the initial folder, which runs after busy was set at login.
    if (m_busy || m_replyState == 6) {
        if (m_aborting)
            return;
        m_aborting = true;
        // The server answers the running command (or its transfer, "426")
        // and then the ABOR itself; a transfer already answered leaves one.
        const bool transferOp = m_operation == opGet || m_operation == opPut || m_operation == opList;
        const bool transferState = m_replyState == 12 || m_replyState == 22 || m_replyState == 32
                                   || m_replyState == stateIdle;
        // Example: a RETR whose 226 already came (reply done, state idle) leaves only the ABOR's
        // own reply, so 1. A transfer still running gets a 426 and then the ABOR reply, so 2.
        m_abortReplies = transferOp && transferState && m_replyDone ? 1 : 2;
        // Telnet IP, then Synch (DM as urgent data), then the command.
        SendBytes(QByteArray("\xFF\xF4", 2), false);
        // Each step goes out only if the one before it did not fail or kill the connection.
        if (!m_dead && LastError() == 0)
            SendBytes(QByteArray("\xFF\xF2", 2), true);
        if (!m_dead && LastError() == 0)
            SendLine(QStringLiteral("ABOR"));
        if (m_dataSocket->Connected())
            m_dataSocket->CloseSocket();
        m_uploading = false;
        if (m_ftpConnected && !m_dead) {
            // This state keeps EngineBusy true until the expected replies arrive or the 15-second
            // timer settles the abort.
            m_replyState = stateAbortReplies;
            m_abortTimer->start();
        }
    } else if (m_replyState <= 5 || m_replyState == stateOptsUtf8) {
        // During login (states up to 5, or the OPTS UTF8 reply) there is nothing to abort on the
        // server, so the control connection is dropped.
        CloseSocket();
        SetLastError(0);
        m_ftpConnected = false;
        m_replyState = stateIdle;
    }
    // Unless an abort was already running, every call reports errCanceled and posts a ready
    // notice.
    ReportError(errCanceled);
    PostReady();
}

void TStarFtp::AbortSettled()
{
    // Runs once per abort, from the last expected reply, the timer, or a connection that ended.
    m_abortTimer->stop();
    if (m_replyState == stateAbortReplies)
        m_replyState = stateIdle;
    if (OnAbortSettled)
        OnAbortSettled(this);
}

void TStarFtp::Disconnect()
{
    // No QUIT is sent; the sockets are closed directly and any pending abort is settled.
    CloseDataSockets();
    m_uploading = false;
    CloseLocalFile(false);
    CloseSocket();
    m_ftpConnected = false;
    if (m_replyState == stateAbortReplies)
        AbortSettled();
    m_replyState = stateIdle;
    StopConnectTimer();
    SetBusy(false);
}

QString TStarFtp::PWD()
{
    // Sends PWD and waits for its reply in a nested event loop until busy is cleared. The reply
    // goes to PWDReply because m_pwdHandler is set.
    if (!m_ftpConnected) {
        Info(infoNotConnected, QString());
        return QString();
    }
    if (EngineBusy()) {
        Info(infoBusy, QString());
        return QString();
    }
    m_lastFtpError = errNone;
    SetBusy(true);
    m_pwdHandler = true;
    SendLine(QStringLiteral("PWD"));
    QEventLoop loop;
    // The loop in place before this call is saved and put back, so a PWD called from a handler
    // running inside another PWD's loop leaves the outer one working.
    QEventLoop *outer = m_pwdLoop;
    m_pwdLoop = &loop;
    while (m_busy)
        loop.exec();
    m_pwdLoop = outer;
    m_pwdHandler = false;
    // A failed reply ends the connection through FatalError, and the folder known from before is
    // returned.
    return m_currentFolder;
}

QString TStarFtp::AskFor(TFtpInfoNeeded Need, const QString &Current)
{
    // A value already set is used as it is; only an empty one is asked for through OnFtpNeedInfo,
    // which may fill it.
    QString value = Current;
    if (value.isEmpty() && OnFtpNeedInfo)
        OnFtpNeedInfo(this, Need, value);
    return value;
}

// ---------------------------------------------------------------- control connection

void TStarFtp::ControlConnected()
{
    // A refused or failed connect ends here, with or without a time-out.
    if (CheckSocketError())
        return;
    // The state is ready before anyone is told: a handler that pumps
    // messages may let the greeting be read during the notice.
    m_replyState = 0;
    // Set before infoConnected goes out, so a handler that checks the connection already sees it
    // as up.
    m_ftpConnected = true;
    m_controlRemainder.clear();
    Info(infoConnected, AddressText());
}

void TStarFtp::ControlClosed()
{
    // Drain what the server said before it went.
    if (!m_dead)
        ControlRead();
    // A command cut off by the close fails, and its data connection goes with it.
    if (m_busy || m_operation != opNone) {
        // The running command cannot end well any more.
        m_success = false;
        CloseDataSockets();
        m_uploading = false;
    }
    Info(infoNotConnected, QStringLiteral("Disconnected"));
    // Ready is queued before quit, so a waiting command ends before OnFtpQuit runs.
    PostReady();
    PostQuit();
    m_ftpConnected = false;
    if (m_replyState == stateAbortReplies)
        AbortSettled();
    m_replyState = stateIdle;
    SetBusy(false);
}

void TStarFtp::ControlRead()
{
    // Handlers of the engine's events may pump messages, so a read notice
    // can come while an earlier one is still being read or its replies
    // handled. Only one reader runs: a nested one would take the later bytes
    // first and break lines apart. The running reader reads until nothing is
    // left, so what arrived meanwhile is read by it, in order.
    if (m_reading || m_dead)
        return;
    m_reading = true;
    // The guard clears the flag on every return, including the early ones.
    const auto done = qScopeGuard([this] { m_reading = false; });
    while (!m_dead && SocketOpen()) {
        const qint64 n = Receive(m_buffer, blockSize);
        if (CheckSocketError())
            return;
        if (n <= 0)
            break;
        const QByteArray chunk = upToNul(m_buffer, n);
        Info(infoReceived, serverText(chunk));
        // A block that starts with a NUL is cut to nothing, and reading stops.
        if (chunk.isEmpty())
            break;
        // A partial line from the last block is put in front of the new one. For example, "22"
        // followed by "0 ok\r\n" gives the line "220 ok".
        QByteArray data = m_controlRemainder + chunk;
        m_controlRemainder.clear();
        qsizetype from = 0;
        QByteArray line;
        while (takeLine(data, from, line)) {
            DispatchLine(line);
            // A reply handler may close or kill the connection, and the rest of the block is then
            // not dispatched.
            if (m_dead || !SocketOpen())
                return;
        }
        m_controlRemainder = data.mid(from);
    }
}

void TStarFtp::DispatchLine(const QByteArray &Raw)
{
    if (Raw.isEmpty())
        return;
    // Records whether this line was read as 8-bit text; RememberFolder uses it for PWD replies.
    const QString Line = serverText(Raw, &m_replyEightBit);
    // The lines before the last one of a multi-line reply are kept for the
    // replies that carry their content there (FEAT).
    if (m_multiLine && Line.left(4) != m_multiLineCode + QLatin1Char(' ')) {
        m_replyLines.append(Line);
        return;
    }
    if (Line.size() >= 4 && Line.at(3) == QLatin1Char('-')) {
        if (!m_multiLine)
            m_replyLines.clear();
        m_replyLines.append(Line);
        m_multiLine = true;
        m_multiLineCode = Line.left(3);
        return;
    }
    // A single-line reply clears lines left from an earlier reply, so FEAT never sees stale
    // features.
    if (!m_multiLine)
        m_replyLines.clear();
    m_multiLine = false;
    if (m_pwdHandler)
        PWDReply(Line);
    else
        HandleReply(Line);
}

void TStarFtp::PWDReply(const QString &Line)
{
    if (firstChar(Line) == QLatin1Char('2')) {
        m_currentFolder = FolderFromPwdReply(Line);
        RememberFolder(m_currentFolder);
        PostReady();
    } else {
        FatalError(errProtocolError);
    }
}

void TStarFtp::HandleReply(const QString &Line)
{
    const QChar c = firstChar(Line);
    const QString code = Line.left(3);
    const auto refuse = [this] {
        Info(infoRefused, QString());
        m_success = false;
    };

    switch (m_replyState) {
    case 0: // greeting
        // A user name holding CR or LF is not sent; the session is quit instead (state 60).
        if (c == QLatin1Char('2')) {
            const QString name = AskFor(needUserName, m_userName);
            if (!safeArgument(name)) {
                ReportError(errUserName);
                Command(QStringLiteral("QUIT"), 60);
            } else {
                Command(QStringLiteral("USER ") + name, 1);
            }
        } else {
            FatalError(errServerDown);
        }
        break;
    case 1: // USER
        // A 2xx for USER means no password is needed, so the engine goes straight to FEAT.
        if (c == QLatin1Char('2')) {
            Command(QStringLiteral("FEAT"), stateFeat);
        } else if (c == QLatin1Char('3')) {
            const QString password = AskFor(needPassword, m_userPassword);
            if (!safeArgument(password)) {
                ReportError(errPassword);
                Command(QStringLiteral("QUIT"), 60);
            } else {
                Command(QStringLiteral("PASS ") + password, 2);
            }
        } else {
            ReportError(errUserName);
            Command(QStringLiteral("QUIT"), 60);
        }
        break;
    case 2: // PASS
        if (c == QLatin1Char('2')) {
            Command(QStringLiteral("FEAT"), stateFeat);
        } else if (c == QLatin1Char('3')) {
            const QString account = AskFor(needAccount, m_userAccount);
            if (!safeArgument(account)) {
                ReportError(errAccount);
                Command(QStringLiteral("QUIT"), 60);
            } else {
                Command(QStringLiteral("ACCT ") + account, 3);
            }
        } else {
            ReportError(errPassword);
            Command(QStringLiteral("QUIT"), 60);
        }
        break;
    case 3: // ACCT
        if (c == QLatin1Char('2')) {
            Command(QStringLiteral("FEAT"), stateFeat);
        } else {
            ReportError(errAccount);
            Command(QStringLiteral("QUIT"), 60);
        }
        break;
    case stateFeat:
        // A server that lists UTF8 takes and gives path names in UTF-8; it
        // is asked to switch it on, and goes on whatever it answers (some
        // use UTF-8 always and refuse the option).
        m_utf8 = c == QLatin1Char('2') && listsUtf8(m_replyLines);
        if (m_utf8)
            Command(QStringLiteral("OPTS UTF8 ON"), stateOptsUtf8);
        else
            Command(QStringLiteral("SYST"), 5);
        break;
    // The OPTS reply is ignored either way.
    case stateOptsUtf8:
        Command(QStringLiteral("SYST"), 5);
        break;
    case 5: // SYST
        // opLogin is set here so ReadyMessage raises OnLoggedIn; an initial folder that fails the
        // name check is skipped with infoRefused.
        m_operation = opLogin;
        m_serverType = ServerTypeFromSyst(Line);
        if (!m_initialDirectory.isEmpty() && NameSafe(m_initialDirectory)) {
            NameCommand(QStringLiteral("CWD "), m_initialDirectory, 6);
        } else {
            if (!m_initialDirectory.isEmpty())
                Info(infoRefused, QString());
            Info(infoLoggedIn, QStringLiteral("Logged in"));
            m_replyState = stateIdle;
            PostReady();
        }
        break;
    case 6: // CWD to the initial folder
        // A failed CWD to the initial folder does not fail the login.
        if (c != QLatin1Char('2'))
            Info(infoRefused, QString());
        Info(infoLoggedIn, QStringLiteral("Logged in"));
        m_replyState = stateIdle;
        PostReady();
        break;
    case 7: // PWD before LIST
        if (c == QLatin1Char('2')) {
            m_currentFolder = FolderFromPwdReply(Line);
            RememberFolder(m_currentFolder);
            Command(QStringLiteral("TYPE A"), 8);
        } else {
            ReportError(errProtocolError);
            EndCommand();
        }
        break;
    case 8: // TYPE A before LIST
        // Both flags are reset before a data connection exists, so the reply and the connection's
        // end are tracked afresh.
        m_dataDone = false;
        m_replyDone = false;
        if (c == QLatin1Char('2')) {
            const QString argument = BuildPortArgument();
            // An empty argument means CheckSocketError has already ended the connection.
            if (argument.isEmpty())
                break;
            // The server may connect before its PORT reply is read, so the
            // data handlers are in place first.
            m_dataSocket->OnRead = [this](TStarSocket *) { ReceiveListingData(); };
            m_dataSocket->OnClose = [this](TStarSocket *) { ListingClosed(); };
            m_dataSocket->OnWrite = nullptr;
            m_listenSocket->OnAccept = [this](TStarSocket *) { DataAccept(); };
            // Results of the last listing are cleared only now, once the PORT is about to go.
            m_listing.clear();
            m_fileNames.clear();
            m_folderNames.clear();
            m_fileEntries.clear();
            m_folderEntries.clear();
            m_listingClosed = false;
            m_parser.Reset();
            Command(QStringLiteral("PORT ") + argument, 10);
        } else {
            ReportError(errProtocolError);
            EndCommand();
        }
        break;
    case 10: // PORT before LIST
        if (c == QLatin1Char('2')) {
            if (m_filter.isEmpty())
                Command(QStringLiteral("LIST"), 12);
            else
                NameCommand(QStringLiteral("LIST "), m_filter, 12);
        } else {
            CloseDataSockets();
            ReportError(errProtocolError);
            EndCommand();
        }
        break;
    case 12: // LIST
        // Whichever of the 2xx reply and ListingClosed comes second posts ready.
        if (c == QLatin1Char('1')) {
            // the transfer starts
        } else if (c == QLatin1Char('2')) {
            m_replyDone = true;
            if (m_dataDone) {
                m_replyState = stateIdle;
                PostReady();
            }
        } else if (code == QLatin1String("550")) {
            ReportError(errFileNotFound, m_filter);
            CloseDataSockets();
            m_aborting = false;
            m_transferActive = false;
            m_replyState = stateIdle;
            SetBusy(false);
        } else if (code == QLatin1String("421")) {
            CloseDataSockets();
            FatalError(errServerDisconnected);
            m_success = false;
        } else {
            CloseDataSockets();
            FatalError(errProtocolError);
            m_success = false;
        }
        break;
    case 20: // TYPE before RETR
        m_dataDone = false;
        m_replyDone = false;
        if (c == QLatin1Char('2')) {
            const QString argument = BuildPortArgument();
            if (argument.isEmpty())
                break;
            m_dataSocket->OnRead = [this](TStarSocket *) { ReceiveFileData(); };
            m_dataSocket->OnClose = [this](TStarSocket *) { TransferClosed(); };
            m_dataSocket->OnWrite = nullptr;
            m_listenSocket->OnAccept = [this](TStarSocket *) { DataAccept(); };
            Command(QStringLiteral("PORT ") + argument, 21);
        } else {
            CloseLocalFile(false);
            ReportError(errProtocolError);
            EndCommand();
        }
        break;
    case 21: // PORT before RETR
        if (c == QLatin1Char('2')) {
            NameCommand(QStringLiteral("RETR "), m_remoteFile, 22);
        } else {
            CloseDataSockets();
            CloseLocalFile(false);
            ReportError(errProtocolError);
            EndCommand();
        }
        break;
    case 22: // RETR
        if (c == QLatin1Char('1')) {
            // The size is read from the last "(": "150 Opening BINARY mode data connection for x
            // (1234 bytes)" gives 1234.
            const qsizetype open = Line.lastIndexOf(QLatin1Char('('));
            if (open >= 0) {
                QString size = Line.mid(open + 1);
                const qsizetype blank = size.indexOf(QLatin1Char(' '));
                if (blank >= 0)
                    size.truncate(blank);
                Info(infoTransferSize, size);
            }
        } else if (c == QLatin1Char('2')) {
            // The state goes idle at once; if the data connection is still open, TransferClosed
            // posts ready later.
            m_replyDone = true;
            m_replyState = stateIdle;
            if (m_dataDone)
                PostReady();
        } else if (code == QLatin1String("426")) {
            // The server gave up the transfer: end it instead of waiting
            // for a success reply that will not come.
            if (!m_aborting) {
                CloseDataSockets();
                CloseLocalFile(false);
                ReportError(errDataError);
                EndCommand();
            }
        } else if (code == QLatin1String("550")) {
            // 550 reports the missing file; any other code falls to refuse below.
            CloseDataSockets();
            ReportError(errFileNotFound, m_remoteFile);
            CloseLocalFile(false);
            EndCommand();
        } else {
            CloseDataSockets();
            CloseLocalFile(false);
            refuse();
            EndCommand();
        }
        break;
    case 30: // TYPE before STOR
        m_dataDone = false;
        m_replyDone = false;
        if (c == QLatin1Char('2')) {
            const QString argument = BuildPortArgument();
            if (argument.isEmpty())
                break;
            m_dataSocket->OnRead = nullptr;
            m_dataSocket->OnClose = [this](TStarSocket *) { TransferClosed(); };
            m_dataSocket->OnWrite = [this](TStarSocket *) { SendMoreFileData(); };
            m_listenSocket->OnAccept = [this](TStarSocket *) { SendFileData(); };
            // The upload waits for both the STOR's 1xx reply and an accepted connection, in either
            // order.
            m_storAnswered = false;
            m_transferActive = false;
            Command(QStringLiteral("PORT ") + argument, 31);
        } else {
            CloseLocalFile(false);
            ReportError(errProtocolError);
            EndCommand();
        }
        break;
    case 31: // PORT before STOR
        if (c == QLatin1Char('2')) {
            NameCommand(QStringLiteral("STOR "), m_remoteFile, 32);
        } else {
            CloseDataSockets();
            CloseLocalFile(false);
            ReportError(errProtocolError);
            EndCommand();
        }
        break;
    case 32: // STOR
        if (c == QLatin1Char('1')) {
            m_storAnswered = true;
            // If the server has not connected yet, SendFileData starts the upload when it does.
            StartUpload();
        } else if (c == QLatin1Char('2')) {
            m_replyDone = true;
            if (m_dataDone) {
                m_replyState = stateIdle;
                PostReady();
            }
        } else if (code == QLatin1String("426")) {
            if (!m_aborting) {
                CloseDataSockets();
                m_uploading = false;
                CloseLocalFile(false);
                ReportError(errDataError);
                EndCommand();
            }
        } else {
            CloseDataSockets();
            m_uploading = false;
            CloseLocalFile(false);
            refuse();
            EndCommand();
        }
        break;
    case 40: // RNFR
        // A 3xx reply to RNFR asks for RNTO; any other code ends the rename as refused.
        if (c == QLatin1Char('3')) {
            NameCommand(QStringLiteral("RNTO "), m_renameTarget, 41);
        } else {
            refuse();
            m_replyState = stateIdle;
            PostReady();
        }
        break;
    case 41: // RNTO
        if (c != QLatin1Char('2'))
            refuse();
        m_replyState = stateIdle;
        PostReady();
        break;
    case 50: // CWD, MKD, RMD, DELE, a command line
        if (c != QLatin1Char('2')) {
            if (m_operation == opCommandLine) {
                // A command line that is not understood (500 or 501) gets its own notice, apart
                // from a refusal.
                if (code == QLatin1String("500") || code == QLatin1String("501"))
                    Info(infoNotUnderstood, QString());
                else
                    Info(infoRefused, QString());
                m_success = false;
            } else if (m_operation == opMakeDir) {
                // The folder is there already.
                if (code != QLatin1String("553") && code != QLatin1String("550")
                    && code != QLatin1String("521"))
                    refuse();
            } else {
                refuse();
            }
        }
        m_replyState = stateIdle;
        PostReady();
        break;
    case 60: // QUIT
        // A refused QUIT ends the connection, with errNone as its code.
        if (c != QLatin1Char('2'))
            FatalError(errNone);
        StopConnectTimer();
        m_replyState = stateIdle;
        break;
    case stateAbortReplies:
        // 1xx replies do not count. For an aborted transfer, a 426 and then a 226 bring the count
        // from 2 to 0.
        if (c != QLatin1Char('1') && --m_abortReplies <= 0)
            AbortSettled();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- data connection

QString TStarFtp::BuildPortArgument()
{
    const QString local = GetLocalAddressText();
    // Each transfer gets a new listener on the control connection's local address; port 0 lets the
    // system pick a free port.
    CloseDataSockets();
    // The caller sets the right accept handler after this returns.
    m_listenSocket->OnAccept = nullptr;
    m_listenSocket->SetAddressText(local);
    m_listenSocket->SetPort(0);
    m_listingRemainder.clear();
    m_listenSocket->CreateSocket();
    m_listenSocket->Listen();
    if (CheckSocketError(m_listenSocket->LastError()))
        return QString();
    const quint16 port = m_listenSocket->GetLocalPort();
    QString argument = m_listenSocket->GetLocalAddressText();
    if (CheckSocketError(m_listenSocket->LastError()))
        return QString();
    argument.replace(QLatin1Char('.'), QLatin1Char(','));
    return argument + QLatin1Char(',') + QString::number(port >> 8) + QLatin1Char(',')
           + QString::number(port & 0xFF);
}

void TStarFtp::CloseDataSockets()
{
    m_dataSocket->CloseSocket();
    m_listenSocket->CloseSocket();
}

bool TStarFtp::DataPeerTrusted()
{
    // Only the server we are logged in to may open the data connection.
    bool ok1 = false;
    bool ok2 = false;
    const quint32 peer = m_dataSocket->PeerAddress().toIPv4Address(&ok1);
    const quint32 server = PeerAddress().toIPv4Address(&ok2);
    // An address that cannot be turned into IPv4 on either side never matches, so its connection
    // is closed.
    if (ok1 && ok2 && peer == server)
        return true;
    m_dataSocket->CloseSocket();
    return false;
}

void TStarFtp::DataAccept()
{
    // Only one data connection is used per transfer; any further caller is accepted into a
    // temporary socket and closed at once.
    if (m_dataSocket->Connected()) {
        // One data connection per transfer; a second caller is turned away.
        TStarSocket extra;
        extra.Accept(*m_listenSocket);
        extra.CloseSocket();
        return;
    }
    m_dataSocket->Accept(*m_listenSocket);
    if (m_dataSocket->LastError() == 0) {
        if (!DataPeerTrusted())
            return;
        m_bytesTransferred = 0;
        // Success and counters are reset only once the server is connected; an accept error is
        // reported unless an abort is running.
        m_success = true;
        m_startTick.start();
        m_elapsed = 0;
        m_listingRemainder.clear();
        m_transferActive = true;
        m_aborting = false;
    } else if (!m_aborting) {
        ReportError(errDataError);
    }
}

void TStarFtp::UpdateElapsed()
{
    m_elapsed = m_startTick.isValid() ? m_startTick.elapsed() : 0;
}

void TStarFtp::ReceiveListingData()
{
    // One reader at a time, as for the control connection: the running one
    // reads on for a notice that came while a line's handlers pumped messages.
    if (m_dataReading)
        return;
    m_dataReading = true;
    const auto done = qScopeGuard([this] { m_dataReading = false; });
    // Marks the running transfer as a listing rather than a file.
    m_listingTransfer = true;
    while (!m_listingClosed && m_dataSocket->SocketOpen()) {
        const qint64 n = m_dataSocket->Receive(m_buffer, blockSize);
        if (m_dataSocket->LastError() != 0) {
            if (!m_aborting)
                ReportError(errDataError);
            return;
        }
        // No data just now: the next read notice resumes reading.
        if (n <= 0)
            return;
        const QByteArray chunk = upToNul(m_buffer, n);
        m_bytesTransferred += chunk.size();
        QByteArray data = m_listingRemainder + chunk;
        m_listingRemainder.clear();
        qsizetype from = 0;
        QByteArray line;
        while (takeLine(data, from, line)) {
            ListingLine(line);
            if (m_listingClosed)
                return;
        }
        m_listingRemainder = data.mid(from);
    }
}

void TStarFtp::ListingLine(const QByteArray &Line)
{
    UpdateElapsed();
    bool eightBit = false;
    const QString text = serverText(Line, &eightBit);
    m_listing.append(text);
    TFtpListEntry entry;
    // The parser reads the line by the server type. Only folder and file entries become names;
    // every line, parsed or not, stays in m_listing.
    if (m_parser.ParseListLine(m_serverType, text, entry)
        && (entry.Kind == ftpKindFolder || entry.Kind == ftpKindFile)) {
        // A name read as 8-bit text goes back as its bytes; the name is
        // whole characters of the line, so encoding it gives those bytes.
        const TFtpName name{entry.Name, eightBit ? eightBitBytes(entry.Name) : entry.Name.toUtf8()};
        RememberRawName(name.Text, name.Raw);
        if (entry.Kind == ftpKindFolder) {
            m_folderNames.append(name.Text);
            m_folderEntries.append(name);
        } else {
            m_fileNames.append(name.Text);
            m_fileEntries.append(name);
        }
    }
    Info(infoProgress, text);
    Info(infoListingLine, text);
}

void TStarFtp::ListingClosed()
{
    // Take everything still buffered, and a last line without a line end.
    if (!m_dataReading)
        ReceiveListingData();
    if (!m_listingRemainder.isEmpty()) {
        const QByteArray last = m_listingRemainder;
        m_listingRemainder.clear();
        // A trailing CR is dropped here, as takeLine would drop it for a complete line.
        ListingLine(last.endsWith('\r') ? last.chopped(1) : last);
    }
    m_listingClosed = true;
    UpdateElapsed();
    CloseDataSockets();
    Info(infoListingReady, QStringLiteral("Listing ready"));
    Info(infoTransferDone, QStringLiteral("Transfer done"));
    m_transferActive = false;
    m_listingTransfer = false;
    m_dataDone = true;
    // Whichever of the reply and the data end comes second posts ready.
    if (m_replyDone) {
        m_replyState = stateIdle;
        PostReady();
    }
}

void TStarFtp::ReceiveFileData()
{
    // A block is written before its progress is told, and no second reader
    // runs while the progress handlers pump messages: blocks stay in order.
    if (m_dataReading)
        return;
    m_dataReading = true;
    const auto done = qScopeGuard([this] { m_dataReading = false; });
    m_listingTransfer = false;
    const qint64 n = m_dataSocket->Receive(m_buffer, blockSize);
    if (m_dataSocket->LastError() != 0) {
        if (m_transferActive && !m_aborting)
            ReportError(errDataError);
        return;
    }
    if (n <= 0)
        return;
    m_bytesTransferred += n;
    UpdateElapsed();
    // After a failed write the part file is dropped and m_getFile is null, so later blocks are
    // still read but not written, and ReadyMessage keeps nothing.
    if (m_getFile && m_getFile->Write(m_buffer, n) != n) {
        ReportError(errFileWrite, m_localFile);
        CloseLocalFile(false);
    }
    Info(infoProgress, QString());
}

void TStarFtp::TransferClosed()
{
    // Only downloads install OnRead, so only they drain bytes still buffered before the socket is
    // closed.
    if (m_dataSocket->OnRead) {
        while (!m_dataReading && m_dataSocket->BytesAvailable() > 0 && m_dataSocket->LastError() == 0)
            ReceiveFileData();
    }
    UpdateElapsed();
    CloseDataSockets();
    if (m_uploading) {
        // The server closed the data connection before the file was out.
        m_uploading = false;
        m_success = false;
    }
    if (m_putFile)
        CloseLocalFile(false);
    m_transferActive = false;
    m_listingTransfer = false;
    Info(infoTransferDone, QStringLiteral("Transfer done"));
    m_dataDone = true;
    // The reply state was already set to idle when the 2xx reply came.
    if (m_replyDone)
        PostReady();
}

void TStarFtp::SendFileData()
{
    // This is the accept handler for uploads. It mirrors DataAccept, but a failed accept also
    // drops the local file.
    m_aborting = false;
    if (m_dataSocket->Connected()) {
        TStarSocket extra;
        extra.Accept(*m_listenSocket);
        extra.CloseSocket();
        return;
    }
    m_dataSocket->Accept(*m_listenSocket);
    if (m_dataSocket->LastError() != 0) {
        ReportError(errDataError);
        CloseDataSockets();
        CloseLocalFile(false);
        return;
    }
    if (!DataPeerTrusted())
        return;
    m_listingTransfer = false;
    m_bytesTransferred = 0;
    m_startTick.start();
    m_elapsed = 0;
    Info(infoTransferSize, QString::number(m_putFile ? m_putFile->size() : 0));
    // Send errors of an upload are reported like those of a download.
    m_transferActive = true;
    m_block.clear();
    m_blockSent = 0;
    StartUpload();
}

void TStarFtp::StartUpload()
{
    // A server may connect as soon as it reads PORT; the file goes out only
    // once it has taken the STOR (its "1xx" reply), or it could see the
    // data connection end before it knows what it is for.
    if (!m_storAnswered || !m_transferActive || m_uploading || m_dataDone)
        return;
    m_uploading = true;
    SendMoreFileData();
}

void TStarFtp::SendMoreFileData()
{
    // Sends blocks until the socket's buffer is full; the socket's write
    // notice brings us back, so the event loop keeps running meanwhile.
    while (m_uploading) {
        if (m_aborting) {
            m_success = false;
            m_uploading = false;
            return;
        }
        if (m_block.isEmpty()) {
            if (!m_putFile || m_putFile->atEnd()) {
                FinishUpload();
                return;
            }
            // At most blockSize bytes of what is left are read. A short read counts as a read
            // error and ends the upload.
            const qint64 wanted = std::min(blockSize, m_putFile->size() - m_putFile->pos());
            m_block = m_putFile->read(wanted);
            if (m_block.size() != wanted) {
                ReportError(errFileRead, m_localFile);
                CloseLocalFile(false);
                CloseDataSockets();
                m_success = false;
                m_uploading = false;
                return;
            }
            m_blockSent = 0;
            // Progress counts a block when it is read, before it is sent.
            m_bytesTransferred += m_block.size();
        }
        const qint64 n = m_dataSocket->Send(m_block.constData() + m_blockSent, m_block.size() - m_blockSent);
        if (m_dead)
            return;
        if (m_dataSocket->LastError() != 0) {
            if (m_transferActive)
                ReportError(errDataError);
            m_uploading = false;
            m_success = false;
            CloseDataSockets();
            CloseLocalFile(false);
            m_transferActive = false;
            m_dataDone = true;
            if (m_replyDone)
                PostReady();
            return;
        }
        m_blockSent += n;
        // A short send keeps the rest of the block in m_block for the next write notice.
        if (m_blockSent < m_block.size())
            return; // would block: wait for the write notice
        m_block.clear();
        Info(infoProgress, QString());
        UpdateElapsed();
    }
}

void TStarFtp::FinishUpload()
{
    m_uploading = false;
    // Closing the data connection tells the server the file is complete; its 2xx reply then
    // completes the command.
    CloseDataSockets();
    CloseLocalFile(false);
    UpdateElapsed();
    Info(infoTransferDone, QStringLiteral("Transfer done"));
    m_transferActive = false;
    m_dataDone = true;
    if (m_replyDone) {
        m_replyState = stateIdle;
        PostReady();
    }
}

// ---------------------------------------------------------------- local files

bool TStarFtp::OpenLocalFileForGet()
{
    // A file left from an earlier command is dropped first, not kept.
    CloseLocalFile(false);
    if (m_localFile.isEmpty())
        return false;
    auto file = std::make_unique<TDownloadFile>(m_localFile);
    if (!file->Open())
        return false;
    m_getFile = std::move(file);
    return true;
}

bool TStarFtp::OpenLocalFileForPut()
{
    CloseLocalFile(false);
    if (m_localFile.isEmpty())
        return false;
    auto file = std::make_unique<QFile>(m_localFile);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    m_putFile = std::move(file);
    return true;
}

void TStarFtp::CloseLocalFile(bool Keep)
{
    if (m_getFile) {
        // Keep is true only from ReadyMessage after a full success; a failed commit is reported.
        // Without Keep, the part file is removed as the pointer is dropped.
        std::unique_ptr<TDownloadFile> file = std::move(m_getFile);
        if (Keep && !file->Commit())
            ReportError(errFileWrite, m_localFile);
    }
    if (m_putFile) {
        m_putFile->close();
        m_putFile.reset();
    }
}

void TStarFtp::TimeOutTimer()
{
    m_connectTimer->stop();
    // The time-out ends the connection as fatal, whatever stage the login has reached.
    FatalError(errConnectTimeOut);
}
