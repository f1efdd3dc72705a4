/*
 * Runs one HTTP or HTTPS GET at a time through Qt's network access manager and reports its
 * progress as signals. THttpCli::Get starts the reply and runs a local event loop until it
 * finishes. It then drains headers and body, pairs DocBegin with DocEnd, emits RequestDone, and
 * throws EHttpError for a status of 400 or above. THttpFetch owns one client and wraps each
 * request in Run: it resets its flags, starts an optional time-out that aborts the client, gathers
 * the body in memory or sends it to a sink, and turns RequestDone and EHttpError into a failed
 * flag and the OnHttpError callback. m_running and the client's m_reply refuse a second request
 * made while the first one's event loop runs.
 */
#include "uHttpFetch.h"

#include "uhtmlun2.h"
#include "ureadHTML.h"

#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace {

// Shows the hourglass while it lives.
class WaitCursor
{
public:
    // Override cursors stack, so each constructor's push is undone by its own destructor.
    WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// ---- THttpCli ---------------------------------------------------------------

THttpCli::THttpCli(QObject *owner) : QObject(owner)
{
}

THttpCli::~THttpCli()
{
    // m_reply is a QPointer and is null once the reply object is gone; a live reply is aborted.
    if (m_reply)
        m_reply->abort();
}

void THttpCli::SetState(TMyHttpState s)
{
    // StateChange is emitted only when the state really changes.
    if (s == m_state)
        return;
    m_state = s;
    Q_EMIT StateChange(s);
}

void THttpCli::HeadersArrived()
{
    // m_inHeader makes the header signals fire once per request, since both metaDataChanged and
    // Get's after-finish check call this.
    if (!m_reply || m_inHeader)
        return;
    m_inHeader = true;
    Q_EMIT HeaderBegin();
    for (const auto &pair : m_reply->rawHeaderPairs())
        Q_EMIT HeaderData(pair.first + ": " + pair.second);
    Q_EMIT HeaderEnd();
    SetState(hsWaitingBody);
}

void THttpCli::ReadBody()
{
    if (!m_reply)
        return;
    const QByteArray chunk = m_reply->readAll();
    // An empty read emits nothing, so DocBegin comes only with the first body bytes.
    if (chunk.isEmpty())
        return;
    if (!m_inDoc) {
        m_inDoc = true;
        Q_EMIT DocBegin();
    }
    // The chunk goes to the stream when one is set and is emitted as DocData either way;
    // THttpFetch ignores DocData when it has a sink.
    if (RcvdStream)
        RcvdStream->write(chunk);
    Q_EMIT DocData(chunk);
}

void THttpCli::Get()
{
    // Get runs a nested event loop, so a second call can arrive from an event handler before the
    // first one returns.
    if (m_reply)
        throw EHttpError{0, QStringLiteral("Request already running")};
    const QUrl url(URL);
    m_hostName = url.host();
    const QString scheme = url.scheme().toLower();
    Q_EMIT Trace(QStringLiteral("GET ") + URL);
    // Only web addresses go out; any other scheme is a failed request.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        // The request is reported done with a nonzero error and no exception; state and flags stay
        // as they were.
        Q_EMIT RequestDone(httpGet, int(QNetworkReply::ProtocolUnknownError));
        return;
    }
    // Created on first use as the client's child and reused for later requests.
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    if (!Agent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, Agent);
    // Flags from the last request are reset before the state change is signalled.
    m_inHeader = false;
    m_inDoc = false;
    m_aborting = false;
    SetState(hsWaitingHeader);
    Q_EMIT Command(QStringLiteral("GET ") + url.toString(QUrl::RemoveFragment));
    Q_EMIT SendBegin();
    // Blocks this call until the reply finishes while still delivering events, so Abort and the
    // time-out can run meanwhile.
    QEventLoop loop;
    m_reply = m_manager->get(request);
    QNetworkReply *reply = m_reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, &THttpCli::HeadersArrived);
    connect(reply, &QNetworkReply::readyRead, this, &THttpCli::ReadBody);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) { Q_EMIT SendData(sent); });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    Q_EMIT SendEnd();
    loop.exec();

    // A finished reply with a known status still reports its headers if metaDataChanged was not
    // seen.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        HeadersArrived();
    // m_aborting covers an abort whose reply ended with another error; an aborted reply's
    // remaining body is not read.
    const bool aborted = m_aborting || reply->error() == QNetworkReply::OperationCanceledError;
    if (!aborted)
        ReadBody();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    const int error = reply->error() == QNetworkReply::NoError ? 0 : int(reply->error());
    // Once headers arrived, listeners always see a DocBegin/DocEnd pair, even when no body bytes
    // came.
    if (m_inDoc) {
        m_inDoc = false;
        Q_EMIT DocEnd();
    } else if (m_inHeader) {
        Q_EMIT DocBegin();
        Q_EMIT DocEnd();
    }
    m_inHeader = false;
    m_aborting = false;
    // deleteLater defers the deletion to the event loop; clearing m_reply lets the next Get start.
    reply->deleteLater();
    m_reply = nullptr;
    // The state is ready before RequestDone, so handlers see an idle client.
    SetState(hsReady);
    // An abort outranks an error status; a status of 400 or above is passed as the error and then
    // thrown.
    if (aborted) {
        Q_EMIT RequestDone(httpAbort, error);
    } else if (status >= 400) {
        Q_EMIT RequestDone(httpGet, status);
        throw EHttpError{status, reason};
    } else {
        Q_EMIT RequestDone(httpGet, error);
    }
}

void THttpCli::Abort()
{
    if (!m_reply)
        return;
    // m_aborting tells Get to report httpAbort; abort() makes the reply finish, which quits Get's
    // loop.
    m_aborting = true;
    SetState(hsAborting);
    m_reply->abort();
}

// ---- THttpFetch -------------------------------------------------------------

THttpFetch::THttpFetch(QObject *owner) : m_owner(owner), m_client(new THttpCli(owner))
{
    // The handlers use the owner as context, so they stop when the owner is destroyed; the client
    // is the owner's child as well.
    QObject::connect(m_client, &THttpCli::HeaderBegin, m_owner, [this] { m_inReply = true; });
    QObject::connect(m_client, &THttpCli::DocData, m_owner, [this](const QByteArray &chunk) {
        if (!m_client->RcvdStream)
            m_fetched += chunk;
    });
    QObject::connect(m_client, &THttpCli::DocEnd, m_owner, [this] { m_inReply = false; });
    // An abort always fails the fetch, but it counts as a user abort only when the time-out did
    // not cause it. Any nonzero error, including a status of 400 or above, fails the fetch too.
    QObject::connect(m_client, &THttpCli::RequestDone, m_owner, [this](THttpRequest request, int error) {
        if (request == httpAbort) {
            m_failed = true;
            if (!m_timedOut)
                m_aborted = true;
        } else if (error != 0) {
            m_failed = true;
        }
    });
}

bool THttpFetch::Run(const QString &url, QIODevice *sink)
{
    if (m_running) {
        // The client takes one request at a time; the one running goes on.
        if (OnHttpError)
            OnHttpError(0, QStringLiteral("Request already running"));
        return false;
    }
    WaitCursor wait;
    m_running = true;
    // The timer sets m_timedOut before aborting, so the RequestDone handler leaves m_aborted
    // alone. TimeOut is in seconds; 0 or less starts no timer.
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(TimeOut * 1000);
    QObject::connect(&timer, &QTimer::timeout, [this] {
        m_failed = true;
        m_timedOut = true;
        m_client->Abort();
    });
    // m_aborted is not reset here, so a user abort stays visible until ClearAborted.
    m_inReply = false;
    m_failed = false;
    m_timedOut = false;
    m_client->URL = url;
    m_client->Agent = UserAgent;
    // With a sink, the body goes to the stream and m_fetched stays empty.
    m_client->RcvdStream = sink;
    m_fetched.clear();
    if (TimeOut > 0)
        timer.start();
    // Clears the sink and the busy flag however Get leaves, including through exceptions other
    // than EHttpError, which reach the caller.
    struct Finish
    {
        THttpFetch *f;
        ~Finish()
        {
            f->m_client->RcvdStream = nullptr;
            f->m_running = false;
        }
    } finish{this};
    try {
        m_client->Get();
    } catch (const EHttpError &e) {
        m_failed = true;
        if (OnHttpError)
            OnHttpError(e.Code, e.Reason);
    }
    timer.stop();
    return !m_failed;
}

bool THttpFetch::GetRemoteURL(const QString &url, QString &text)
{
    // With WebActive off, nothing is sent and text keeps its old value.
    if (!WebActive)
        return false;
    text.clear();
    if (!Run(url, nullptr))
        return false;
    // The collected bytes are decoded by DecodeHtmlBytes.
    text = DecodeHtmlBytes(m_fetched);
    return true;
}

bool THttpFetch::FetchUrlToFile(const QString &url, const QString &fileName)
{
    if (!WebActive)
        return false;
    QSaveFile file(fileName);
    // Failing to open or commit the file throws EInOutError; a failed fetch calls cancelWriting
    // and returns false.
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(QStringLiteral("Cannot create file: ") + fileName);
    const bool ok = Run(url, &file);
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        throw EInOutError(QStringLiteral("Cannot write file: ") + fileName);
    return true;
}

void THttpFetch::Abort()
{
    // Only a running fetch is aborted. m_failed and m_aborted are set here too, so the result
    // counts as a user abort before RequestDone arrives.
    if (!m_running)
        return;
    m_failed = true;
    m_aborted = true;
    m_client->Abort();
}
