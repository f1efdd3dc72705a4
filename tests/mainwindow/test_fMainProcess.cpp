/*
 * Starts real copies of the program as child processes, each with its own home folder, and checks
 * what they write to an event log. Copy sets the child's environment so it uses the given home,
 * writes its events to events.log there and draws offscreen, then starts it at once. Tests poll
 * that log with waitForEvent and kill the child when done. The second test kills a copy that is
 * holding its deferred startup, then reopens that copy's registry database in this process to see
 * how the next start reacts.
 */
#include "FrameFixture.h"
#include "uStartupState.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Longest wait, in milliseconds, for an event to appear or for a killed child to finish.
constexpr int WaitMs = 60000;

// One copy of the program with its own home folder and event log.
class Copy
{
public:
    Copy(const QString &home, const QStringList &arguments, bool holdStartup = false)
        : m_log(QDir(home).filePath(QStringLiteral("events.log")))
    {
        // A log left by an earlier run in the same home would let waitForEvent succeed before the
        // new child wrote anything.
        QFile::remove(m_log);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VANTOR_HOME"), home);
        env.insert(QStringLiteral("VANTOR_TEST_LOG"), m_log);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (holdStartup)
            env.insert(QStringLiteral("VANTOR_TEST_HOLD_STARTUP"), QStringLiteral("1"));
        m_process.setProcessEnvironment(env);
        // The child's error output goes to this test's own, so its messages show up next to a
        // failure.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VANTOR_PROGRAM), arguments);
    }
    ~Copy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(WaitMs);
        }
    }
    // Reads the whole log on each call, one event per non-empty line; a log not yet created reads
    // as no events.
    QStringList events() const
    {
        QFile f(m_log);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    bool waitForEvent(const QString &event) const
    {
        QDeadlineTimer deadline(WaitMs);
        // Polls every 50 ms. When the child has exited or the deadline has passed, the log is read
        // once more, since the last event may have landed just before the exit.
        while (!events().contains(event)) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return events().contains(event);
            QThread::msleep(50);
        }
        return true;
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(WaitMs);
    }

private:
    QString m_log;
    QProcess m_process;
};

QString makeFile(const QTemporaryDir &dir, const char *name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    testsupport::writeFile(path, "<html></html>");
    return path;
}

} // namespace

TEST(FrameProcess, ArgumentOneOpensAnExistingDocumentOnly)
{
    QTemporaryDir files;
    struct Case { QString argument; bool opens; };
    const Case cases[] = {
        {makeFile(files, "page.htm"), true},
        {makeFile(files, "tool.exe"), false},
        {files.filePath(QStringLiteral("missing.htm")), false},
    };
    for (const Case &c : cases) {
        QTemporaryDir home; // killed copies leave their crash flags behind
        Copy copy(home.path(), {c.argument});
        ASSERT_TRUE(copy.waitForEvent(QStringLiteral("started"))) << copy.events().join('|').toStdString();
        // Keeps only the open events, so an argument that opens yields exactly one line, open plus
        // its path, and any other argument yields none.
        const QStringList opened = copy.events().filter(QRegularExpression(QStringLiteral("^open ")));
        EXPECT_EQ(opened, c.opens ? QStringList{QStringLiteral("open ") + c.argument} : QStringList())
            << c.argument.toStdString();
        copy.kill();
    }
}

TEST_F(FrameTest, AStartKilledInTheDeferredStartupAsksTheRepairQuestionNextTime)
{
    QTemporaryDir home;
    {
        Copy copy(home.path(), {}, true);
        ASSERT_TRUE(copy.waitForEvent(QStringLiteral("holding"))) << copy.events().join('|').toStdString();
        copy.kill();
    }
    // The next start, in this process, over the killed copy's registry.
    delete VantorOptions;
    // The fixture's key is closed before the database is switched, so the options built next read
    // the killed copy's registry.db.
    CloseRegistryKey(VantorReg);
    ASSERT_TRUE(RegistryDatabase::open(QDir(home.path()).filePath(QStringLiteral("registry.db"))));
    VantorOptions = new TVantorOptions;
    // The killed copy never finished its startup, so the options must report it as not loaded and
    // crashed.
    EXPECT_FALSE(VantorOptions->VantorLoaded());
    EXPECT_TRUE(VantorOptions->VantorCrashed());
    // Answers yes to the repair question, which must then turn off both starting with a new
    // document and reopening files.
    prompts.yes = true;
    startFrame();
    EXPECT_EQ(prompts.asked, QStringList{StartupRepairQuestion});
    EXPECT_FALSE(VantorOptions->StartWithNewDoc());
    EXPECT_FALSE(VantorOptions->ReopenFiles());
    EXPECT_EQ(documents.newFromNormal, 0);
    EXPECT_TRUE(VantorOptions->VantorLoaded());
}
