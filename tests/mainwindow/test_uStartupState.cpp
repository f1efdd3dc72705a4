/*
 * Tests the startup decisions: whether the last run ended badly, which documents open first, what
 * the command line asks for, and the registry values holding this state. CheckCrashFlags,
 * PlanFirstDocuments and CommandLineAction take plain values and are checked by tables.
 * StartupRegistry gives each test its own registry database and TVantorOptions, and its tests
 * follow the order a start uses: BeginStartupCrashCheck, then ApplyStartupRepair if asked, then
 * MarkStartupFinished, and MarkClosedNormally at exit.
 */
#include "uStartupState.h"
#include "uOptions.h"
#include "uRegistry.h"
#include "uVantorReg.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

TEST(CrashFlags, LastRunDecidesTheStartupCheck)
{
    // Fields: the last run finished loading, it crashed, the notice is enabled, and this is a
    // second copy.
    struct Case { bool loaded, crashed, show, second; TCrashCheck expected; };
    // A run that never finished loading asks the repair question whatever the other flags are; the
    // notice needs a finished crashed run, the notice enabled and a first copy.
    const Case cases[] = {
        {true, false, true, false, TCrashCheck::Normal},
        {true, true, true, false, TCrashCheck::ShowCrashNotice},
        {true, true, false, false, TCrashCheck::Normal},
        {true, true, true, true, TCrashCheck::Normal}, // a second copy never shows the notice
        {false, true, true, false, TCrashCheck::AskRepair},
        {false, true, true, true, TCrashCheck::AskRepair},
        {false, false, false, false, TCrashCheck::AskRepair},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckCrashFlags(c.loaded, c.crashed, c.show, c.second), c.expected)
            << c.loaded << c.crashed << c.show << c.second;
}

TEST(FirstDocuments, OptionsAndTheReadMeMarkerChooseWhatOpens)
{
    // Inputs are the read-me marker, start with a new document, reopen files and the saved
    // comma-separated list; then the expected plan.
    struct Case { bool readMe, newDoc, reopen; const char *files; bool expReadMe, expNew; QStringList expReopen; };
    const QStringList two = {QStringLiteral("/a.htm"), QStringLiteral("/b.css")};
    // Empty list items are skipped, and in these cases a new document is planned only when neither
    // the read-me nor reopened files will open.
    const Case cases[] = {
        {false, true, true, "", false, true, {}},              // first run: a new document
        {false, true, false, "/a.htm,/b.css", false, true, {}}, // "/nf": nothing is reopened
        {false, true, true, "/a.htm,/b.css", false, false, two},
        {false, false, true, "/a.htm,,/b.css", false, false, two},
        {false, false, false, "/a.htm", false, false, {}},
        {true, true, true, "/a.htm,/b.css", true, false, two},  // read-me, then the session
        {true, true, true, "", true, false, {}},
    };
    for (const Case &c : cases) {
        const TFirstDocuments plan = PlanFirstDocuments(c.readMe, c.newDoc, c.reopen, QString::fromLatin1(c.files));
        EXPECT_EQ(plan.ReadMe, c.expReadMe) << c.files;
        EXPECT_EQ(plan.NewFromNormal, c.expNew) << c.files;
        EXPECT_EQ(plan.Reopen, c.expReopen) << c.files;
    }
}

TEST(CommandLine, OnlyAnExistingDocumentOrWebSiteFileOpens)
{
    QTemporaryDir dir;
    const auto make = [&](const char *name) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    };
    // Only .htm counts as a document here, in any case; the site extension is decided inside
    // CommandLineAction.
    const auto isDoc = [](const QString &ext) {
        return ext.compare(QLatin1String(".htm"), Qt::CaseInsensitive) == 0;
    };
    struct Case { QStringList args; TCommandLineAction expected; };
    // Only the first argument is looked at, and it must name an existing file, not a folder, so
    // /nf first leaves nothing to open.
    const Case cases[] = {
        {{}, TCommandLineAction::None},
        {{make("page.htm")}, TCommandLineAction::OpenDocument},
        {{make("PAGE2.HTM"), QStringLiteral("/nf")}, TCommandLineAction::OpenDocument},
        {{make("site.vws")}, TCommandLineAction::OpenWebSite},
        {{make("SITE2.VWS")}, TCommandLineAction::None}, // the site extension is matched exactly
        {{make("tool.exe")}, TCommandLineAction::None},
        {{dir.filePath(QStringLiteral("missing.htm"))}, TCommandLineAction::None},
        {{dir.path()}, TCommandLineAction::None},
        {{QStringLiteral("/nf"), make("later.htm")}, TCommandLineAction::None}, // only argument 1 counts
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandLineAction(c.args, isDoc), c.expected) << c.args.join(' ').toStdString();
}

namespace {

class StartupRegistry : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegistryDatabase::open(m_dir.filePath(QStringLiteral("registry.db"))));
        EnsureVantorReg();
        // Made after the database is open, so the options work on the temporary registry.
        m_options = std::make_unique<TVantorOptions>();
    }
    void TearDown() override
    {
        m_options.reset();
        CloseRegistryKey(VantorReg);
        RegistryDatabase::open();
    }
    QTemporaryDir m_dir;
    std::unique_ptr<TVantorOptions> m_options;
};

} // namespace

TEST_F(StartupRegistry, AStartKilledBeforeItFinishedAsksTheRepairQuestionNextTime)
{
    // No settings: a normal first start.
    EXPECT_EQ(BeginStartupCrashCheck(*m_options, false), TCrashCheck::Normal);
    // Killed here: the next start finds it unfinished.
    EXPECT_EQ(BeginStartupCrashCheck(*m_options, false), TCrashCheck::AskRepair);
    // The repair turns both start options off, as checked next.
    ApplyStartupRepair(*m_options);
    EXPECT_FALSE(m_options->StartWithNewDoc());
    EXPECT_FALSE(m_options->ReopenFiles());
    MarkStartupFinished(*m_options);
    // Finished but never closed: the crash notice, for a first copy only.
    EXPECT_EQ(BeginStartupCrashCheck(*m_options, true), TCrashCheck::Normal);
    MarkStartupFinished(*m_options);
    EXPECT_EQ(BeginStartupCrashCheck(*m_options, false), TCrashCheck::ShowCrashNotice);
    MarkStartupFinished(*m_options);
    // A normal close clears the crash state, so the next check is Normal.
    MarkClosedNormally(*m_options);
    EXPECT_EQ(BeginStartupCrashCheck(*m_options, false), TCrashCheck::Normal);
}

TEST_F(StartupRegistry, TheReadMeMarkerIsTakenOnceAndOnlyWhenItReadsNew)
{
    // With no version value written there is no marker to take.
    EXPECT_FALSE(TakeReadMeMarker());
    const struct { QString text; bool readMe; } cases[] = {
        {QStringLiteral("New"), true}, {QStringLiteral("new"), false}, {QStringLiteral("6.0"), false}};
    for (const auto &c : cases) {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QString(VantorProductKey), true));
        reg.WriteString(QStringLiteral("Version"), c.text);
        reg.CloseKey();
        EXPECT_EQ(TakeReadMeMarker(), c.readMe) << c.text.toStdString();
        ASSERT_TRUE(reg.OpenKey(QString(VantorProductKey), false));
        // Taking the marker deletes the value and any other text is left in place, so a second
        // take is false either way.
        EXPECT_EQ(reg.ValueExists(QStringLiteral("Version")), !c.readMe);
        EXPECT_FALSE(TakeReadMeMarker());
    }
}

TEST_F(StartupRegistry, VersionValuesGoUnderMain)
{
    // An empty third part leaves the version as given; a non-empty one is joined with a dot, so 6
    // and 02 give 6.02.
    WriteVersionValues(QStringLiteral("/p/"), QStringLiteral("6"), QString());
    TRegistry reg;
    // The values go under the Main subkey of the product key.
    ASSERT_TRUE(reg.OpenKey(QString(VantorProductKey) + QStringLiteral("\\Main"), false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("VantorPath")), QStringLiteral("/p/"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Version")), QStringLiteral("6"));
    WriteVersionValues(QStringLiteral("/p/"), QStringLiteral("6"), QStringLiteral("02"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Version")), QStringLiteral("6.02"));
}
