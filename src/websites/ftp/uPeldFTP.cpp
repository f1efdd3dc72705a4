/*
 * Wraps the callback-driven TStarFtp engine in blocking calls. Each operation goes through Run,
 * which starts one engine command; Wait then spins fresh nested event loops until that command's
 * done flag is set or a failure is recorded. Engine callbacks land in Completion, EngineError,
 * EngineInfo and the quit handler, which set the per-operation flags and m_failed and then call
 * Wake. Wake posts a low-priority WakeEvent, and event() quits the loop only if WaitOver still
 * holds when that event arrives. Because m_loop, m_waitDone, m_quitPosted and m_ownCommand are
 * saved and restored, a call can start and wait while another call is still waiting further up the
 * stack.
 */
#include "uPeldFTP.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>

TPelidorFTP::TPelidorFTP(QObject *parent)
    : QObject(parent)
    , m_engine(new TStarFtp(this))
{
    // Each completion callback is bound to its own done flag, so a finishing command sets only the
    // flag that Run waits on for that kind of operation.
    m_engine->OnDirectoryChanged = [this](TStarFtp *) { Completion(m_dirChanged); };
    m_engine->OnDirectoryCreated = [this](TStarFtp *) { Completion(m_dirCreated); };
    m_engine->OnDirectoryDeleted = [this](TStarFtp *) { Completion(m_dirRemoved); };
    m_engine->OnFileStored = [this](TStarFtp *) { Completion(m_fileStored); };
    m_engine->OnFileReceived = [this](TStarFtp *) { Completion(m_fileReceived); };
    m_engine->OnFileDeleted = [this](TStarFtp *) { Completion(m_fileDeleted); };
    m_engine->OnFileRenamed = [this](TStarFtp *) { Completion(m_renameDone); };
    m_engine->OnListingDone = [this](TStarFtp *) { Completion(m_listingDone); };
    m_engine->OnCommandIssued = [this](TStarFtp *) { Completion(m_commandDone); };
    m_engine->OnLoggedIn = [this](TStarFtp *) { Completion(m_loggedIn); };
    m_engine->OnFtpQuit = [this](TStarFtp *) {
        m_loggedIn = false;
        // A call still waiting cannot complete once the connection is gone.
        m_failed = m_waitDone ? true : !m_engine->Success();
        Wake();
    };
    m_engine->OnFtpError = [this](TStarFtp *, FtpError error, const QString &addInfo) {
        EngineError(error, addInfo);
    };
    m_engine->OnFtpInfo = [this](TStarFtp *, FtpInfo info, const QString &addInfo) {
        EngineInfo(info, addInfo);
    };
    // The answer reaches the engine only through Value, which a slot writes by reference, so it
    // comes back only while the signal is delivered directly.
    m_engine->OnFtpNeedInfo = [this](TStarFtp *, TFtpInfoNeeded need, QString &value) {
        emit OnNeedInfo(need, value);
    };
    // The ready callback only wakes the waiter, which then checks WaitOver again.
    m_engine->OnFtpReady = [this](TStarFtp *) { Wake(); };
}

TPelidorFTP::~TPelidorFTP()
{
    delete m_engine;
}

TransferType TPelidorFTP::TransferMode() const
{
    // Any engine mode other than AsciiTransfer reads as binary.
    return m_engine->TransferMode() == AsciiTransfer ? ttAsciiTransfer : ttBinaryTransfer;
}

void TPelidorFTP::SetTransferMode(TransferType Value)
{
    m_engine->SetTransferMode(Value == ttAsciiTransfer ? AsciiTransfer : BinaryTransfer);
}

// Several codes share one text. File errors append the AddInfo kept by EngineError, and address
// errors append Server(). errNone, or any code not listed, gives an empty string, as after an
// error during a quiet existence check.
QString TPelidorFTP::LastErrorString() const
{
    const QString networkDown = QStringLiteral(
        "The network is down. Make sure that you have established a connection to the network.");
    const QString unexpected =
        QStringLiteral("An unexpected error has occured. This connection will be closed.");
    const QString closed = QStringLiteral(
        "The connection was unexpectedly closed by the remote server. This connection will be closed.");
    const QString login =
        QStringLiteral("Couldn't log in.  Please check that the UserName and Password are correct.");
    switch (m_lastError) {
    case errWInsockNotInitialized:
        return QStringLiteral("The winsock interface could not be initialized. Make sure that "
                              "winsock is installed on your system.");
    case errNetworkDown:
    case errNetworkUnreachable:
    case errAddressNotAvailable:
    case errHostUnreachable: return networkDown;
    case errInternalError:
    case errGeneralWinsockError:
    case errUnknown: return unexpected;
    case errConnAborted:
    case errConnReset:
    case errPrematureDisconnect: return closed;
    case errConnectTimeOut: return QStringLiteral("The connection attempt to the server timed out.");
    case errOutofSockets:
        return QStringLiteral(
            "The winsock is out of sockets. Close a winsock application before trying again.");
    case errConnectionRefused:
        return QStringLiteral("The server refused the connection. Make sure that you have entered "
                              "the correct value in setup for your FTP server.");
    case errProtocolError: return QStringLiteral("The FTP server has returned an invalid response.");
    case errCanceled: return QStringLiteral("The transaction was canceled.");
    case errAddressResolutionError:
        return QStringLiteral("Couldn't find Internet Site ") + Server()
               + QStringLiteral(".\r\nPlease check that your details are correct.");
    case errNoServer: return QStringLiteral("No server specified");
    case errFileOpen:
    case errFileNotFound: return QStringLiteral("Error opening ") + m_infoText;
    case errFileWrite: return QStringLiteral("Error writing to ") + m_infoText;
    case errFileRead: return QStringLiteral("Error reading from ") + m_infoText;
    case errServerDown: return QStringLiteral("The FTP server is down.");
    case errAccessDenied: return QStringLiteral("Access denied. Check your user ID and password.");
    case errDataError: return QStringLiteral("An error occured while transferring data.");
    case errUserName:
    case errPassword: return login;
    default: return QString();
    }
}

// ---------------------------------------------------------------- waiting

template <typename Start>
bool TPelidorFTP::Run(bool &Done, Start start)
{
    // Any outstanding abort is settled first. m_failed, m_lastError and Done are cleared so that a
    // previous call of the same kind cannot end this wait at once, since the flags are shared.
    WaitForAbortReplies();
    ResetError();
    Done = false;
    // A command refused as busy belongs to another caller; one that started
    // is waited for to its end, also after an error, so that the engine is
    // free again when the call returns.
    const bool wasBusy = m_engine->Busy();
    start();
    // m_ownCommand is saved and restored around Wait because a nested Run, started from an event
    // handled inside this wait, replaces it for its own duration.
    const bool outerOwn = m_ownCommand;
    // Busy was sampled before start(). For example, if the engine was already busy, m_ownCommand
    // is false, so an infoBusy failure ends this wait at once instead of waiting for the other
    // command to finish.
    m_ownCommand = !wasBusy;
    const bool result = Wait(Done);
    m_ownCommand = outerOwn;
    return result;
}

bool TPelidorFTP::Wait(bool &Done)
{
    // The members describe only the innermost wait, so the outer values are kept here and put back
    // below; an outer Wait then resumes with its own loop, flag and posted-quit state.
    bool *outerDone = m_waitDone;
    QEventLoop *outerLoop = m_loop;
    const bool outerQuit = m_quitPosted;
    m_waitDone = &Done;
    // Events are processed at least once, so that what a command posted
    // while failing at once (its ready message) is handled before it returns.
    do {
        // A fresh loop each round lets event() recognise a WakeEvent aimed at an earlier round's
        // loop as stale.
        QEventLoop loop;
        m_loop = &loop;
        m_quitPosted = false;
        // Wake posts only if the outcome is already known; otherwise exec runs until a callback
        // calls Wake.
        Wake();
        loop.exec();
    } while (!WaitOver());
    m_loop = outerLoop;
    m_waitDone = outerDone;
    m_quitPosted = outerQuit;
    // True only when the awaited flag was set and no failure was recorded, so a failure reported
    // after the done flag still makes the call fail.
    return Done && !m_failed;
}

namespace {

// Ends one waiting loop; posted with low priority so that everything the
// engine has posted by then (its ready message after an error, say) is
// handled first.
class WakeEvent : public QEvent
{
public:
    explicit WakeEvent(QEventLoop *loop)
        : QEvent(type())
        , loop(loop)
    {
    }
    static QEvent::Type type()
    {
        // Registered once, on first use, and shared by every WakeEvent.
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }
    // The loop this event was posted for; event() compares it with m_loop to drop events of loops
    // that have ended.
    QEventLoop *const loop;
};

} // namespace

bool TPelidorFTP::WaitOver() const
{
    // The wait ends when the awaited flag is set, or on failure once this call's own command has
    // stopped; a failure during another caller's command (m_ownCommand false) ends it at once.
    return *m_waitDone || (m_failed && !(m_ownCommand && m_engine->Busy()));
}

void TPelidorFTP::Wake()
{
    // Posting is skipped when no loop is running, when a quit is already queued, or while the call
    // is neither done nor failed, so at most one WakeEvent per loop round is pending.
    if (!m_loop || m_quitPosted || !(*m_waitDone || m_failed))
        return;
    m_quitPosted = true;
    QCoreApplication::postEvent(this, new WakeEvent(m_loop), Qt::LowEventPriority);
}

bool TPelidorFTP::event(QEvent *e)
{
    if (e->type() == WakeEvent::type()) {
        QEventLoop *loop = static_cast<WakeEvent *>(e)->loop;
        // An event for an older loop is consumed and ignored. For the current loop, m_quitPosted
        // is cleared first so that a later Wake can post again if WaitOver is still false, e.g.
        // after a failure while the call's own command is busy until OnFtpReady.
        if (m_loop == loop) {
            m_quitPosted = false;
            if (WaitOver())
                loop->quit();
        }
        return true;
    }
    return QObject::event(e);
}

void TPelidorFTP::WaitForAbortReplies()
{
    // After an abort the server still answers; a new command waits for that
    // so that those replies are not taken for its own.
    if (!m_engine->AbortPending())
        return;
    QEventLoop loop;
    m_engine->OnAbortSettled = [&loop](TStarFtp *) { loop.quit(); };
    // AbortPending is checked before each exec, so a settle that has already happened does not
    // leave exec running.
    while (m_engine->AbortPending())
        loop.exec();
    // The handler captures the local loop by reference, so it is removed before the loop goes out
    // of scope.
    m_engine->OnAbortSettled = nullptr;
}

void TPelidorFTP::Completion(bool &Done)
{
    // On failure Done becomes false, and the wait then ends through m_failed instead.
    Done = m_engine->Success();
    // The end of another command (one that was running when this call was
    // refused as busy) must not undo this call's failure.
    if (!m_waitDone || &Done == m_waitDone)
        m_failed = !m_engine->Success();
    Wake();
}

void TPelidorFTP::EngineInfo(FtpInfo Info, const QString &AddInfo)
{
    // These four infos count as a failure of the waiting call; every info is re-emitted below.
    if (Info == infoNotConnected || Info == infoBusy || Info == infoRefused || Info == infoNotUnderstood) {
        m_failed = true;
        Wake();
    }
    emit OnFtpInfo(Info, AddInfo);
}

void TPelidorFTP::EngineError(FtpError Error, const QString &AddInfo)
{
    // The debug signal carries every error, including those that quiet mode hides.
    emit OnFtpDebugError(Error, AddInfo);
    m_failed = true;
    // In quiet mode, set by DirectoryExists and FileExists, the error only fails the call:
    // LastError stays errNone and OnFtpError is not emitted.
    if (m_quiet) {
        m_lastError = errNone;
    } else {
        m_lastError = Error;
        m_infoText = AddInfo;
        emit OnFtpError(Error, AddInfo);
    }
    // The WinSock code and its name are captured in both modes.
    m_lastWSAError = m_engine->LastError();
    m_lastWSAErrorString = WinsockErrorName(m_lastWSAError);
    Wake();
}

// ---------------------------------------------------------------- operations

bool TPelidorFTP::Connect()
{
    // Waits on m_loggedIn, which the login callback sets.
    return Run(m_loggedIn, [this] { m_engine->Connect(); });
}

bool TPelidorFTP::ChangeDir(const QString &Path)
{
    // The start lambdas may capture by reference because Run calls start before it returns.
    return Run(m_dirChanged, [&] { m_engine->ChangeDir(Path); });
}

bool TPelidorFTP::MakeDir(const QString &Name)
{
    return Run(m_dirCreated, [&] { m_engine->MakeDir(Name); });
}

bool TPelidorFTP::RemoveDir(const QString &Name)
{
    return Run(m_dirRemoved, [&] { m_engine->RemoveDir(Name); });
}

bool TPelidorFTP::DeleteFile(const QString &Name)
{
    return Run(m_fileDeleted, [&] { m_engine->DeleteFile(Name); });
}

bool TPelidorFTP::Rename(const QString &OldName, const QString &NewName)
{
    return Run(m_renameDone, [&] { m_engine->Rename(OldName, NewName); });
}

bool TPelidorFTP::Get(const QString &LocalFile, const QString &RemoteFile)
{
    // The files are set on the engine before Run, and the engine's Get uses them.
    m_engine->SetRemoteFile(RemoteFile);
    m_engine->SetLocalFile(LocalFile);
    return Run(m_fileReceived, [this] { m_engine->Get(); });
}

bool TPelidorFTP::Put(const QString &LocalFile, const QString &RemoteFile)
{
    m_engine->SetRemoteFile(RemoteFile);
    m_engine->SetLocalFile(LocalFile);
    return Run(m_fileStored, [this] { m_engine->Put(); });
}

bool TPelidorFTP::PutCurrent()
{
    // Uses the local and remote files already set on the engine, e.g. by an earlier Put or
    // SetLocalFile.
    return Run(m_fileStored, [this] { m_engine->Put(); });
}

bool TPelidorFTP::RefreshListing()
{
    return Run(m_listingDone, [this] { m_engine->List(); });
}

bool TPelidorFTP::SendCommand(const QString &Text)
{
    return Run(m_commandDone, [&] { m_engine->SendCommand(Text); });
}

bool TPelidorFTP::ChangeMode(const QString &Name, const QString &Mode)
{
    // The command text is "SITE chmod <Mode> ", and Name is passed to the engine separately.
    const QString text = QStringLiteral("SITE chmod ") + Mode + QLatin1Char(' ');
    return Run(m_commandDone, [&] { m_engine->SendCommand(text, Name); });
}

namespace {

// Quiet mode and the filter come back however the listing ends.
struct QuietListing
{
    TPelidorFTP &ftp;
    bool &quiet;
    QString filter;

    // Saves the current filter, turns quiet mode on and filters the listing to just the given
    // name; the destructor puts the filter back and turns quiet mode off.
    QuietListing(TPelidorFTP &f, bool &q, const QString &name)
        : ftp(f)
        , quiet(q)
        , filter(f.Filter())
    {
        quiet = true;
        ftp.SetFilter(name);
    }
    ~QuietListing()
    {
        ftp.SetFilter(filter);
        quiet = false;
    }
};

} // namespace

bool TPelidorFTP::DirectoryExists(const QString &Name)
{
    QuietListing guard(*this, m_quiet, Name);
    // A listing that failed says nothing about the name.
    return RefreshListing() && !GetFolderNames().isEmpty();
}

bool TPelidorFTP::FileExists(const QString &Name)
{
    // The same check as DirectoryExists, counting file names instead of folder names.
    QuietListing guard(*this, m_quiet, Name);
    return RefreshListing() && !GetFileNames().isEmpty();
}

void TPelidorFTP::Disconnect()
{
    m_engine->Disconnect();
    m_loggedIn = false;
    // A call waiting on this connection ends now.
    m_failed = true;
    Wake();
}

void TPelidorFTP::Abort()
{
    // Setting errCanceled makes LastErrorString report the cancellation, and the next Run first
    // waits for the server's abort replies.
    m_engine->Abort();
    m_failed = true;
    m_lastError = errCanceled;
    Wake();
}

void TPelidorFTP::KeepAlive()
{
    // Sends a NOOP and returns without waiting for its reply.
    m_engine->Noop();
}

void TPelidorFTP::ResetError()
{
    m_failed = false;
    m_lastError = errNone;
}

bool TPelidorFTP::ParseListingLine(tFTPServerType ServerType, const QString &Line, TFtpListEntry &Entry)
{
    // The type is converted by numeric value, so tFTPServerType and FTPServerType must list their
    // types in the same order.
    return m_parser.ParseListLine(FTPServerType(int(ServerType)), Line, Entry);
}

tFTPServerType TPelidorFTP::GetServerType() const
{
    const auto type = tFTPServerType(int(m_engine->ServerType()));
    // A server detected as NT whose first listing line contains "group" or "owner", in any case,
    // is treated as UNIX.
    if (type == stNT && !m_engine->Listing().isEmpty()) {
        const QString first = m_engine->Listing().first().toLower();
        if (first.contains(QLatin1String("group")) || first.contains(QLatin1String("owner")))
            return stUNIX;
    }
    return type;
}
