/*
 * Runs an external program and maps the desktop's notions onto Linux. Execute resolves CommandLine
 * to a file and starts it through start, attached when Wait is set and detached otherwise. If that
 * fails and Associate is set, FindAssociatedProgram asks xdg-mime for the document's default
 * application and starts it with the document as its first argument. With Wait, waitForEnd either
 * blocks outright or runs a nested event loop. During that loop an application-wide event filter
 * holds back quit requests until the wait ends.
 */
#include "uExecFile.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// pcNormal gives 0, and start reads 0 as "leave the priority alone". Example: pcHigh gives -5,
// which needs privilege to apply.
int niceValue(TPriorityClass priority)
{
    switch (priority) {
    case pcIdle:
        return 19;
    case pcHigh:
        return -5;
    case pcRealTime:
        return -20;
    case pcNormal:
        break;
    }
    return 0;
}

// The program file a name stands for, or the errno that explains why none.
QString resolveProgram(const QString &program, int &error)
{
    // A bare name such as "firefox" is searched on PATH. A name containing "/" is checked as a
    // path, relative to the current folder. A missing file gives ENOENT; a folder or a
    // non-executable file gives EACCES.
    error = 0;
    if (program.isEmpty()) {
        error = ENOENT;
        return QString();
    }
    if (!program.contains(u'/')) {
        const QString found = QStandardPaths::findExecutable(program);
        if (found.isEmpty())
            error = ENOENT;
        return found;
    }
    const QFileInfo info(program);
    if (!info.exists()) {
        error = ENOENT;
        return QString();
    }
    if (!info.isFile() || !info.isExecutable()) {
        error = EACCES;
        return QString();
    }
    return info.absoluteFilePath();
}
}

TExecFile::TExecFile(QObject *Owner) : QObject(Owner) {}

TExecFile::~TExecFile()
{
    // If the object dies while a wait is in progress, the application-wide filter is removed here
    // so it is not left pointing at a dead object.
    if (m_waiting)
        QCoreApplication::instance()->removeEventFilter(this);
}

void TExecFile::fail(int code)
{
    m_errorCode = code;
    emit OnFail();
}

bool TExecFile::start(const QString &Program, const QStringList &Arguments)
{
    int error = 0;
    const QString program = resolveProgram(Program, error);
    if (program.isEmpty()) {
        m_errorCode = error;
        return false;
    }
    // Any earlier process is deleted before a new one replaces it, and m_finished is reset for the
    // new run.
    delete m_process;
    m_process = new QProcess(this);
    m_process->setProgram(program);
    m_process->setArguments(Arguments);
    // The child shares this program's standard input and output instead of having them captured.
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setInputChannelMode(QProcess::ForwardedInputChannel);
    m_finished = false;
    connect(m_process, &QProcess::finished, this, [this] { m_finished = true; });
    qint64 pid = 0;
    const int nice = niceValue(Priority);
    if (Wait) {
        // The child sets its own priority before the program runs; a raise
        // the user may not make fails and leaves it at normal priority.
        if (nice != 0)
            m_process->setChildProcessModifier([nice] {
                // nice may legitimately return -1, so errno is cleared before the call. The result
                // is ignored either way.
                errno = 0;
                (void)::nice(nice);
            });
        m_process->start();
        if (!m_process->waitForStarted(-1)) {
            // FailedToStart maps to EACCES; every other start error maps to EIO.
            m_errorCode = m_process->error() == QProcess::FailedToStart ? EACCES : EIO;
            return false;
        }
        // The attached child has already set its own priority. Leaving pid at 0 means setpriority
        // below applies only to a detached start.
        pid = 0;
    } else if (!m_process->startDetached(&pid)) {
        m_errorCode = EACCES;
        return false;
    }
    // A started program that runs on its own gets its priority from here.
    if (nice != 0 && pid > 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(pid), nice);
    return true;
}

bool TExecFile::Execute()
{
    m_errorCode = 0;
    m_associated.clear();
    // Example: -a "b c" splits into the two arguments "-a" and "b c".
    const QStringList arguments = QProcess::splitCommand(Parameters);
    bool started = start(CommandLine, arguments);
    // CommandLine is then treated as a document. The associated program gets it as its first
    // argument, ahead of Parameters. Example: "page.html" becomes [program] "page.html" followed
    // by the parameters.
    if (!started && Associate) {
        m_associated = FindAssociatedProgram(CommandLine);
        if (m_associated.isEmpty())
            m_errorCode = ExecErrorNoAssociation;
        else
            started = start(m_associated, QStringList{CommandLine} + arguments);
    }
    if (!started) {
        // OnFail is emitted once, and only after every attempt has failed.
        fail(m_errorCode);
        return false;
    }
    if (Wait)
        waitForEnd();
    return true;
}

void TExecFile::waitForEnd()
{
    m_waiting = true;
    // wSuspend blocks inside waitForFinished, so no events are processed until the program ends.
    if (WaitStyle == wSuspend) {
        m_process->waitForFinished(-1);
    } else {
        m_quitRequested = false;
        QEventLoop loop;
        connect(m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        // The loop also ends if this object is destroyed meanwhile.
        connect(this, &TExecFile::destroyed, &loop, &QEventLoop::quit);
        QCoreApplication::instance()->installEventFilter(this);
        m_loop = &loop;
        // If the program has already ended, no finished signal will come to quit the loop, so the
        // loop is not entered.
        if (m_process->state() != QProcess::NotRunning)
            loop.exec();
        m_loop = nullptr;
        QCoreApplication::instance()->removeEventFilter(this);
        if (m_finished)
            QCoreApplication::processEvents();
        // A quit held back by eventFilter is posted again now, so the application still shuts
        // down.
        if (m_quitRequested)
            QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
    }
    m_waiting = false;
}

bool TExecFile::eventFilter(QObject *Watched, QEvent *Event)
{
    // Only Quit events sent to the application are caught, and only while waiting. Returning true
    // swallows the event.
    if (m_waiting && Watched == QCoreApplication::instance() && Event->type() == QEvent::Quit) {
        // Hold the request until the wait is over, then pass it on.
        m_quitRequested = true;
        if (m_loop)
            m_loop->quit();
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}

QString TExecFile::FindAssociatedProgram(const QString &Document)
{
    const QFileInfo info(Document);
    if (!info.exists())
        return QString();
    const QString mime = QMimeDatabase().mimeTypeForFile(info).name();
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return QString();
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
    // The query is given at most ten seconds.
    if (!query.waitForFinished(10000))
        return QString();
    const QString desktop = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // Only a desktop file name is accepted. An answer containing a path is refused.
    if (desktop.isEmpty() || desktop.contains(u'/'))
        return QString();
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktop);
    QFile file(entry);
    if (entry.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // The first Exec= line anywhere in the file is used. Only its first word is resolved, so
        // placeholders such as "%u" after it are dropped.
        if (line.startsWith(QStringLiteral("Exec="))) {
            const QStringList words = QProcess::splitCommand(line.mid(5));
            if (words.isEmpty())
                return QString();
            int error = 0;
            return resolveProgram(words.first(), error);
        }
    }
    return QString();
}
