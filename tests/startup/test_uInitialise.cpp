/*
 * Tests the start-up rules of the built program. HasStartupSwitch is checked directly. VantorCopy
 * runs real copies of the program, each with a shared temporary home, an offscreen display and its
 * own event log file. StartupRules seeds options into that home's registry before starting copies.
 * It then watches the logged events, such as "started", "front", "open <path>", "closing" and
 * "shown <class>". It talks to the copy that owns the instance socket through TInstanceClient.
 * Each test ends by asking that copy to close and checking that it exits cleanly.
 */
#include "uSystemHelpers.h"
#include "uInitialise.h"
#include "uInstance.h"
#include "uOneInstance.h"
#include "uRegistry.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

TEST(StartupSwitch, MatchesWholeArgumentsAfterTheProgramNameInAnyCase)
{
    // Each row lists the command line and whether "/m" is found. Only whole arguments after the
    // first match, and case does not matter.
    struct Case { QStringList args; bool found; };
    const Case cases[] = {
        {{"vantor", "/m"}, true},
        {{"vantor", "page.htm", "/M"}, true},
        {{"vantor", "/nf", "/m", "x"}, true},
        {{"vantor"}, false},
        {{"/m"}, false}, // the program name itself is not an argument
        {{"vantor", "/mm"}, false},
        {{"vantor", "-m"}, false},
        {{"vantor", " /m"}, false},
        {{"vantor", "/m.htm"}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HasStartupSwitch(c.args, QStringLiteral("/m")), c.found) << c.args.join(' ').toStdString();
}

namespace {

// The bound in milliseconds for every wait on a copy: its start, its end or a logged event.
constexpr int WaitMs = 60000;

// One running copy of the program with its own event log.
class VantorCopy
{
public:
    VantorCopy(const QString &home, const QString &name, const QStringList &arguments)
        : m_log(QDir(home).filePath(name + QStringLiteral(".log")))
    {
        // Each copy inherits the test's environment, with the home, its log path and the offscreen
        // platform overridden.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VANTOR_HOME"), home);
        env.insert(QStringLiteral("VANTOR_TEST_LOG"), m_log);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VANTOR_PROGRAM), arguments);
    }

    ~VantorCopy()
    {
        // A copy still running when the test ends is killed, so a failed test does not leave
        // processes behind.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(WaitMs);
        }
    }

    QStringList events() const
    {
        QFile f(m_log);
        // Before a copy writes anything the log does not exist, which reads as no events.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Waits until the log holds Event at least Count times.
    bool waitForEvent(const QString &event, int count = 1) const
    {
        QDeadlineTimer deadline(WaitMs);
        // The log is polled every 50 ms. An event line must occur Count times in total, not Count
        // times since the call.
        while (events().count(event) < count) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return events().count(event) >= count;
            QThread::msleep(50);
        }
        return true;
    }

    bool waitForEnd(int timeoutMs = WaitMs) { return m_process.waitForFinished(timeoutMs); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    int exitCode() const { return m_process.exitCode(); }
    QProcess::ExitStatus exitStatus() const { return m_process.exitStatus(); }

private:
    QString m_log;
    QProcess m_process;
};

class StartupRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The old value is kept for TearDown. The socket path is taken after VANTOR_HOME points at
        // the temporary home, the same home every copy is given.
        m_savedHome = qgetenv("VANTOR_HOME");
        qputenv("VANTOR_HOME", m_home.path().toUtf8());
        m_socket = instanceSocketPath(OneInstanceName);
    }

    void TearDown() override
    {
        // The test process switches to another database file in the home, leaving registry.db to
        // the copies.
        RegistryDatabase::open(QDir(m_home.path()).filePath(QStringLiteral("unused.db")));
        qputenv("VANTOR_HOME", m_savedHome);
    }

    // Writes a value into the registry the copies will read.
    void seedOption(const QString &subKey, const QString &name, bool value)
    {
        // The home's registry file is reopened before every write, so the value lands where the
        // copies read.
        ASSERT_TRUE(RegistryDatabase::open(QDir(m_home.path()).filePath(QStringLiteral("registry.db"))));
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Pelidor\\Vantor6\\") + subKey, true));
        reg.WriteBool(name, value);
    }

    std::unique_ptr<VantorCopy> start(const QString &name, const QStringList &arguments = {})
    {
        return std::make_unique<VantorCopy>(m_home.path(), name, arguments);
    }

    // Starts the first copy and waits until it has finished starting.
    std::unique_ptr<VantorCopy> startFirst()
    {
        auto first = start(QStringLiteral("first"));
        EXPECT_TRUE(first->waitForEvent(QStringLiteral("started"))) << first->events().join('|').toStdString();
        return first;
    }

    // Asks the copy that owns the instance name to close, and waits for it.
    void closeFirst(VantorCopy &first)
    {
        TInstanceClient client(m_socket);
        // The close request is expected to be answered with "0" before the copy exits normally
        // with code 0.
        EXPECT_EQ(client.request(InstanceProtocol::Close), QByteArray("0"));
        EXPECT_TRUE(first.waitForEnd());
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
    }

    QTemporaryDir m_home;
    QByteArray m_savedHome;
    QString m_socket;
};

} // namespace

TEST_F(StartupRules, WithTheOneCopyOptionASecondCopyEndsUnlessGivenM)
{
    seedOption(QStringLiteral("Options\\Save"), QStringLiteral("AllowMultiVantor"), true);
    auto first = startFirst();

    // Arguments that are not the switch do not let the copy go on.
    const QStringList refused[] = {{}, {QStringLiteral("/mm")}, {QStringLiteral("-m"), QStringLiteral("/nf")}};
    // Each refused copy should add one more "front" to the first copy's log, so the expected count
    // grows across both loops.
    int fronts = 0;
    for (const QStringList &arguments : refused) {
        auto second = start(QStringLiteral("refused"), arguments);
        ASSERT_TRUE(second->waitForEnd()) << arguments.join(' ').toStdString();
        EXPECT_EQ(second->exitCode(), 0);
        // A refused copy exits with code 0 before logging anything at all.
        EXPECT_TRUE(second->events().isEmpty()) << second->events().join('|').toStdString();
        EXPECT_TRUE(first->waitForEvent(QStringLiteral("front"), ++fronts));
    }

    // "/M" in any position lets it run with a frame of its own.
    const QStringList allowed[] = {{QStringLiteral("/M")}, {QStringLiteral("page.htm"), QStringLiteral("/m")}};
    for (const QStringList &arguments : allowed) {
        auto second = start(QStringLiteral("allowed"), arguments);
        EXPECT_TRUE(second->waitForEvent(QStringLiteral("started"))) << arguments.join(' ').toStdString();
        EXPECT_TRUE(first->waitForEvent(QStringLiteral("front"), ++fronts));
        EXPECT_TRUE(second->running());
    }
    closeFirst(*first);
}

TEST_F(StartupRules, TwoCopiesStartedTogetherLeaveExactlyOne)
{
    seedOption(QStringLiteral("Options\\Save"), QStringLiteral("AllowMultiVantor"), true);
    auto a = start(QStringLiteral("a"));
    auto b = start(QStringLiteral("b"));
    // One of them ends; the other runs on as the first copy.
    QDeadlineTimer deadline(WaitMs);
    // Both copies are waited on in turns of 25 ms until either one ends or the deadline passes.
    while (!a->waitForEnd(25) && !b->waitForEnd(25) && !deadline.hasExpired()) {
    }
    // Exactly one must still be running; the ended copy's log must be empty and the survivor must
    // have been woken.
    ASSERT_NE(a->running(), b->running());
    VantorCopy &survivor = a->running() ? *a : *b;
    VantorCopy &ended = a->running() ? *b : *a;
    EXPECT_EQ(ended.exitCode(), 0);
    EXPECT_TRUE(ended.events().isEmpty());
    EXPECT_TRUE(survivor.waitForEvent(QStringLiteral("started")));
    EXPECT_TRUE(survivor.waitForEvent(QStringLiteral("front")));
    closeFirst(survivor);
}

TEST_F(StartupRules, WithoutTheOptionEveryCopyRunsAndWakesTheFirst)
{
    auto first = startFirst();
    auto second = start(QStringLiteral("second"));
    EXPECT_TRUE(second->waitForEvent(QStringLiteral("started")));
    EXPECT_TRUE(first->waitForEvent(QStringLiteral("front")));
    // The second copy does not take over the name: the first still answers.
    TInstanceClient client(m_socket);
    // The probe still reaches the first copy, which is answered with "1" while the second copy
    // runs.
    EXPECT_EQ(client.request(InstanceProtocol::Probe), QByteArray("1"));
    closeFirst(*first);
    EXPECT_TRUE(second->running());
}

TEST_F(StartupRules, FirstCopyAnswersProbeExecuteAndClose)
{
    auto first = startFirst();
    {
        TInstanceClient client(m_socket);
        ASSERT_TRUE(client.isConnected());
        EXPECT_EQ(client.request(InstanceProtocol::Probe), QByteArray("1"));
        const QString wanted = QDir(m_home.path()).filePath(QStringLiteral("site/index file.htm"));
        // Only the last path in the execute request is expected to be opened; the path before it
        // must not appear in the log.
        EXPECT_EQ(client.execute({QStringLiteral("[FileOpen]"), QStringLiteral("/tmp/not-this.htm"), wanted}),
                  QByteArray("0"));
        // An empty execute request is also answered with "0" and opens nothing.
        EXPECT_EQ(client.execute({}), QByteArray("0"));
        EXPECT_TRUE(first->waitForEvent(QStringLiteral("open ") + wanted));
        const QStringList opened = first->events().filter(QRegularExpression(QStringLiteral("^open ")));
        // The file name holds a space and must arrive whole, in exactly one "open" event.
        EXPECT_EQ(opened, QStringList({QStringLiteral("open ") + wanted}));
    }
    closeFirst(*first);
    EXPECT_TRUE(first->events().contains(QStringLiteral("closing")));

    // The ended copy has freed the name: the next copy is a first copy again.
    auto next = start(QStringLiteral("next"));
    EXPECT_TRUE(next->waitForEvent(QStringLiteral("started")));
    TInstanceClient client(m_socket);
    // The new copy owns the socket again once the first has closed and freed the name.
    EXPECT_EQ(client.request(InstanceProtocol::Probe), QByteArray("1"));
    closeFirst(*next);
}

TEST_F(StartupRules, OptionsChooseTheMainFrameClass)
{
    struct Case { bool lowMemDoc; bool useIE; const char *frame; };
    // The browser case is only run when IEAvailable() reports a positive value; otherwise its
    // frame is null and the case is skipped.
    const bool ie = IEAvailable() > 0;
    // LowMemDoc selects TfrmMain whatever UseIEPavix holds; without it, UseIEPavix picks between
    // the Pavix and IE frames.
    const Case cases[] = {
        {true, true, "TfrmMain"},
        {false, false, "TfrmMainPavix"},
        {false, true, ie ? "TfrmMainIE" : nullptr}, // without the browser an error box would wait
    };
    for (const Case &c : cases) {
        if (!c.frame)
            continue;
        seedOption(QStringLiteral("Options\\Editing"), QStringLiteral("LowMemDoc"), c.lowMemDoc);
        seedOption(QStringLiteral("Options\\Pavix"), QStringLiteral("UseIEPavix"), c.useIE);
        auto copy = start(QStringLiteral("frame"));
        EXPECT_TRUE(copy->waitForEvent(QStringLiteral("started")));
        // The frame shown must be the first event the copy logs.
        EXPECT_EQ(copy->events().value(0), QStringLiteral("shown ") + QLatin1String(c.frame));
        closeFirst(*copy);
        // Every case reuses the log name "frame", so the old log is removed; otherwise value(0)
        // would still read the previous case's line.
        QFile::remove(QDir(m_home.path()).filePath(QStringLiteral("frame.log")));
    }
}
