/*
 * Tests the plain-text import in three parts: ConvertImportedText turning lines into HTML under a
 * set of option flags, LoadTextLines splitting a file into lines, and the TfrmImportText dialog
 * that ties those options to its check boxes and radio buttons. The conversion tests need no file;
 * the loading and dialog tests first write a temporary one with testsupport::writeFile. The dialog
 * test sets ImportFileName and CreateNewDocument before show(), and the checks that follow read
 * the box states as they stand right after showing.
 */
#include "fImportText.h"
#include "uImportText.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each case sets the four flags by position. Reading the table: with the first flag on, the text
// is wrapped in PRE, and the line-break and paragraph flags have no visible effect. The second
// flag ends each line with "<BR>". The third turns the empty line into "<P>". The fourth builds a
// whole page around the text.
TEST(ImportText, ConversionTable)
{
    // The empty middle line shows the paragraph handling: it becomes "<P>" with the third flag and
    // stays an empty line otherwise. The markup in the first line shows that escaping happens in
    // every mode.
    const QStringList lines = {QStringLiteral("first <b>&"), QString(), QStringLiteral("third")};
    // The path shows up only in the full-page case, as the TITLE.
    const QString path = QStringLiteral("/home/u/notes.txt");
    struct Case {
        TImportTextOptions options;
        const char *expected;
    } cases[] = {
        {{true, true, true, false}, "<PRE>\r\nfirst &lt;b&gt;&amp;\r\n\r\nthird\r\n</PRE>\r\n"},
        {{false, true, true, true},
         "<HTML>\r\n<HEAD>\r\n<TITLE>/home/u/notes.txt</TITLE>\r\n</HEAD>\r\n<BODY>\r\n"
         "first &lt;b&gt;&amp;<BR>\r\n<P>\r\nthird<BR>\r\n</BODY>\r\n</HTML>\r\n"},
        {{false, false, true, false}, "first &lt;b&gt;&amp;\r\n<P>\r\nthird\r\n"},
        {{false, true, false, false}, "first &lt;b&gt;&amp;<BR>\r\n\r\nthird<BR>\r\n"},
    };
    // Every expected output uses CRLF line ends, and the last line gets one too.
    for (const Case &c : cases)
        EXPECT_EQ(ConvertImportedText(lines, c.options, path), QString::fromLatin1(c.expected));
}

// The imported file is plain text: its markup characters, and text that
// merely looks like an entity, arrive as text in both modes.
TEST(ImportText, PlainTextIsEscapedInBothModes)
{
    // The cases cover letters outside ASCII passing through unchanged, an existing entity getting
    // its ampersand escaped again (so "&amp;" becomes "&amp;amp;"), tags, and text with nothing to
    // escape.
    struct Case {
        QString line;
        QString escaped;
    } cases[] = {
        {QStringLiteral("Gr\u00f6\u00dfe & <Preis>"), QStringLiteral("Gr\u00f6\u00dfe &amp; &lt;Preis&gt;")},
        {QStringLiteral("Tom &amp; Jerry"), QStringLiteral("Tom &amp;amp; Jerry")},
        {QStringLiteral("a<b>c</b>"), QStringLiteral("a&lt;b&gt;c&lt;/b&gt;")},
        {QStringLiteral("no markup"), QStringLiteral("no markup")},
    };
    for (const Case &c : cases) {
        // Default-constructed options give the PRE wrapping with no page around it.
        TImportTextOptions pre;
        EXPECT_EQ(ConvertImportedText({c.line}, pre, QString()),
                  QStringLiteral("<PRE>\r\n") + c.escaped + QStringLiteral("\r\n</PRE>\r\n"));
        TImportTextOptions html;
        html.Pre = false;
        html.LineBreaks = true;
        EXPECT_EQ(ConvertImportedText({c.line}, html, QString()), c.escaped + QStringLiteral("<BR>\r\n"));
    }
    // The file name is escaped inside TITLE as well, and an empty line list still yields the page
    // frame.
    TImportTextOptions page;
    page.NewDocument = true;
    EXPECT_TRUE(ConvertImportedText({}, page, QStringLiteral("/tmp/R&D <1>.txt"))
                    .contains(QStringLiteral("<TITLE>/tmp/R&amp;D &lt;1&gt;.txt</TITLE>")));
}

TEST(ImportText, LoadsLinesOfAnyLineEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    // The input mixes CRLF, LF and a lone CR. Each counts as one line end, and the trailing CRLF
    // adds no empty last line.
    testsupport::writeFile(path, "a\r\nb\nc\rd\r\n");
    EXPECT_EQ(LoadTextLines(path), (QStringList{"a", "b", "c", "d"}));
    // A file that cannot be read throws std::runtime_error instead of returning an empty list.
    EXPECT_THROW(LoadTextLines(dir.filePath(QStringLiteral("none.txt"))), std::runtime_error);
}

TEST(ImportText, DialogConvertsIntoANewDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.txt"));
    testsupport::writeFile(path, "one\r\n\r\ntwo\r\n");
    TfrmImportText dlg;
    dlg.ImportFileName = path;
    dlg.CreateNewDocument = true;
    dlg.show();
    // In new-document mode the insert box is disabled and the new-document box is checked. The BR
    // box stays disabled until optHTML is chosen.
    EXPECT_FALSE(dlg.chkInsert->isEnabled());
    EXPECT_TRUE(dlg.chkNewDoc->isChecked());
    EXPECT_FALSE(dlg.chkBR->isEnabled());
    dlg.optHTML->setChecked(true);
    EXPECT_TRUE(dlg.chkBR->isEnabled());
    dlg.chkBR->setChecked(true);
    dlg.chkP->setChecked(true);
    // btnConvertClick returns true and accepts the dialog. The output lands in ConvertedText as a
    // whole page, because a new document was asked for, and the blank line becomes "<P>".
    ASSERT_TRUE(dlg.btnConvertClick());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.ConvertedText.startsWith(QStringLiteral("<HTML>\r\n")));
    EXPECT_TRUE(dlg.ConvertedText.contains(QStringLiteral("one<BR>\r\n<P>\r\ntwo<BR>\r\n</BODY>")));
}
