/*
 * Checks the path and URL text helpers: joining and trimming file paths, converting between
 * relative and absolute paths, file URLs, splitting and resolving URLs, mapping a URL into a local
 * folder, reading HTML tag attributes, and walking folders on disk. Most checks are table rows fed
 * through parameterized suites (PathCase, SplitCase, ResolveCase), where each row calls one helper
 * once and compares one result. The FolderTree fixture builds a small tree inside a fresh
 * QTemporaryDir before each test, and the tree is deleted with the fixture, so no two tests share
 * files.
 */
#include "uPathHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(PathJoin, Cases)
{
    // Exactly one slash ends up between the parts: a doubled slash collapses, a missing one is
    // added, and an empty base returns the second part unchanged with no leading slash.
    EXPECT_EQ(PathJoin("/a/", "/b.htm"), "/a/b.htm");
    EXPECT_EQ(PathJoin("/a", "b.htm"), "/a/b.htm");
    EXPECT_EQ(PathJoin("", "b.htm"), "b.htm");
}

TEST(RemoveFileExt, Cases)
{
    // Everything from the first dot on is dropped, even when that dot is in a folder name, as the
    // last row shows; a name with no dot comes back as it is.
    EXPECT_EQ(RemoveFileExt("a.b."), "a");
    EXPECT_EQ(RemoveFileExt("name"), "name");
    EXPECT_EQ(RemoveFileExt("/site/page.htm"), "/site/page");
    EXPECT_EQ(RemoveFileExt("/site.v2/page"), "/site");
}

// One table row of plain C strings, converted to QString at the call; the make-relative suite
// reads other as the target path, the expand suite reads it as the link.
struct PathCase {
    const char *base;
    const char *other;
    const char *result;
};

class MakeRelativePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(MakeRelativePathTest, Result)
{
    const PathCase &c = GetParam();
    EXPECT_EQ(MakeRelativePath(c.base, c.other), c.result);
}

// Worked row: base "/site/pages/p.htm" and target "/site/images/a.gif" share "/site/", the base
// has one folder ("pages") left, giving one "../" and "../images/a.gif". The a1/a12 row shows the
// shared prefix is matched by whole folder names, not by characters. A URL with a scheme, an empty
// target and a root base all return the target unchanged.
INSTANTIATE_TEST_SUITE_P(Paths, MakeRelativePathTest, ::testing::Values(
    PathCase{"/site/pages/p.htm", "/site/images/a.gif", "../images/a.gif"},
    PathCase{"/site/a1/p.htm", "/site/b1/x.htm", "../b1/x.htm"},
    PathCase{"/site/a1/p.htm", "/site/a12/x.htm", "../a12/x.htm"},
    PathCase{"/site/p.htm", "/site/img/a.gif", "img/a.gif"},
    PathCase{"/site/", "/site/a.gif", "a.gif"},
    PathCase{"/site/p.htm", "/site/p.htm", "p.htm"},
    PathCase{"/site/a/b/p.htm", "/other/x.htm", "../../../other/x.htm"},
    // Paths are compared case-sensitively.
    PathCase{"/Site/p.htm", "/site/x.htm", "../site/x.htm"},
    PathCase{"/site/p.htm", "http://h/x.htm", "http://h/x.htm"},
    PathCase{"/site/p.htm", "", ""},
    PathCase{"/", "/x.htm", "/x.htm"}));

class ExpandRelativePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ExpandRelativePathTest, Result)
{
    const PathCase &c = GetParam();
    EXPECT_EQ(ExpandRelativePath(c.base, c.other), c.result);
}

// Worked row: base folder "/a/b/" plus "../../x.htm" climbs twice to "/" and gives "/x.htm".
// Surrounding quotes are stripped, a link starting with a slash replaces the base folder, and
// backslashes are read as slashes.
INSTANTIATE_TEST_SUITE_P(Paths, ExpandRelativePathTest, ::testing::Values(
    PathCase{"/a/b/c.htm", "../../x.htm", "/x.htm"},
    PathCase{"/a/b/c.htm", "../x.htm", "/a/x.htm"},
    PathCase{"/a/b/c.htm", "img/x.gif", "/a/b/img/x.gif"},
    PathCase{"/a/b/c.htm", "\"/y.htm\"", "/y.htm"},
    PathCase{"/a/b/c.htm", "img\\x.gif", "/a/b/img/x.gif"},
    // Climbing stops at the root.
    PathCase{"/a/c.htm", "../../../x.htm", "/x.htm"},
    PathCase{"/a/b/c.htm", "x.htm", "/a/b/x.htm"},
    // Only a whole ".." component climbs; "..." and "..foo" are names.
    PathCase{"/srv/site/pages/p.htm", ".../x", "/srv/site/pages/.../x"},
    PathCase{"/srv/site/pages/p.htm", "..foo/bar", "/srv/site/pages/..foo/bar"},
    PathCase{"/srv/site/pages/p.htm", "x../y", "/srv/site/pages/x../y"},
    PathCase{"pages/p.htm", ".../x", "pages/.../x"},
    // ".." and "." anywhere in the link are resolved.
    PathCase{"/srv/site/pages/p.htm", "a/../../b", "/srv/site/b"},
    PathCase{"/srv/site/pages/p.htm", "./a/./b.htm", "/srv/site/pages/a/b.htm"},
    PathCase{"/srv/site/pages/p.htm", "..", "/srv/site/"},
    PathCase{"/a/b/c.htm", "/x/../y.htm", "/y.htm"},
    PathCase{"/a/b/c.htm", "x//y.htm", "/a/b/x/y.htm"},
    PathCase{"/a/b/c.htm", "sub/", "/a/b/sub/"},
    // A relative base climbs no further than its start.
    PathCase{"pages/p.htm", "../../x.htm", "x.htm"},
    PathCase{"p.htm", "../x.htm", "x.htm"}));

// A NUL character anywhere in the link or in the base makes the result an empty string rather than
// a path.
TEST(ExpandRelativePath, RefusesALinkWithANul)
{
    const QString nul(QChar(0));
    EXPECT_EQ(ExpandRelativePath("/srv/site/pages/p.htm", ".." + nul + "/x"), "");
    EXPECT_EQ(ExpandRelativePath("/srv/site/pages/p.htm", "x.htm" + nul), "");
    EXPECT_EQ(ExpandRelativePath("/srv/site/pages/p" + nul + ".htm", "x.htm"), "");
}

TEST(FileURLs, Conversions)
{
    EXPECT_EQ(FileURLToPath("file:///home/u/a.htm"), "/home/u/a.htm");
    EXPECT_EQ(FileURLToPath("\"file:///dir/a.htm\""), "/dir/a.htm");
    EXPECT_EQ(FileURLToPath("dir\\a.htm"), "dir/a.htm");
    QTemporaryDir dir;
    const QString file = dir.filePath("a.htm");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(PathToFileURL(file), "file://" + file);
    EXPECT_EQ(FileURLToPath(PathToFileURL(file)), file);
    EXPECT_EQ(PathToFileURL(dir.filePath("missing.htm")), dir.filePath("missing.htm"));
    EXPECT_EQ(PathToFileURL("a\\b.htm"), "a/b.htm");
}

// ExtractURLFolder keeps the text up to and including the last slash or backslash and gives an
// empty string when there is none. IsAbsoluteURL accepts a scheme in any letter case and
// backslashes after it, and rejects a plain rooted path.
TEST(URLTexts, FolderAndAbsolute)
{
    EXPECT_EQ(ExtractURLFolder("http://h/a/b.htm"), "http://h/a/");
    EXPECT_EQ(ExtractURLFolder("b.htm"), "");
    EXPECT_EQ(ExtractURLFolder("c:b\\x.htm"), "c:b\\");
    EXPECT_EQ(BackslashesToSlashes("a\\b\\c"), "a/b/c");
    EXPECT_TRUE(IsAbsoluteURL("http://h"));
    EXPECT_TRUE(IsAbsoluteURL("http:\\\\h"));
    EXPECT_TRUE(IsAbsoluteURL("MAILTO:x@y"));
    EXPECT_FALSE(IsAbsoluteURL("/a/b.htm"));
}

struct SplitCase {
    const char *url;
    const char *protocol, *rest, *host, *path, *fileName;
};

class SplitURLTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitURLTest, Parts)
{
    const SplitCase &c = GetParam();
    // Every output starts as "-", so a row can show which outputs SplitURL leaves untouched: all
    // of them for a non-absolute text, and host, path and file name for a mailto text.
    QString protocol = "-", rest = "-", host = "-", path = "-", fileName = "-";
    SplitURL(c.url, protocol, rest, host, path, fileName);
    EXPECT_EQ(protocol, c.protocol);
    EXPECT_EQ(rest, c.rest);
    EXPECT_EQ(host, c.host);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(fileName, c.fileName);
}

INSTANTIATE_TEST_SUITE_P(URLs, SplitURLTest, ::testing::Values(
    SplitCase{"ftp://h/a/b/", "ftp://", "h/a/b", "h", "/a/b/", ""},
    SplitCase{"ftp://hh", "ftp://", "hh", "hh", "/", ""},
    SplitCase{"mailto:x", "mailto:", "x", "-", "-", "-"},
    SplitCase{"http://h/a/p.htm", "http://", "h/a/p.htm", "h", "/a/", "p.htm"},
    SplitCase{"http://h/p.htm", "http://", "h/p.htm", "h", "/", "p.htm"},
    SplitCase{"http://h/ver1.2/docs", "http://", "h/ver1.2/docs", "h", "/ver1.2/", "docs"},
    SplitCase{"http://h/", "http://", "h", "h", "/", ""},
    // Not absolute: nothing is assigned.
    SplitCase{"/a/b.htm", "-", "-", "-", "-", "-"}));

struct ResolveCase {
    const char *link;
    const char *base;
    const char *result;
};

class ResolveURLTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveURLTest, Result)
{
    const ResolveCase &c = GetParam();
    EXPECT_EQ(ResolveURL(c.link, c.base), c.result);
}

INSTANTIATE_TEST_SUITE_P(URLs, ResolveURLTest, ::testing::Values(
    ResolveCase{"../x.htm", "ftp://h/a/b/p.htm", "ftp://h/a/x.htm"},
    ResolveCase{"/img/y.gif", "ftp://h/a/b/p.htm", "ftp://h/img/y.gif"},
    ResolveCase{"x.htm", "c:\\page.htm", ""},
    ResolveCase{"x.htm", "/site/page.htm", ""},
    ResolveCase{"../../x.htm", "ftp://h/a/p.htm", "ftp://h/x.htm"},
    ResolveCase{"../x.htm", "ftp://h/p.htm", ""},
    ResolveCase{"../../../x.htm", "ftp://h/a/p.htm", ""},
    ResolveCase{"x.htm", "http://h/a/p.htm", "http://h/a/x.htm"},
    ResolveCase{"http://o/x.htm", "http://h/a/p.htm", "http://o/x.htm"},
    ResolveCase{"~user/x.htm", "http://h/a/p.htm", "http://h/~user/x.htm"},
    ResolveCase{"/a/../../x.htm", "http://h/a/p.htm", "http://h/x.htm"},
    // ".." left in a path never climbs above the host.
    ResolveCase{"/..", "http://h/a/p.htm", ""},
    ResolveCase{"sub/..", "http://h/a/p.htm", "http://h/a/"},
    ResolveCase{"/a/b/..", "http://h/p.htm", "http://h/a/"},
    // Backslashes in a relative link are read as slashes; quotes are dropped.
    ResolveCase{"..\\x.htm", "ftp://h/a/b/p.htm", "ftp://h/a/x.htm"},
    ResolveCase{"img\\a.gif", "http://h/a/p.htm", "http://h/a/img/a.gif"},
    ResolveCase{"\\img\\a.gif", "http://h/a/p.htm", "http://h/img/a.gif"},
    ResolveCase{"\"../x.htm\"", "ftp://h/a/b/p.htm", "ftp://h/a/x.htm"},
    ResolveCase{"\"x.htm\"", "http://h/a/p.htm", "http://h/a/x.htm"},
    // Only a whole ".." component climbs.
    ResolveCase{"x../y.htm", "http://h/a/b/p.htm", "http://h/a/b/x../y.htm"},
    ResolveCase{"/a../y.htm", "http://h/p.htm", "http://h/a../y.htm"},
    ResolveCase{"sub/../y.htm", "http://h/a/b/p.htm", "http://h/a/b/y.htm"}));

TEST(MapURLToLocalFolder, StaysBelowTheRoot)
{
    const struct {
        const char *root, *url, *result;
    } cases[] = {
        {"/grab/", "ftp://h/a/b/x.htm", "/grab/a/b"},
        {"/grab", "http://h/x.htm", "/grab"},
        {"/grab/", "x.htm", "/grab"},
        {"/grab/", "http://h/../../etc/x.htm", "/grab/etc"},
        {"/grab/", "http://h/a/../../../x/y.htm", "/grab/x"},
        {"/grab/", "http://h/./a/./b/../c.htm", "/grab/a"},
    };
    // Streaming the URL names the failing row in the test output.
    for (const auto &c : cases)
        EXPECT_EQ(MapURLToLocalFolder(c.root, c.url), c.result) << c.url;
    EXPECT_EQ(URLPathToFolder("/a/b/"), "/a/b");
    EXPECT_EQ(URLPathToFolder(""), "");
}

// The attribute name matches in any case, and text inside another attribute's value is not
// mistaken for a name (title='src' does not match src). Blanks may surround '=', a quoted value
// may use either quote, and leading blanks inside quotes are skipped, after which the value ends
// at the next blank.
TEST(ExtractHTMLAttribute, Cases)
{
    const struct {
        const char *tag, *name, *value;
    } cases[] = {
        {"<a title='src' src = 'x.gif'>", "src", "x.gif"},
        {"<a href=\"Page.htm\">", "HREF", "Page.htm"},
        {"<a href= \" a b\">", "href", "a"},
        {"<img src=pic.gif width=5>", "src", "pic.gif"},
        {"<a href", "href", ""},
        {"<a href=x>", "href", ""},
        {"<a name=x>", "href", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ExtractHTMLAttribute(c.tag, c.name), c.value) << c.tag;
    // Positions are 1-based: in "a  b" position 2 is the first blank, and the blanks at 2 and 3
    // are skipped to reach 'b' at 4. When only blanks remain up to the end, the start position 2
    // comes back unchanged.
    EXPECT_EQ(SkipBlanks(2, "a  b"), 4);
    EXPECT_EQ(SkipBlanks(2, "a  "), 2);
}

// Each test gets folders a, a/a1, b and .hidden plus files a/f.txt and top.txt in its own
// temporary folder.
class FolderTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir root(dir.path());
        root.mkpath("a/a1");
        root.mkpath("b");
        root.mkpath(".hidden");
        touch("a/f.txt");
        touch("top.txt");
    }
    // Opening for writing creates an empty file, and the QFile closes it on destruction; a failed
    // ASSERT here returns only from this helper.
    void touch(const QString &name)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QTemporaryDir dir;
};

// Full paths come back depth-first (a, then a/a1, then b); the root itself is not listed and
// dot-named folders are skipped.
TEST_F(FolderTree, ListsSubfoldersDepthFirstWithoutHidden)
{
    QStringList list;
    ListSubfolders(dir.path(), list);
    EXPECT_EQ(list, QStringList({dir.filePath("a"), dir.filePath("a/a1"), dir.filePath("b")}));
}

// a/loop is a symbolic link back to the root. It is listed but not entered, so the count stays at
// the three real folders plus the link.
TEST_F(FolderTree, LinkCycleDoesNotLoop)
{
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("a/loop")));
    QStringList list;
    ListSubfolders(dir.path(), list);
    EXPECT_TRUE(list.contains(dir.filePath("a/loop")));
    EXPECT_EQ(list.size(), 4);
}

// A folder's files come before the root's own files, a visited folder also shows up as an entry
// ending in "/.", and the root's top.txt is the very last entry.
TEST_F(FolderTree, ListsFilesOfEveryFolderLast)
{
    QStringList list;
    ListFilesInTree(list, dir.path());
    EXPECT_TRUE(list.contains(dir.filePath("a/f.txt")));
    EXPECT_TRUE(list.contains(dir.filePath("a/.")));
    EXPECT_TRUE(list.contains(dir.filePath("top.txt")));
    EXPECT_EQ(list.last(), dir.filePath("top.txt"));
}

// The second call returns a different name because the first file already exists on disk.
TEST_F(FolderTree, TempFiles)
{
    const QString name = CreateTempFileIn(dir.path());
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith("~vt"));
    EXPECT_TRUE(name.endsWith(".tmp"));
    EXPECT_TRUE(QFileInfo::exists(name));
    EXPECT_NE(CreateTempFileIn(dir.path()), name);
}

} // namespace
