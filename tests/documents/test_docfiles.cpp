/*
 * Checks the document layer's file helpers against a temporary folder. The helpers cover backup
 * names, copy-over, the reopen list's encoding, the shared preview files and the target path for
 * the sibling format. Each test builds its own files, so no state passes between tests.
 */
#include "uDocFiles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace docfiles;

TEST(DocFiles, BackupFileNames)
{
    QTemporaryDir dir;
    const QString backups = dir.filePath(QStringLiteral("Backup"));
    // The folder must exist, because a backup folder that is missing makes BackupFileName return
    // an empty name, as the last case shows.
    ASSERT_TRUE(QDir().mkpath(backups));
    const QString doc = dir.filePath(QStringLiteral("Site/index.html"));
    // An empty folder puts the backup beside the document. A trailing slash gives no doubled
    // separator. A missing folder gives an empty name, which means no backup.
    struct Case {
        QString autoSaveDir;
        QString ext;
        QString expected;
    } cases[] = {
        {QString(), QStringLiteral("bak"), dir.filePath(QStringLiteral("Site/index.bak"))},
        {backups, QStringLiteral("bak"), backups + QStringLiteral("/index.bak")},
        {backups + QLatin1Char('/'), QStringLiteral("old"), backups + QStringLiteral("/index.old")},
        {dir.filePath(QStringLiteral("missing")), QStringLiteral("bak"), QString()},
    };
    // The folder is streamed with each check so that a failing case names itself.
    for (const Case &c : cases)
        EXPECT_EQ(BackupFileName(doc, c.autoSaveDir, c.ext), c.expected) << c.autoSaveDir.toStdString();
    // Only the last extension is swapped, so a.b.htm becomes a.b.bak, not a.bak.
    EXPECT_EQ(BackupFileName(dir.filePath(QStringLiteral("a.b.htm")), QString(), QStringLiteral("bak")),
              dir.filePath(QStringLiteral("a.b.bak")));
}

TEST(DocFiles, CopyOverKeepsTargetWhenSourceIsMissing)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("t.bak"));
    testsupport::writeFile(target, "old");
    // A missing source returns false and the target keeps its old bytes, so a failed copy leaves
    // the previous backup in place.
    EXPECT_FALSE(ReplaceFileWithCopy(dir.filePath(QStringLiteral("none")), target));
    EXPECT_EQ(testsupport::readFile(target), QByteArray("old"));
    const QString source = dir.filePath(QStringLiteral("s"));
    testsupport::writeFile(source, "new text");
    EXPECT_TRUE(ReplaceFileWithCopy(source, target));
    EXPECT_EQ(testsupport::readFile(target), QByteArray("new text"));
}

TEST(DocFiles, ReopenListKeepsPathsWithCommasAndQuotes)
{
    const QStringList files = {QStringLiteral("/w/a.html"), QStringLiteral("/w/b,c.html"),
                               QStringLiteral("/w/\"q\",x.htm"), QStringLiteral("/w/d\"e.htm")};
    QString list;
    // Each path is appended in turn, and commas and quotes inside the paths must survive the round
    // trip through one comma-separated string.
    for (const QString &f : files)
        list = AppendReopenFile(list, f);
    EXPECT_EQ(SplitReopenList(list), files);
    // A list written before quoting existed reads the same.
    EXPECT_EQ(SplitReopenList(QStringLiteral("/a.htm,/b.htm,")),
              (QStringList{QStringLiteral("/a.htm"), QStringLiteral("/b.htm")}));
    // Empty text gives an empty list, not a list holding one empty entry.
    EXPECT_TRUE(SplitReopenList(QString()).isEmpty());
}

TEST(DocFiles, PreviewFilesNeverTouchAUsersFile)
{
    QTemporaryDir dir;
    TPreviewFiles previews;
    const QString temp = dir.filePath(QStringLiteral("tmp/~vtprev.htm"));
    // With no document name, the given temporary path comes back unchanged.
    EXPECT_EQ(previews.PreviewFileFor(QString(), temp), temp);

    const QString a = dir.filePath(QStringLiteral("a.html"));
    const QString b = dir.filePath(QStringLiteral("b.html"));
    // The preview takes the document's folder and extension, so a.html gives vtprev.html.
    EXPECT_EQ(previews.PreviewFileFor(a, temp), dir.filePath(QStringLiteral("vtprev.html")));
    // Another document of the folder shares the preview file.
    EXPECT_EQ(previews.PreviewFileFor(b, temp), dir.filePath(QStringLiteral("vtprev.html")));

    // A user's own vtprev.htm makes the preview take the next free name.
    const QString own = dir.filePath(QStringLiteral("vtprev.htm"));
    testsupport::writeFile(own, "mine");
    const QString c = dir.filePath(QStringLiteral("c.htm"));
    const QString preview = previews.PreviewFileFor(c, temp);
    // c.htm asks for vtprev.htm, which the user owns, so a counter is added and the name becomes
    // vtprev1.htm.
    EXPECT_EQ(preview, dir.filePath(QStringLiteral("vtprev1.htm")));
    // PreviewFileFor only names the file, so the test writes it itself to make Release's deletion
    // visible.
    testsupport::writeFile(preview, "preview");
    previews.Release(c);
    EXPECT_FALSE(QFile::exists(preview));
    EXPECT_EQ(testsupport::readFile(own), QByteArray("mine"));

    // Released only when the last document using it goes.
    testsupport::writeFile(dir.filePath(QStringLiteral("vtprev.html")), "p");
    // a and b share vtprev.html, so releasing a alone must keep the file.
    previews.Release(a);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("vtprev.html"))));
    previews.Release(b);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("vtprev.html"))));
}

TEST(DocFiles, SiblingTargetAndExtension)
{
    // When a program path is given, the target goes into HTMLFiles beside the program, with .html
    // replacing the extension.
    EXPECT_EQ(SiblingTargetFile(QStringLiteral("/in/page.bvx"), QStringLiteral("/opt/brevant/brevant"),
                                QStringLiteral("/home/u/V/")),
              QStringLiteral("/opt/brevant/HTMLFiles/page.html"));
    // When the program path is empty, the fallback folder takes its place.
    EXPECT_EQ(SiblingTargetFile(QStringLiteral("/in/page.bvx"), QString(), QStringLiteral("/home/u/V/")),
              QStringLiteral("/home/u/V/HTMLFiles/page.html"));
    // The dot in a folder name is ignored and the case is kept. A file name with no dot gives an
    // empty string.
    EXPECT_EQ(ExtractFileExtension(QStringLiteral("/a.b/page.BVX")), QStringLiteral(".BVX"));
    EXPECT_EQ(ExtractFileExtension(QStringLiteral("/a.b/page")), QString());
}
