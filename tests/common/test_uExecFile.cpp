// The program runner with real programs: a script that records its
// arguments and priority, a missing program, a document without an
// application, and waits during which events keep flowing.
#include "uExecFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Fixture for the runner tests. SetUp writes the recording script and picks the output path, and
// recorded() reads back what the script left there.
class ExecFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        script = dir.filePath(QStringLiteral("record.sh"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // First argument: the file to write; then one line per argument,
        // and last the niceness the program runs at.
        f.write("#!/bin/sh\nout=\"$1\"; shift\n: > \"$out.tmp\"\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.tmp\"; done\n"
                "nice >> \"$out.tmp\"\n[ -n \"$SLEEP\" ] && sleep \"$SLEEP\"\nmv \"$out.tmp\" \"$out\"\n");
        f.close();
        // Only the owner bits are set. The execute bit is what lets the runner start the script
        // directly; without it the start fails, like the non-executable document case below.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        out = dir.filePath(QStringLiteral("out.txt"));
    }
    // Returns an empty list while out.txt is absent. The script writes to a .tmp file and renames
    // it at the end, so a present out.txt always holds the full record. Empty parts are skipped,
    // so an empty argument would not show up.
    QStringList recorded()
    {
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir dir;
    QString script;
    QString out;
};

} // namespace

TEST_F(ExecFile, ArgumentsReachTheProgramUnsplitAndUncut)
{
    const QString longArg(300, u'x');
    TExecFile exec;
    exec.CommandLine = script;
    // The parameters mix a quoted phrase, a semicolon, a dollar sign and backticks. The expected
    // list shows that quotes group words and are removed, but no shell expansion or command
    // substitution takes place.
    exec.Parameters = out + QStringLiteral(" \"two words\" \"semi;colon\" $HOME `id` ") + longArg;
    exec.Wait = true;
    exec.Priority = pcIdle;
    QSignalSpy failed(&exec, &TExecFile::OnFail);
    ASSERT_TRUE(exec.Execute());
    EXPECT_TRUE(exec.Finished());
    EXPECT_EQ(failed.count(), 0);
    // The output path is consumed by the script's shift, so the record starts at the second
    // parameter. The last line is the niceness, 19 for pcIdle.
    EXPECT_EQ(recorded(), (QStringList{QStringLiteral("two words"), QStringLiteral("semi;colon"),
                                       QStringLiteral("$HOME"), QStringLiteral("`id`"), longArg,
                                       QStringLiteral("19")}));
}

TEST_F(ExecFile, FailuresGiveTheirCodeAndOneOnFail)
{
    // A file with an unknown extension and non-script contents. It serves as a command that cannot
    // be run directly and has no associated application.
    QFile document(dir.filePath(QStringLiteral("data.vantor-no-application")));
    ASSERT_TRUE(document.open(QIODevice::WriteOnly));
    document.write(QByteArray(64, '\x01'));
    document.close();
    // In every case Execute must return false, emit OnFail exactly once, and leave the listed code
    // in GetErrorCode. That is an errno value for a missing program or a non-executable file, and
    // ExecErrorNoAssociation when Associate asks for an application and none exists. An empty
    // command counts as a missing program.
    const struct
    {
        QString command;
        bool associate;
        int code;
    } cases[] = {
        {dir.filePath(QStringLiteral("missing-program")), false, ENOENT},
        {QStringLiteral("vantor-no-such-program-on-path"), false, ENOENT},
        {document.fileName(), false, EACCES},
        {document.fileName(), true, ExecErrorNoAssociation},
        {QString(), false, ENOENT},
    };
    for (const auto &c : cases) {
        TExecFile exec;
        exec.CommandLine = c.command;
        exec.Associate = c.associate;
        QSignalSpy failed(&exec, &TExecFile::OnFail);
        EXPECT_FALSE(exec.Execute()) << c.command.toStdString();
        EXPECT_EQ(failed.count(), 1) << c.command.toStdString();
        EXPECT_EQ(exec.GetErrorCode(), c.code) << c.command.toStdString();
    }
}

TEST_F(ExecFile, RegularWaitKeepsEventsFlowing)
{
    // SLEEP is set in this process's environment before Execute so the child inherits it. It
    // delays the record by one second, which gives the 20 ms timer time to fire during the wait.
    qputenv("SLEEP", "1");
    TExecFile exec;
    exec.CommandLine = script;
    exec.Parameters = out;
    exec.Wait = true;
    int ticks = 0;
    QTimer timer;
    // Only ticks that arrive while Waiting() is true are counted. A positive count therefore
    // proves that events were processed during the wait, not after it.
    QObject::connect(&timer, &QTimer::timeout, [&] { ticks += exec.Waiting() ? 1 : 0; });
    timer.start(20);
    ASSERT_TRUE(exec.Execute());
    qunsetenv("SLEEP");
    EXPECT_TRUE(exec.Finished());
    EXPECT_FALSE(exec.Waiting());
    EXPECT_GT(ticks, 0);
    // With no priority set and no parameters after the output path, the only recorded line is the
    // niceness, expected to be 0.
    EXPECT_EQ(recorded().value(0), QStringLiteral("0"));
}

namespace {
// Event filter on the application object that counts Quit events and swallows them, so counting
// them does not end the test program.
class QuitCounter : public QObject
{
public:
    int quits = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            ++quits;
            return true;
        }
        return false;
    }
};
}

TEST_F(ExecFile, QuitDuringARegularWaitEndsItAndIsPassedOn)
{
    // A three-second sleep, far longer than the 100 ms timer, so the Quit arrives while the
    // program is still running.
    qputenv("SLEEP", "3");
    TExecFile exec;
    exec.CommandLine = script;
    exec.Parameters = out;
    exec.Wait = true;
    // The posted Quit ends the wait early. Execute still returns true, but Finished stays false.
    QTimer::singleShot(100, [] { QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit)); });
    ASSERT_TRUE(exec.Execute());
    qunsetenv("SLEEP");
    EXPECT_FALSE(exec.Finished());
    EXPECT_FALSE(exec.Waiting());
    // Exactly one Quit must still be pending after Execute returns. This shows the runner neither
    // swallowed the event that ended its wait nor passed it on twice.
    QuitCounter counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(&counter);
    EXPECT_EQ(counter.quits, 1);
}
