#pragma once
// The HTTP client of the view controls: one GET at a time, synchronous for
// the caller, pumping the event queue while it waits so the window stays
// live and a stop button can call Abort.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

enum TMyHttpState { hsReady, hsNotConnected, hsDnsLookup, hsWaitingHeader, hsWaitingBody, hsAborting };

// What ends a request in RequestDone.
enum THttpRequest { httpGet, httpAbort };

// A reply with status 400 or above, or a request the client refused.
struct EHttpError
{
    int Code = 0;
    QString Reason;
};

// The client itself. Its signals are the events the controls re-publish;
// their sender is the client.
class THttpCli : public QObject
{
    Q_OBJECT
public:
    explicit THttpCli(QObject *owner);
    ~THttpCli() override;

    QString URL;
    QString Agent;
    // Where a GET writes the body; none keeps it to the DocData signal.
    QIODevice *RcvdStream = nullptr;

    // Runs the request to its end. Throws EHttpError for a reply of 400 or
    // above and when a request is already running.
    void Get();
    void Abort();
    TMyHttpState State() const { return m_state; }
    QString HostName() const { return m_hostName; }

Q_SIGNALS:
    void Trace(const QString &text);
    void HeaderData(const QByteArray &line);
    void Command(const QString &command);
    void HeaderBegin();
    void HeaderEnd();
    void DocBegin();
    void DocData(const QByteArray &chunk);
    void DocEnd();
    void SendBegin();
    void SendData(qint64 sent);
    void SendEnd();
    void StateChange(TMyHttpState state);
    void RequestDone(THttpRequest request, int error);

private:
    void SetState(TMyHttpState s);
    void ReadBody();
    void HeadersArrived();

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    TMyHttpState m_state = hsReady;
    bool m_aborting = false;
    bool m_inHeader = false;
    bool m_inDoc = false;
    QString m_hostName;
};

// One control's fetch state over its own client: time-out, abort, errors
// and the fetched text.
class THttpFetch
{
public:
    explicit THttpFetch(QObject *owner);

    // The body of url in text; false when the fetch failed or was aborted,
    // or when WebActive is off (then nothing is sent).
    bool GetRemoteURL(const QString &url, QString &text);
    // url written to fileName; false when the fetch failed. The file is
    // replaced only by a complete body: a failure leaves an existing file
    // of that name as it was and no partial file.
    bool FetchUrlToFile(const QString &url, const QString &fileName);
    void Abort();

    THttpCli *Client() const { return m_client; }
    TMyHttpState HttpState() const { return m_client->State(); }
    bool Aborted() const { return m_aborted; }
    void ClearAborted() { m_aborted = false; }
    bool Busy() const { return m_running; }

    bool WebActive = false;
    int TimeOut = 0;
    QString UserAgent;
    std::function<void(int code, const QString &reason)> OnHttpError;

private:
    bool Run(const QString &url, QIODevice *sink);

    QObject *m_owner;
    THttpCli *m_client;
    QByteArray m_fetched;
    bool m_failed = false;
    bool m_inReply = false;
    bool m_aborted = false;
    bool m_timedOut = false;
    bool m_running = false;
};
