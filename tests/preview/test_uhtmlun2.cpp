/*
 * Checks the preview's link helpers and file helpers. These cover joining a link onto a base URL,
 * splitting out server, folder and extension, and spotting remote names. They also cover trimming,
 * searching and case-blind replacing, turning links into local paths, making temp files and
 * reading files as text. Each test calls the free functions directly with literal inputs.
 */
#include "uhtmlun2.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct LinkCase
{
    const char *base;
    const char *link;
    const char *expected;
};

const LinkCase kCombine[] = {
    {"http://host/dir/page.htm", "img/a.gif", "http://host/dir/img/a.gif"},
    {"http://host/dir/page.htm", "/a.gif", "http://host/a.gif"},
    {"http://host/dir/page.htm", "#top", "#top"},
    {"http://host", "a.htm", "http://host/a.htm"},
    {"http://host/v1.2/", "a.htm", "http://host/v1.2/a.htm"},
    {"http://host/dir", "a.htm", "http://host/dir/a.htm"},
    {"http://host/dir/page.htm", "./b.htm", "http://host/dir/b.htm"},
    {"http://host/dir/page.htm", "../b.htm", "http://host/dir/../b.htm"},
    {"http://host/dir/page.htm", "ftp://other/x", "ftp://other/x"},
    {"http://host/dir/page.htm", "mailto:me@x", "mailto:me@x"},
    {"", "a.htm", "a.htm"},
    {"http://host/dir/page.htm", "", "http://host/dir/page.htm"},
};

TEST(LinkRoutines, CombineLink)
{
    for (const LinkCase &c : kCombine)
        EXPECT_EQ(CombineLink(QString::fromLatin1(c.base), QString::fromLatin1(c.link)), QString::fromLatin1(c.expected))
            << c.base << " + " << c.link;
}

TEST(LinkRoutines, ServerFolderAndExtension)
{
    EXPECT_EQ(LinkServer("http://host/dir/a.htm"), "http://host");
    EXPECT_EQ(LinkServer("http://host"), "http://host");
    EXPECT_EQ(LinkFolder("http://host/dir/a.htm"), "http://host/dir/");
    EXPECT_EQ(LinkFolder("http://host"), "http://host/");
    EXPECT_EQ(LinkFolder("http://host/dir/"), "http://host/dir/");
    // The extension comes from the last path part with its case kept. A dot in an earlier part
    // gives none, a bare host's own dot counts, and a name split by a colon gives none.
    EXPECT_EQ(LinkExtension("pic.JPG"), ".JPG");
    EXPECT_EQ(LinkExtension("http://host/v1.2/file"), "");
    EXPECT_EQ(LinkExtension("http://host.com"), ".com");
    EXPECT_EQ(LinkExtension("a:b"), "");
}

TEST(LinkRoutines, RemoteNamesAndTrimming)
{
    // The scheme is found anywhere in the text, but only in lower case.
    EXPECT_TRUE(IsRemoteName("see http://x/"));
    EXPECT_TRUE(IsRemoteName("ftp://x/"));
    EXPECT_FALSE(IsRemoteName("HTTP://x/"));
    EXPECT_EQ(TrimBlanks(QString("\t a b \r\n")), "a b");
    // Positions are 1-based: searching from position 3 finds the second "b" at 4. 0 means not
    // found, and -1 means the start lies beyond the text.
    EXPECT_EQ(PosAfter("b", "abcb", 3), 4);
    EXPECT_EQ(PosAfter("z", "abcb", 1), 0);
    EXPECT_EQ(PosAfter("b", "abcb", 9), -1);
    // Both "X" and "x" are matched, and the inserted "xx" is not searched again.
    EXPECT_EQ(ReplaceNoCase("aXbxc", "x", "xx"), "axxbxxc");
}

TEST(LinkRoutines, LocalPathsKeepCase)
{
    // Names are case-sensitive here: the path keeps the link's case.
    EXPECT_EQ(LinkToLocalPath("file:///home/Web/Index.htm"), "/home/Web/Index.htm");
    EXPECT_EQ(LinkToLocalPath("sub/Page.htm"), "sub/Page.htm");
    EXPECT_EQ(LinkToLocalPath("Page.htm"), "Page.htm");
    EXPECT_EQ(FileLinkToPath("  file:///tmp/A b.htm "), "/tmp/A b.htm");
}

TEST(LinkRoutines, TempFilesAndFileText)
{
    const QString f = RendererTempFile();
    ASSERT_FALSE(f.isEmpty());
    EXPECT_TRUE(QFileInfo(f).fileName().startsWith("~vt"));
    EXPECT_TRUE(QFile::exists(f));
    // The temp folder is readable by its owner only.
    EXPECT_EQ(QFileInfo(TempFolderPath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    QFile out(f);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // Bytes that are not valid UTF-8 are read as Windows-1252, and CR LF becomes a single line
    // feed.
    out.write("a\r\nb\n\x93\xe9\x94");
    out.close();
    EXPECT_EQ(FileAsText(f), QStringLiteral("a\nb\n\u201c\u00e9\u201d")) << "not UTF-8: Windows-1252";
    QFile::remove(f);
    // A missing file gives an empty string rather than an exception.
    EXPECT_EQ(FileAsText(f), QString());
}

} // namespace
