#pragma once
// Starts an external program: the program named by CommandLine with the
// arguments of Parameters (split at blanks, double quotes keeping words
// together; no shell runs and nothing is cut), optionally through the desktop's default application for a
// document, optionally waiting for it to end.
//
// Linux has no window styles for a started program: WindowStyle is kept but
// ignored. Priorities become nice values: idle 19, high -5, real-time -20;
// a raise the user may not make leaves the program at normal priority.
#include <QObject>
#include <QString>
#include <QStringList>

class QEventLoop;
class QProcess;

enum TPriorityClass { pcNormal, pcIdle, pcHigh, pcRealTime };
enum TWaitStyle { wRegular, wSuspend };
enum TWindowStyle { wsNorm, wsMinimize, wsMaximize, wsHide, wsMinNoActivate, wsShowNoActivate };

// Error codes GetErrorCode gives besides the system's errno values.
inline constexpr int ExecErrorNoAssociation = 1155;

class TExecFile : public QObject
{
    Q_OBJECT
public:
    explicit TExecFile(QObject *Owner = nullptr);
    ~TExecFile() override;

    QString CommandLine;
    QString Parameters;
    bool Associate = false;
    TPriorityClass Priority = pcNormal;
    bool Wait = false;
    TWaitStyle WaitStyle = wRegular;
    TWindowStyle WindowStyle = wsNorm;

    // Starts the program; false (with OnFail and an error code) when it
    // could not be started. With Wait it returns when the program has ended,
    // or, for wRegular, when a quit request arrives meanwhile: the request is
    // then passed on once the wait is over, so the frame closes as usual.
    bool Execute();
    // errno of the last failed start (ENOENT, EACCES, ...) or
    // ExecErrorNoAssociation.
    int GetErrorCode() const { return m_errorCode; }
    bool Waiting() const { return m_waiting; }
    bool Finished() const { return m_finished; }
    // The program found through the file's type by the last Associate.
    QString AssociatedProgram() const { return m_associated; }

    // The desktop's default program for a document, through its type's
    // default application entry; empty when there is none.
    static QString FindAssociatedProgram(const QString &Document);

signals:
    void OnFail();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    bool start(const QString &Program, const QStringList &Arguments);
    void waitForEnd();
    void fail(int code);

    QProcess *m_process = nullptr;
    QEventLoop *m_loop = nullptr;
    int m_errorCode = 0;
    bool m_waiting = false;
    bool m_finished = false;
    bool m_quitRequested = false;
    QString m_associated;
};
