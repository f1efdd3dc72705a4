/*
 * Checks the system helpers: deleting and listing folders, status callbacks, finding web browsers
 * through PATH and the XDG configuration and data folders, probing the browser-control library,
 * the recent-files list, temporary folders, a registry-stored program path, launching partner
 * programs, loading an animated cursor, and event sounds. The fixtures point process-wide state
 * (environment variables, the options object, the prompter, the download and status handlers) at
 * test-owned objects in SetUp and restore it in TearDown. Partner launches run real shell scripts,
 * whose output files are polled until they appear.
 */
#include "uSystemHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void touch(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class Folders : public ::testing::Test
{
protected:
    QTemporaryDir dir;
};

// Files, nested folders and the root itself are all removed.
TEST_F(Folders, DeleteFolderTreeRemovesAll)
{
    const QString root = dir.filePath("tree");
    QDir().mkpath(root + "/a/b");
    touch(root + "/a/b/f.txt");
    touch(root + "/g.txt");
    DeleteFolderTree(root);
    EXPECT_FALSE(QFileInfo::exists(root));
}

// A dot-named file is left in place, so its folder survives, while the plain subfolder is removed
// completely.
TEST_F(Folders, DeleteFolderTreeKeepsHiddenFiles)
{
    const QString root = dir.filePath("tree");
    QDir().mkpath(root + "/sub");
    touch(root + "/.hidden");
    touch(root + "/sub/plain");
    DeleteFolderTree(root);
    EXPECT_TRUE(QFileInfo::exists(root + "/.hidden"));
    EXPECT_FALSE(QFileInfo::exists(root + "/sub"));
}

// Links inside the tree are removed as links; the folder and file they point to outside the tree
// are kept.
TEST_F(Folders, DeleteFolderTreeNeverFollowsLinks)
{
    const QString outside = dir.filePath("outside");
    QDir().mkpath(outside);
    touch(outside + "/precious.txt");
    touch(dir.filePath("file.txt"));
    const QString root = dir.filePath("tree");
    QDir().mkpath(root);
    ASSERT_TRUE(QFile::link(outside, root + "/dirlink"));
    ASSERT_TRUE(QFile::link(dir.filePath("file.txt"), root + "/filelink"));
    DeleteFolderTree(root);
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(QFileInfo::exists(outside + "/precious.txt"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("file.txt")));
}

// ListFolder returns 0 and appends bare names, not full paths, to lists that may already hold
// entries, keeping folders and files apart; a missing folder also returns 0.
TEST_F(Folders, ListFolderNamesOnly)
{
    QDir().mkpath(dir.filePath("sub"));
    touch(dir.filePath("a.txt"));
    QStringList folders{"kept"}, files;
    EXPECT_EQ(ListFolder(dir.path(), folders, files), 0);
    EXPECT_EQ(folders, QStringList({"kept", "sub"}));
    EXPECT_EQ(files, QStringList({"a.txt"}));
    EXPECT_EQ(ListFolder(dir.filePath("missing"), folders, files), 0);
}

// ShowStatus adds two leading blanks before the text. With both handlers cleared, calls are
// ignored, and clearing them also keeps this test's lambdas from outliving their captured locals.
TEST(Status, HandlersReceiveTexts)
{
    QString status;
    int column = -1, line = -1;
    setStatusHandlers([&](const QString &text) { status = text; },
                      [&](int c, int l) { column = c; line = l; });
    ShowStatus("Ready");
    EXPECT_EQ(status, "  Ready");
    ReportCaretPosition(3, 7);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(line, 7);
    setStatusHandlers(nullptr, nullptr);
    ShowStatus("ignored");
    EXPECT_EQ(status, "  Ready");
}

// PATH and the two XDG folders point into the temporary folder, so only the scripts and files a
// test writes can be found; TearDown puts the saved values back.
class Browsers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedPath = qgetenv("PATH");
        savedConfig = qgetenv("XDG_CONFIG_HOME");
        savedData = qgetenv("XDG_DATA_HOME");
        QDir().mkpath(dir.filePath("bin"));
        QDir().mkpath(dir.filePath("config"));
        QDir().mkpath(dir.filePath("data/applications"));
        qputenv("PATH", dir.filePath("bin").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath);
        qputenv("XDG_CONFIG_HOME", savedConfig);
        qputenv("XDG_DATA_HOME", savedData);
    }
    // Writes an executable shell script that prints versionLine, which the search reads as the
    // program's version text.
    QString program(const QString &name, const QByteArray &versionLine)
    {
        const QString path = dir.filePath("bin/" + name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho '" + versionLine + "'\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    void write(const QString &name, const QByteArray &text)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir;
    QByteArray savedPath, savedConfig, savedData;
};

// Only the Default Applications entry counts, not Added Associations. The desktop file's Name
// comes from its Desktop Entry section, not from the action section, and the first word of Exec is
// looked up on PATH. The default browser comes first and known programs follow, each as "Name (Ver
// x)|path"; a version text with no number leaves just the name.
TEST_F(Browsers, DefaultBrowserFirstThenKnownPrograms)
{
    const QString firefox = program("firefox", "Mozilla Firefox 115.3.0esr");
    const QString custom = program("mybrowser", "MyBrowser version 2.5.1 (build 7)");
    program("opera", "no version here");
    write("config/mimeapps.list",
          "[Added Associations]\nx-scheme-handler/http=other.desktop;\n"
          "[Default Applications]\nx-scheme-handler/http=my.desktop;\n");
    write("data/applications/my.desktop",
          "[Desktop Entry]\nName=My Browser\nExec=mybrowser %u\n[Desktop Action new]\nName=Other\n");
    QString status;
    setStatusHandlers([&](const QString &text) { status = text; }, nullptr);
    QStringList list;
    EXPECT_TRUE(FindBrowsers(list));
    setStatusHandlers(nullptr, nullptr);
    EXPECT_EQ(status, "  Searching for WWW Browsers...");
    EXPECT_EQ(list, QStringList({"My Browser (Ver 2.5.1)|" + custom,
                                 "Firefox (Ver 115.3.0esr)|" + firefox,
                                 "Opera|" + dir.filePath("bin/opera")}));
}

// A default browser that is also a known program appears once.
TEST_F(Browsers, SameProgramListedOnce)
{
    const QString firefox = program("firefox", "Mozilla Firefox 99.0");
    write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=firefox.desktop\n");
    write("data/applications/firefox.desktop", "[Desktop Entry]\nName=Firefox\nExec=firefox %u\n");
    QStringList list;
    EXPECT_TRUE(FindBrowsers(list));
    EXPECT_EQ(list, QStringList({"Firefox (Ver 99.0)|" + firefox}));
}

// When nothing is found the result is false and stale entries are cleared from the list.
TEST_F(Browsers, NoneFound)
{
    write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=gone.desktop\n");
    QStringList list{"stale"};
    EXPECT_FALSE(FindBrowsers(list));
    EXPECT_TRUE(list.isEmpty());
}

// The browser control counts as there only when its library loads: a file
// of the right name that is no library is not enough.
TEST(BrowserControl, AvailableOnlyWhenTheLibraryLoads)
{
    QTemporaryDir dir;
    const QString fake = dir.filePath(QStringLiteral("libQt6WebEngineWidgets.so.6"));
    QFile file(fake);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a shared library");
    file.close();
    EXPECT_EQ(BrowserControlAvailable(fake), -1);
    EXPECT_EQ(BrowserControlAvailable(dir.filePath(QStringLiteral("missing.so"))), -1);

    // A library that does load: the C library every process already has.
    EXPECT_EQ(BrowserControlAvailable(QStringLiteral("libc.so.6")), 4);
    RegisterHelperServers();
}

} // namespace

#include "uDefinitions.h"
#include "uFolders.h"
#include "uGeneralHelpers.h"
#include "uOptions.h"
#include "uPathHelpers.h"
#include "uVantorReg.h"

#include "UiServicesStandIn.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTest>
#include <QtEndian>

namespace {

// The list holds the newest first and at most ten, so f1 falls off. Re-adding a path already
// listed leaves the order unchanged, while "/docs/F5.htm" counts as new because the comparison
// keeps case. The global list is cleared before and after so other tests start empty.
TEST(RecentFiles, NewestFirstAtMostTen)
{
    RecentFileList.clear();
    for (int i = 1; i <= 11; ++i)
        AddToRecentFiles(QString("/docs/f%1.htm").arg(i));
    ASSERT_EQ(RecentFileList.size(), 10);
    EXPECT_EQ(RecentFileList.first(), "/docs/f11.htm");
    EXPECT_EQ(RecentFileList.last(), "/docs/f2.htm");
    const QStringList before = RecentFileList;
    AddToRecentFiles("/docs/f5.htm");
    EXPECT_EQ(RecentFileList, before);
    // Paths differ by case on this system.
    AddToRecentFiles("/docs/F5.htm");
    EXPECT_EQ(RecentFileList.first(), "/docs/F5.htm");
    RecentFileList.clear();
}

TEST(TempFolders, TempDirIsThePrivateFolder)
{
    EXPECT_EQ(GetTempDir(), VantorFolders::tempFolder());
    EXPECT_EQ(GetTempFolder(), VantorFolders::tempFolder());
    EXPECT_TRUE(GetPreviewTempFileName().endsWith("/~vtprev.htm"));
    EXPECT_TRUE(GetTempDir().endsWith('/'));
}

// The program path is read from a registry value and is empty when the key is missing; the run
// call returns false in both states shown here. The key is deleted at the end so later runs start
// without it.
TEST(SiblingEditor, PathFromTheRegistry)
{
    TVantorReg *reg = EnsureVantorReg();
    reg->CloseKey();
    reg->DeleteKey("\\Software\\Pelidor\\Brevant");
    EXPECT_EQ(GetBrevantPath(), "");
    EXPECT_FALSE(RunBrevant());
    ASSERT_TRUE(reg->OpenKey("\\Software\\Pelidor\\Brevant\\General", true));
    reg->WriteString("Path", "/opt/brevant/brevant");
    EXPECT_EQ(GetBrevantPath(), "/opt/brevant/brevant");
    EXPECT_FALSE(RunBrevant());
    reg->CloseKey();
    reg->DeleteKey("\\Software\\Pelidor\\Brevant");
}

// Options, the program folder and the prompter for the tests below.
class ProgramFixture : public ::testing::Test
{
protected:
    // Records every question and answers with the answer field; error messages are dropped.
    class Prompter : public THelperPrompter
    {
    public:
        bool askYesNo(const QString &question) override
        {
            questions << question;
            return answer;
        }
        void showError(const QString &) override {}
        QStringList questions;
        bool answer = true;
    };

    // Installs test-owned options, prompter and download counter and creates the partner folder;
    // TearDown undoes each step and removes the folder together with any desktop files written
    // into it.
    void SetUp() override
    {
        ProgramFolder = VantorFolders::programFolder();
        options = std::make_unique<TVantorOptions>();
        VantorOptions = options.get();
        oldPrompter = setHelperPrompter(&prompter);
        setDownloadPageHandler([this](const QString &) { ++downloads; });
        QDir().mkpath(ProgramFolder + "Partner Applications");
    }
    void TearDown() override
    {
        setDownloadPageHandler(nullptr);
        setHelperPrompter(oldPrompter);
        VantorOptions = nullptr;
        QDir(ProgramFolder + "Partner Applications").removeRecursively();
    }
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A partner whose program records its arguments in a file.
    QString recordingPartner(const QString &name)
    {
        // The script writes its arguments to a temporary name and then renames it, so the poller
        // in waitForLines never reads a half-written file.
        const QString out = dir.filePath(name + ".args");
        const QString script = dir.filePath(name + ".sh");
        writeFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out.toUtf8() + ".tmp'\n"
                          "mv '" + out.toUtf8() + ".tmp' '" + out.toUtf8() + "'\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(ProgramFolder + "Partner Applications/" + name + ".desktop",
                  "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() + "\nExec=/bin/sh \"" + script.toUtf8()
                      + "\" %f\n");
        return out;
    }
    // Polls every 50 ms for up to 20 s while still processing events. A file that never appears
    // yields "<not run>", which fails any expected list.
    QStringList waitForLines(const QString &file)
    {
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(file) && timer.elapsed() < 20000)
            QTest::qWait(50);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {"<not run>"};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    std::unique_ptr<TVantorOptions> options;
    Prompter prompter;
    THelperPrompter *oldPrompter = nullptr;
    int downloads = 0;
};

// A path containing a blank reaches the partner as a single argument, and no question is asked.
TEST_F(ProgramFixture, PartnerGetsTheFileAsOneArgument)
{
    const QString out = recordingPartner("Paint Shop Pro");
    LaunchPaintShopPro("/pics/my picture.gif");
    EXPECT_EQ(waitForLines(out), QStringList({"/pics/my picture.gif"}));
    EXPECT_TRUE(prompter.questions.isEmpty());
}

// With no desktop file for the partner, a question is asked; a yes answer triggers the download
// handler once, a no answer does not.
TEST_F(ProgramFixture, MissingPartnerOffersTheDownload)
{
    LaunchLinkbot();
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions[0].startsWith("Linkbot is a suite of site management utilities"));
    EXPECT_EQ(downloads, 1);
    prompter.answer = false;
    LaunchPaintShopPro("x.gif");
    EXPECT_EQ(downloads, 1);
    LaunchInteractor(nullptr);
    EXPECT_TRUE(prompter.questions.last().startsWith("mBed Interactor is a graphical Dynamic HTML editor.You"));
}

// Returns fixed text, caret and selection state, and records select() arguments, which stay -1
// when it is never called.
class Document : public TInteractorDocument
{
public:
    QString text() const override { return m_text; }
    int caretOffset() const override { return m_caret; }
    bool hasSelection() const override { return m_selected; }
    void select(int start, int length) override
    {
        selStart = start;
        selLength = length;
    }
    QString m_text;
    int m_caret = 0;
    bool m_selected = false;
    int selStart = -1, selLength = -1;
};

// "<p>a</p>" is 8 characters, so the caret at 8 + block + 8 + 3 sits 3 characters inside the
// second block, which is selected from 8 + block + 8 for the block's length, and the partner gets
// no arguments. A caret just past the first block, or an existing selection, selects nothing.
TEST_F(ProgramFixture, InteractorSelectsTheBlockUnderTheCaret)
{
    const QString out = recordingPartner("Interactor");
    const QString block = QString(InteractorBlockStart) + "<div>x</div>" + InteractorBlockEnd;
    Document doc;
    doc.m_text = "<p>a</p>" + block + "<p>b</p>" + block;
    doc.m_caret = 8 + int(block.size()) + 8 + 3;
    LaunchInteractor(&doc);
    EXPECT_EQ(doc.selStart, 8 + int(block.size()) + 8);
    EXPECT_EQ(doc.selLength, int(block.size()));
    EXPECT_EQ(waitForLines(out), QStringList());

    Document outside;
    outside.m_text = doc.m_text;
    outside.m_caret = 8 + int(block.size()); // just past the first block
    LaunchInteractor(&outside);
    EXPECT_EQ(outside.selStart, -1);
    Document selected = doc;
    selected.m_selected = true;
    selected.selStart = -1;
    LaunchInteractor(&selected);
    EXPECT_EQ(selected.selStart, -1);
}

// The program gets the components folder path joined with the name, blank included, as its single
// argument.
TEST_F(ProgramFixture, RunComponentPassesTheComponentPath)
{
    const QString out = dir.filePath("component.args");
    const QString script = dir.filePath("runner.sh");
    writeFile(script, "#!/bin/sh\necho \"$1\" > '" + out.toUtf8() + ".tmp'; mv '" + out.toUtf8() + ".tmp' '"
                          + out.toUtf8() + "'\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RunComponent("my component.dll", script);
    EXPECT_EQ(waitForLines(out), QStringList({ProgramFolder + "components/my component.dll"}));
}

// Builds a RIFF chunk: id, body size as 4 little-endian bytes, body, and one pad byte when the
// size is odd; a 3-byte body gives 4 + 4 + 3 + 1 = 12 bytes.
QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    QByteArray size(4, 0);
    qToLittleEndian<quint32>(quint32(body.size()), size.data());
    QByteArray result = id + size + body;
    if (body.size() & 1)
        result.append('\0');
    return result;
}

// Saves the image as an icon and patches the header into a cursor, then wraps two copies as frames
// after a zeroed header chunk. The first frame's size and hot spot come back. LoadAnimatedCursor
// sets the busy cursor only while the animated cursor option is on.
TEST_F(ProgramFixture, AnimatedCursorBecomesTheBusyCursor)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray icon;
    QBuffer buffer(&icon);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "ICO"));
    icon[2] = 2; // a cursor, hot spot (3, 5)
    qToLittleEndian<quint16>(3, icon.data() + 10);
    qToLittleEndian<quint16>(5, icon.data() + 12);
    const QByteArray ani = "RIFF" + QByteArray(4, 0) + "ACON" + chunk("anih", QByteArray(36, 0))
        + chunk("LIST", "fram" + chunk("icon", icon) + chunk("icon", icon));
    QPoint hotSpot;
    const QImage frame = firstAniFrame(ani, &hotSpot);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(16, 16));
    EXPECT_EQ(hotSpot, QPoint(3, 5));
    EXPECT_TRUE(firstAniFrame("RIFF", nullptr).isNull());
    // The first 12 bytes are the RIFF header and the header chunk takes 8 + 36, ending at byte 56,
    // so 60 bytes stop inside the LIST chunk's id, before any frame.
    EXPECT_TRUE(firstAniFrame(ani.left(60), nullptr).isNull());

    writeFile(ProgramFolder + "Vantor.ani", ani);
    TUiServicesStandIn ui;
    options->SetAnimCursor(false);
    LoadAnimatedCursor();
    EXPECT_TRUE(ui.cursorImage.isNull());
    options->SetAnimCursor(true);
    LoadAnimatedCursor();
    EXPECT_EQ(ui.cursorImage.size(), QSize(16, 16));
    EXPECT_EQ(ui.hotSpot, QPoint(3, 5));
    QFile::remove(ProgramFolder + "Vantor.ani");
}

// The registered file of an event plays while sounds are on; only the
// shutdown sound holds up its caller.
TEST_F(ProgramFixture, EventSoundsPlayTheRegisteredFile)
{
    // Each event's file is the default value of its ".current" key.
    TVantorReg *reg = EnsureVantorReg();
    for (const char *event : {"VantorShutdown", "VantorOpen"}) {
        reg->CloseKey();
        ASSERT_TRUE(reg->OpenKey(QString("\\AppEvents\\Schemes\\Apps\\Vantor\\") + event + "\\.current", true));
        reg->WriteString("", QString("/sounds/") + event + ".wav");
    }
    reg->CloseKey();

    TUiServicesStandIn ui;
    options->SetSoundFX(true);
    // An unregistered event and a name climbing with ".." play nothing; only the shutdown sound is
    // marked as waiting, and with sounds off nothing more is played.
    PlayEventSound("VantorMissing");
    PlayEventSound("VantorShutdown");
    PlayEventSound("VantorOpen");
    PlayEventSound("..\\VantorOpen");
    EXPECT_EQ(ui.sounds, QStringList({"/sounds/VantorShutdown.wav (waits)", "/sounds/VantorOpen.wav"}));
    options->SetSoundFX(false);
    PlayEventSound("VantorShutdown");
    EXPECT_EQ(ui.sounds.size(), 2);
}

} // namespace
