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

TEST_F(Folders, DeleteFolderTreeRemovesAll)
{
    const QString root = dir.filePath("tree");
    QDir().mkpath(root + "/a/b");
    touch(root + "/a/b/f.txt");
    touch(root + "/g.txt");
    DeleteFolderTree(root);
    EXPECT_FALSE(QFileInfo::exists(root));
}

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

TEST_F(Browsers, SameProgramListedOnce)
{
    const QString firefox = program("firefox", "Mozilla Firefox 99.0");
    write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=firefox.desktop\n");
    write("data/applications/firefox.desktop", "[Desktop Entry]\nName=Firefox\nExec=firefox %u\n");
    QStringList list;
    EXPECT_TRUE(FindBrowsers(list));
    EXPECT_EQ(list, QStringList({"Firefox (Ver 99.0)|" + firefox}));
}

TEST_F(Browsers, NoneFound)
{
    write("config/mimeapps.list", "[Default Applications]\nx-scheme-handler/http=gone.desktop\n");
    QStringList list{"stale"};
    EXPECT_FALSE(FindBrowsers(list));
    EXPECT_TRUE(list.isEmpty());
}

TEST(BrowserControl, ProbeGivesAKnownValue)
{
    const int version = IEAvailable();
    EXPECT_TRUE(version == 4 || version == -1);
    RegisterHelperServers();
}

} // namespace
