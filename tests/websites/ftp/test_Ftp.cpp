// The listing parser, and the protocol engine against pyftpdlib playing
// several kinds of server.
#include "Ftp.h"

#include "FtpTestServer.h"
#include "TestSupport.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Shared upper bound, in milliseconds, on every wait for a completion callback.
constexpr int waitMs = 30000;

// ---------------------------------------------------------------- listing parser

struct LineCase
{
    // In the cases, kind is 3 for folder lines, 1 for plain files and 2 for links.
    FTPServerType type;
    const char *line;
    bool entry;
    quint8 kind;
    const char *name;
    const char *size;
    const char *date;
    const char *attributes;
    const char *owner;
    const char *group;
};

class ListingLine : public testing::TestWithParam<LineCase>
{
};

TEST_P(ListingLine, Parses)
{
    const LineCase &c = GetParam();
    TFtpListParser parser;
    TFtpListEntry e;
    // Owner and Group are pre-filled so the cases can show which formats leave them untouched
    // (VMS, VM and VPS keep "before").
    e.Owner = QStringLiteral("before");
    e.Group = QStringLiteral("before");
    // A false result means the line is no entry, and the field checks are skipped.
    EXPECT_EQ(parser.ParseListLine(c.type, QString::fromUtf8(c.line), e), c.entry);
    if (!c.entry)
        return;
    EXPECT_EQ(e.Kind, c.kind);
    EXPECT_EQ(e.Name, QString::fromUtf8(c.name));
    EXPECT_EQ(e.Size, QString::fromUtf8(c.size));
    EXPECT_EQ(e.Date, QString::fromUtf8(c.date));
    EXPECT_EQ(e.Attributes, QString::fromUtf8(c.attributes));
    EXPECT_EQ(e.Owner, QString::fromUtf8(c.owner));
    EXPECT_EQ(e.Group, QString::fromUtf8(c.group));
}

// Shown by the cases: runs of blanks in a UNIX date collapse to one, and a link's name stops
// before " -> ". NT "<DIR>" in the size field marks a folder. The NT type also reads UNIX-style
// lines. VMS drops the ";1" version and the ".DIR" of folders. VM joins name and type with '.'.
// Summary lines and any MVS or Chameleon line are not entries.
INSTANTIATE_TEST_SUITE_P(
    Formats, ListingLine,
    testing::Values(
        LineCase{ftpstUNIX, "drwxr-xr-x   2 owner    group         512 Jan  5 12:30 my folder", true, 3,
                 "my folder", "512", "Jan 5 12:30", "drwxr-xr-x", "owner", "group"},
        LineCase{ftpstUNIX, "-rw-r--r-- 1 web staff 1234 Feb 28  2001 index.htm", true, 1, "index.htm",
                 "1234", "Feb 28 2001", "-rw-r--r--", "web", "staff"},
        LineCase{ftpstUNIX, "lrwxrwxrwx 1 web staff 4 Jan 5 12:30 pages -> docs", true, 2, "pages", "4",
                 "Jan 5 12:30", "lrwxrwxrwx", "web", "staff"},
        LineCase{ftpstDefault, "total 12", false, 0, "", "", "", "", "", ""},
        LineCase{ftpstUNIX, "", false, 0, "", "", "", "", "", ""},
        // Fewer than eight blanks: the last text is the name, fields with no
        // blank after them are empty.
        LineCase{ftpstUNIX, "-rw-r--r-- 1 web staff 12 file.txt", true, 1, "file.txt", "12", "  ",
                 "-rw-r--r--", "web", "staff"},
        // A bracketed field 1 shifts the fields by one.
        LineCase{ftpstULTRIX, "- [RWCEAFMS] jdoe 1234 Jan 5 12:30 file.txt", true, 1, "file.txt", "1234",
                 "Jan 5 12:30", "-", "[RWCEAFMS]", "jdoe"},
        LineCase{ftpstNT, "01-15-01  10:30AM       <DIR>          images", true, 3, "images", "<DIR>",
                 "01-15-01 10:30AM", "", "", ""},
        LineCase{ftpstNT, "01-15-01  10:31AM                 1234 my page.htm", true, 1, "my page.htm",
                 "1234", "01-15-01 10:31AM", "", "", ""},
        LineCase{ftpstNT, "-rwxrwxrwx 1 owner group 10 Jan 5 12:30 a.htm", true, 1, "a.htm", "10",
                 "Jan 5 12:30", "-rwxrwxrwx", "owner", "group"},
        LineCase{ftpstVmsUcx, "PUB.DIR;1      1/3  15-JAN-2001 10:30:00 [G,O] (RWE,RWE,RE,RE)", true, 3,
                 "PUB", "1/3", "15-JAN-2001 10:30:00", "", "before", "before"},
        LineCase{ftpstVmsMultinet, "Total of 3 files, 7/10 blocks.", false, 0, "", "", "", "", "", ""},
        LineCase{ftpstVM, "PROFILE  EXEC     V         80         12          1 2001-01-15 10:30:00 DISK191",
                 true, 1, "PROFILE.EXEC", "80", "2001-01-15 10:30:00", "", "before", "before"},
        LineCase{ftpstVMVPS, "X NAME 1234 a b c 10:30 2001-01-15 z", true, 1, ".NAME", "1234",
                 "2001-01-15 10:30", "", "before", "before"},
        LineCase{ftpstVMVPS, "  totals: 3 files", false, 0, "", "", "", "", "", ""},
        LineCase{ftpstMVS, "-rw-r--r-- 1 web staff 1234 Feb 28  2001 index.htm", false, 0, "", "", "", "", "",
                 ""},
        LineCase{ftpstChameleon, "anything at all", false, 0, "", "", "", "", "", ""}));

TEST(ListingParser, VmsEntryOverTwoLines)
{
    TFtpListParser parser;
    TFtpListEntry e;
    // A Multinet name standing alone on its line returns false and is held until the next line
    // supplies the size and date.
    EXPECT_FALSE(parser.ParseListLine(ftpstVmsMultinet, QStringLiteral("NAME.HTML;1"), e));
    ASSERT_TRUE(parser.ParseListLine(
        ftpstVmsMultinet, QStringLiteral("      4/4        15-JAN-2001 10:30:00  [GROUP,OWNER]"), e));
    EXPECT_EQ(e.Kind, ftpKindFile);
    EXPECT_EQ(e.Name, QStringLiteral("NAME.HTML"));
    EXPECT_EQ(e.Size, QStringLiteral("4/4"));
    EXPECT_EQ(e.Date, QStringLiteral("15-JAN-2001 10:30:00"));
}

// The held half line belongs to the parser instance: b parses its own full line while a still
// holds one, and a then finishes its entry with its own name.
TEST(ListingParser, ParsersKeepTheirOwnPendingLine)
{
    TFtpListParser a;
    TFtpListParser b;
    TFtpListEntry e;
    EXPECT_FALSE(a.ParseListLine(ftpstVmsUcx, QStringLiteral("LONG_NAME.HTML;1"), e));
    ASSERT_TRUE(b.ParseListLine(ftpstVmsUcx, QStringLiteral("OTHER.HTML;1 2/2 15-JAN-2001 10:30:00"), e));
    EXPECT_EQ(e.Name, QStringLiteral("OTHER.HTML")) << "a's half line must not leak into b";
    ASSERT_TRUE(a.ParseListLine(ftpstVmsUcx, QStringLiteral(" 4/4 15-JAN-2001 10:30:00"), e));
    EXPECT_EQ(e.Name, QStringLiteral("LONG_NAME.HTML"));
}

TEST(ListingParser, Fields)
{
    const QString line = QStringLiteral("a  b   c");
    // Indexes are zero-based, and a field counts only when a blank follows it, so the last field
    // "c" gives an empty string.
    EXPECT_EQ(ListingField(line, 0), QStringLiteral("a"));
    EXPECT_EQ(ListingField(line, 1), QStringLiteral("b"));
    EXPECT_EQ(ListingField(line, 2), QString()) << "no blank after the last field";
    EXPECT_EQ(ListingField(line, 7), QString());
    EXPECT_EQ(NameAfterFields(QStringLiteral("a b  c d "), 2), QStringLiteral("c d"));
    // NameAfterFields skips that many fields and trims the rest. With fewer fields than asked ("a
    // b", 5) it returns the last one.
    EXPECT_EQ(NameAfterFields(QStringLiteral("a b"), 5), QStringLiteral("b"));
}

TEST(ListingNames, UsableAsLocalName)
{
    const struct
    {
        QString name;
        bool usable;
    } cases[] = {
        {QStringLiteral("index.htm"), true},
        {QStringLiteral("..\\..\\x"), true},
        {QStringLiteral("..."), true},
        {QStringLiteral(".hidden"), true},
        {QStringLiteral("café ß"), true},
        {QString(), false},
        {QStringLiteral("."), false},
        {QStringLiteral(".."), false},
        {QStringLiteral("../../etc/x"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("a/"), false},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
    };
    // Empty, ".", ".." and any name containing '/' or a NUL character are rejected. Backslashes,
    // "...", a leading dot and non-ASCII letters pass.
    for (const auto &c : cases)
        EXPECT_EQ(UsableAsLocalName(c.name), c.usable) << c.name.toStdString();

    // Files and folders are filtered separately, and the rejected names from both lists collect in
    // Dropped in order.
    const TFtpLocalNames names = LocalNames({QStringLiteral("a"), QStringLiteral("..")},
                                            {QStringLiteral("/b"), QStringLiteral("c")});
    EXPECT_EQ(names.Files, QStringList{QStringLiteral("a")});
    EXPECT_EQ(names.Folders, QStringList{QStringLiteral("c")});
    EXPECT_EQ(names.Dropped, (QStringList{QStringLiteral(".."), QStringLiteral("/b")}));
}

TEST(ServerReplies, SystReplyChoosesTheServerType)
{
    const struct
    {
        const char *reply;
        FTPServerType type;
    } cases[] = {
        {"215 UNIX Type: L8", ftpstUNIX},
        {"215 Windows_NT", ftpstNT},
        {"215 VMS MultiNet V4.3", ftpstVmsMultinet},
        {"215 VMS", ftpstVmsUcx},
        {"215 VM/ESA V2R4", ftpstVM},
        {"215 VM/VPS", ftpstVMVPS},
        {"215 UNIX emulated on MVS", ftpstMVS},
        {"215 NetWare system type", ftpstDefault},
        {"502 SYST not implemented", ftpstDefault},
        {"501 UNIX", ftpstDefault},
    };
    // Only a 215 reply picks a type; 502 and 501 give ftpstDefault even when the text says UNIX. A
    // reply naming both UNIX and MVS yields ftpstMVS.
    for (const auto &c : cases)
        EXPECT_EQ(ServerTypeFromSyst(QString::fromLatin1(c.reply)), c.type) << c.reply;
}

TEST(ServerReplies, FolderOfPwdReply)
{
    // The folder is the text between the quotes; a reply without quotes gives an empty string.
    EXPECT_EQ(FolderFromPwdReply(QStringLiteral("257 \"/pub/my site\" is the current directory.")),
              QStringLiteral("/pub/my site"));
    EXPECT_EQ(FolderFromPwdReply(QStringLiteral("257 /pub")), QString());
}

// ---------------------------------------------------------------- engine

// Drives one engine and records what it tells.
struct Engine
{
    TStarFtp ftp;
    std::vector<FtpInfo> infos;
    // Trimmed text of each infoSent report, so tests can compare the exact commands sent.
    QStringList sent;
    std::vector<FtpError> errors;
    QStringList completions;

    Engine()
    {
        ftp.OnFtpInfo = [this](TStarFtp *, FtpInfo info, const QString &text) {
            infos.push_back(info);
            if (info == infoSent)
                sent << text.trimmed();
        };
        ftp.OnFtpError = [this](TStarFtp *, FtpError e, const QString &) { errors.push_back(e); };
        // Each completion callback appends its label, so repeats of the same callback show up as
        // duplicates that can be counted.
        const auto record = [this](const char *name) {
            return [this, name](TStarFtp *) { completions << QString::fromLatin1(name); };
        };
        ftp.OnLoggedIn = record("login");
        ftp.OnListingDone = record("list");
        ftp.OnFileReceived = record("get");
        ftp.OnFileStored = record("put");
        ftp.OnDirectoryChanged = record("cwd");
    }

    bool has(FtpInfo info) const { return std::find(infos.begin(), infos.end(), info) != infos.end(); }
    bool hasError(FtpError e) const { return std::find(errors.begin(), errors.end(), e) != errors.end(); }
    bool waitFor(const char *completion)
    {
        // QTest::qWaitFor serves events until the label appears or waitMs passes.
        return QTest::qWaitFor([&] { return completions.contains(QString::fromLatin1(completion)); }, waitMs);
    }

    bool login(const FtpTestServer &server)
    {
        ftp.SetFtpServer(QStringLiteral("127.0.0.1"));
        ftp.SetFtpPort(server.port());
        ftp.SetUserName(FtpTestServer::user());
        ftp.SetUserPassword(FtpTestServer::password());
        ftp.Connect();
        // False on a time-out or when the login finished without success.
        return waitFor("login") && ftp.Success();
    }
};

// Fixed-seed linear congruential sequence taking the top byte of each step. The same seed always
// gives the same bytes, so transferred content can be compared.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 x = seed;
    for (qsizetype i = 0; i < size; ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = char(x >> 24);
    }
    return bytes;
}

struct ReplyStyle
{
    bool multiline;
    bool lf;
};

class EngineReplies : public testing::TestWithParam<ReplyStyle>
{
};

TEST_P(EngineReplies, LoginReadsMultiLineAndBareLfReplies)
{
    FtpTestServer::Options o;
    o.multiline = GetParam().multiline;
    o.lf = GetParam().lf;
    FtpTestServer server(o);
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    Engine e;
    ASSERT_TRUE(e.login(server));
    // One reply each: a continuation line taken for a reply would send the
    // next command twice. The server lists UTF8, so it is switched on.
    EXPECT_EQ(e.sent, (QStringList{QStringLiteral("USER webmaster"), QStringLiteral("PASS *"),
                                   QStringLiteral("FEAT"), QStringLiteral("OPTS UTF8 ON"),
                                   QStringLiteral("SYST")}));
    EXPECT_TRUE(e.ftp.Utf8());
    EXPECT_EQ(e.ftp.ServerType(), ftpstUNIX);
    EXPECT_EQ(e.ftp.PWD(), QStringLiteral("/"));
}

// Runs all four combinations of multi-line and bare-LF replies.
INSTANTIATE_TEST_SUITE_P(Styles, EngineReplies,
                         testing::Values(ReplyStyle{false, false}, ReplyStyle{true, false},
                                         ReplyStyle{false, true}, ReplyStyle{true, true}));

struct ServerKind
{
    const char *label;
    const char *syst;
    const char *listing;
    FTPServerType type;
    QStringList folders;
    QStringList files;
};

class EngineServerKinds : public testing::TestWithParam<ServerKind>
{
};

TEST_P(EngineServerKinds, SystAndListing)
{
    // folders and files are the names the listing should yield. Symbolic links, summary lines and
    // headers end up in neither.
    const ServerKind &k = GetParam();
    FtpTestServer::Options o;
    o.syst = QString::fromLatin1(k.syst);
    o.listing = QByteArray(k.listing);
    FtpTestServer server(o);
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    Engine e;
    ASSERT_TRUE(e.login(server));
    EXPECT_EQ(e.ftp.ServerType(), k.type);

    e.ftp.List();
    ASSERT_TRUE(e.waitFor("list"));
    EXPECT_TRUE(e.ftp.Success());
    EXPECT_EQ(e.ftp.FolderNames(), k.folders);
    EXPECT_EQ(e.ftp.FileNames(), k.files);
    EXPECT_EQ(e.ftp.CurrentFolder(), QStringLiteral("/"));
    EXPECT_TRUE(e.has(infoListingReady));
    // The listing-done callback must fire exactly once per List.
    EXPECT_EQ(e.completions.count(QStringLiteral("list")), 1);
}

// VMS covers blank lines, a disk header and a name split over two lines. The MVS listing yields no
// names at all. With SYST refused, the default type still reads UNIX lines that end in a bare LF,
// including a last line with no line end.
INSTANTIATE_TEST_SUITE_P(
    Servers, EngineServerKinds,
    testing::Values(
        ServerKind{"unix", "215 UNIX Type: L8",
                   "total 3\r\n"
                   "drwxr-xr-x   2 web  staff   512 Jan  5 12:30 my folder\r\n"
                   "-rw-r--r--   1 web  staff    10 Jan  5 12:30 a b.htm\r\n"
                   "lrwxrwxrwx   1 web  staff     4 Jan  5 12:30 link -> a b.htm\r\n",
                   ftpstUNIX, {QStringLiteral("my folder")}, {QStringLiteral("a b.htm")}},
        ServerKind{"nt", "215 Windows_NT",
                   "01-15-01  10:30AM       <DIR>          images\r\n"
                   "01-15-01  10:31AM                 1234 index.htm\r\n",
                   ftpstNT, {QStringLiteral("images")}, {QStringLiteral("index.htm")}},
        ServerKind{"vms", "215 VMS MultiNet V4.3",
                   "\r\nDISK$USER:[WEB]\r\n\r\n"
                   "PUB.DIR;1      1/3  15-JAN-2001 10:30:00 [G,O] (RWE,RWE,RE,RE)\r\n"
                   "A_VERY_LONG_FILE_NAME.HTML;1\r\n"
                   "      4/4  15-JAN-2001 10:30:00 [G,O] (RWED,RWED,RE,)\r\n"
                   "INDEX.HTML;2   2/3  15-JAN-2001 10:31:00 [G,O] (RWED,RWED,RE,)\r\n"
                   "\r\nTotal of 3 files, 7/10 blocks.\r\n",
                   ftpstVmsMultinet, {QStringLiteral("PUB")},
                   {QStringLiteral("A_VERY_LONG_FILE_NAME.HTML"), QStringLiteral("INDEX.HTML")}},
        ServerKind{"vm", "215 VM/ESA V2R4",
                   "PROFILE  EXEC     V         80         12          1 2001-01-15 10:30:00 DISK191\r\n"
                   "INDEX    HTML     V        120         40          1 2001-01-16 11:00:00 DISK191\r\n",
                   ftpstVM, {}, {QStringLiteral("PROFILE.EXEC"), QStringLiteral("INDEX.HTML")}},
        ServerKind{"vmvps", "215 VM/VPS",
                   "X NAME 1234 a b c 10:30 2001-01-15 z\r\n"
                   "  totals: 1 file, rf trks 3\r\n",
                   ftpstVMVPS, {}, {QStringLiteral(".NAME")}},
        ServerKind{"mvs", "215 MVS is the operating system of this server. FTP Server is running on z/OS.",
                   "Volume Unit    Referred Ext Used Recfm Lrecl BlkSz Dsorg Dsname\r\n"
                   "WORK01 3390   2001/01/15  1   15  FB      80  6160  PO  WEB.HTML\r\n",
                   ftpstMVS, {}, {}},
        ServerKind{"syst refused", "502 SYST not implemented",
                   "-rw-r--r-- 1 web staff 10 Jan 5 12:30 page.htm\n"
                   "-rw-r--r-- 1 web staff 10 Jan 5 12:30 last line.htm",
                   ftpstDefault, {}, {QStringLiteral("page.htm"), QStringLiteral("last line.htm")}}),
    [](const testing::TestParamInfo<ServerKind> &info) {
        // Labels become test names, and gtest names cannot contain blanks.
        std::string name = info.param.label;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(Engine, ServerAbortingRetrWith426EndsTheTransfer)
{
    FtpTestServer::Options o;
    o.fail426 = QStringLiteral("broken");
    FtpTestServer server(o);
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    // The server fails any RETR whose name holds "broken", and the remote file is 1 << 20 =
    // 1048576 bytes.
    testsupport::writeFile(server.path(QStringLiteral("broken.bin")), randomBytes(1 << 20, 7));

    QTemporaryDir local;
    const QString target = local.filePath(QStringLiteral("broken.bin"));
    // The local target is pre-filled so the test can show a failed download leaves it as it was.
    testsupport::writeFile(target, QByteArray("old content"));

    Engine e;
    ASSERT_TRUE(e.login(server));
    e.ftp.SetRemoteFile(QStringLiteral("broken.bin"));
    e.ftp.SetLocalFile(target);
    e.ftp.Get();
    ASSERT_TRUE(e.waitFor("get")) << "a 426 must end the transfer";
    EXPECT_FALSE(e.ftp.Success());
    EXPECT_TRUE(e.hasError(errDataError));
    EXPECT_EQ(testsupport::readFile(target), QByteArray("old content")) << "a broken download replaces nothing";
    // Listing hidden files too checks that no partial or temporary file is left beside the target.
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("broken.bin")});

    // The connection stays usable.
    e.ftp.ChangeDir(QStringLiteral("/"));
    ASSERT_TRUE(e.waitFor("cwd"));
    EXPECT_TRUE(e.ftp.Success());
}

TEST(Engine, CommandStartedWhileBusyLeavesTheRunningOneAlone)
{
    FtpTestServer::Options o;
    // 600 KiB at 512 KiB per second takes about 1.17 s (614400 / 524288), so the download is still
    // running when ChangeDir is called.
    o.throttle = 512 * 1024;
    FtpTestServer server(o);
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    const QByteArray content = randomBytes(600 * 1024, 3);
    testsupport::writeFile(server.path(QStringLiteral("slow.bin")), content);
    QTemporaryDir local;

    Engine e;
    ASSERT_TRUE(e.login(server));
    e.ftp.SetRemoteFile(QStringLiteral("slow.bin"));
    e.ftp.SetLocalFile(local.filePath(QStringLiteral("slow.bin")));
    e.ftp.Get();
    // Cleared right after Get, so infoBusy can only come from the ChangeDir call.
    e.infos.clear();
    e.ftp.ChangeDir(QStringLiteral("/"));
    EXPECT_TRUE(e.has(infoBusy));
    ASSERT_TRUE(e.waitFor("get"));
    EXPECT_TRUE(e.ftp.Success());
    // The refused ChangeDir never reports completion, even after the download ends.
    EXPECT_FALSE(e.completions.contains(QStringLiteral("cwd")));
    EXPECT_EQ(testsupport::readFile(local.filePath(QStringLiteral("slow.bin"))), content);
}

// A peer that accepts connections and never says a word.
struct SilentServer
{
    QTcpServer server;
    // Accepted sockets are kept so each connection stays open without a reply.
    std::vector<QTcpSocket *> peers;
    SilentServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server.nextPendingConnection())
                peers.push_back(s);
        });
    }
};

TEST(Engine, ConnectTimesOutWhenTheServerNeverGreets)
{
    SilentServer silent;
    Engine e;
    bool quit = false;
    e.ftp.OnFtpQuit = [&](TStarFtp *) { quit = true; };
    e.ftp.SetFtpServer(QStringLiteral("127.0.0.1"));
    e.ftp.SetFtpPort(silent.server.serverPort());
    // 1000 ms connect time-out. The end is seen through OnFtpQuit rather than a completion
    // callback.
    e.ftp.SetTimeOutConnect(1000);
    e.ftp.Connect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quit; }, waitMs));
    EXPECT_TRUE(e.hasError(errConnectTimeOut));
    EXPECT_FALSE(e.ftp.FtpConnected());
}

TEST(Engine, AbortWhileLoggingInClosesTheControlConnection)
{
    SilentServer silent;
    Engine e;
    e.ftp.SetFtpServer(QStringLiteral("127.0.0.1"));
    e.ftp.SetFtpPort(silent.server.serverPort());
    e.ftp.Connect();
    // Waits until TCP is connected but no greeting has come, then aborts. The checks right after
    // Abort need no event processing, while the peer sees the close later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return e.has(infoConnected); }, waitMs));
    e.ftp.Abort();
    EXPECT_TRUE(e.hasError(errCanceled));
    EXPECT_FALSE(e.ftp.FtpConnected());
    EXPECT_FALSE(e.ftp.SocketOpen());
    ASSERT_FALSE(silent.peers.empty());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return silent.peers.front()->state() == QAbstractSocket::UnconnectedState; }, waitMs));
}

TEST(Engine, RefusedConnectEndsWithoutATimeOut)
{
    // The probe takes a free port and then closes it, so the connect below is refused.
    quint16 port;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    Engine e;
    bool quit = false;
    e.ftp.OnFtpQuit = [&](TStarFtp *) { quit = true; };
    e.ftp.SetFtpServer(QStringLiteral("127.0.0.1"));
    e.ftp.SetFtpPort(port);
    e.ftp.SetTimeOutConnect(0);
    e.ftp.Connect();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quit; }, waitMs));
    // With the connect time-out set to 0, the end must come from the refusal and not from a
    // time-out.
    EXPECT_TRUE(e.hasError(errConnectionRefused));
}

} // namespace
