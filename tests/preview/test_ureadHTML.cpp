#include "ureadHTML.h"

#include "FixedCanvas.h"
#include "TestSupport.h"
#include "uhtmlun2.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString dump(const THtmlReader &r)
{
    QString s = TokenKindName(r.Token);
    if (r.Token == TextSy || r.Token == OtherChar || (r.Token == UnknownTag && r.TokenText.startsWith('<')))
        s += QLatin1Char('[') + r.TokenText + QLatin1Char(']');
    if ((r.Token == HSy || r.Token == HEndSy) && r.HeadingDigit)
        s += QString::number(r.HeadingDigit);
    return s;
}

// The token stream of a text, one token per item.
QStringList tokens(const QString &html, bool textArea = false)
{
    THtmlReader r;
    r.SetSourceText(html);
    r.Start();
    QStringList out;
    for (int guard = 0; guard < 1000; ++guard) {
        if (textArea)
            r.NextTextAreaToken();
        else
            r.NextToken();
        if (r.Token == EndOfInput)
            break;
        out << dump(r);
    }
    return out;
}

struct TokenCase
{
    const char *html;
    const char *expected; // tokens joined with " "
};

const TokenCase kTokens[] = {
    {"a&amp;b", "Text[a] Text[&] Text[b]"},
    {"&AMP;", "Text[&AMP;]"},
    {"&#65;", "Text[A]"},
    {"&#065;", "Text[A]"},
    {"&#0065;", "Text[&#0065] Text[;]"},
    {"&#9;", "Text[ ]"},
    {"&#x41;", "Text[&#] Text[x41;]"},
    {"&#300;", "Text[&#300;]"},
    {"&#;", "Text[&#;]"},
    {"&nbsp x", "Text[\u00a0] Text[ x]"},
    {"&times;", "Text[&times;]"},
    {"&abcdefgh", "Text[&abcdefg] Text[h]"},
    {"& x", "Text[&] Text[ x]"},
    {"&eacute;t&eacutes", "Text[\u00e9] Text[t] Text[&eacutes]"},
    {"&#150;", "Text[\u2013]"},
    {"a<!-- a -- b -->b", "Text[ab]"},
    {"<!DOCTYPE x>a", "Text[a]"},
    {"<!---->a", "Text[a]"},
    {"<!-- x -- \r\n >y", "Text[y]"},
    {"x > y", "Text[x ] OtherChar[>] Text[ y]"},
    {"x < y>z", "Text[x ] UnknownTag Text[z]"},
    {"< P>a", "UnknownTag Text[a]"},
    {"<p>a</p>", "P Text[a] /P"},
    {"<li>a</li>", "LI Text[a] UnknownTag"},
    {"<h1>x</h2>", "H1 Text[x] /H2"},
    {"<h7>x", "H Text[x]"},
    {"<blink>x", "UnknownTag Text[x]"},
    {"a   \r\n  b", "Text[a b]"},
    {"\tb", "Text[ b]"},
    {"a\x1a" "b", "Text[a]"},
};

TEST(Tokeniser, TokenStreams)
{
    for (const TokenCase &c : kTokens)
        EXPECT_EQ(tokens(QString::fromUtf8(c.html)).join(' '), QString::fromUtf8(c.expected)) << c.html;
}

TEST(Tokeniser, TextRunsAreCutAt100Characters)
{
    const QStringList t = tokens(QString(250, QLatin1Char('x')));
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].size(), QString("Text[]").size() + 100);
    EXPECT_EQ(t[2].size(), QString("Text[]").size() + 50);
}

TEST(Tokeniser, PreformattedKeepsBlanks)
{
    THtmlReader r;
    r.SetSourceText("a  \r\n b");
    r.Preformatted = true;
    r.Start();
    r.NextToken();
    EXPECT_EQ(r.TokenText, QString("a  \r b"));
}

TEST(Tokeniser, OpenCommentRaises)
{
    for (const char *html : {"a<!-- never closed", "<!DOCTYPE", "<!-- a -- b"}) {
        THtmlReader r;
        r.SetSourceText(QString::fromLatin1(html));
        try {
            r.Start();
            for (int i = 0; i < 100; ++i) {
                r.NextToken();
                if (r.Token == EndOfInput)
                    break;
            }
            FAIL() << "no error for " << html;
        } catch (const EParseError &e) {
            EXPECT_EQ(e.Message(), "Open Comment at End of HTML File");
        }
    }
}

struct AttrCase
{
    const char *html;
    TAttrCode code;
    const char *text;
    int value;
};

const AttrCase kAttrs[] = {
    {"<p   align = 'center' >", AlignSy, "center", 0},
    {"<br clear=all>", ClearSy, "all", 0},
    {"<table border>", BorderSy, "", 1},
    {"<table border=0>", BorderSy, "0", 0},
    {"<td width=50%>", WidthSy, "50%", 50},
    {"<td width=\"50%\">", WidthSy, "50%", 50},
    {"<td width=\"5%0\">", WidthSy, "5%0", 0},
    {"<font size=+1>", SizeSy, "+1", 1},
    {"<font size=-2>", SizeSy, "-2", -2},
    {"<img width=100px>", WidthSy, "100px", 0},
    {"<img width= 7 >", WidthSy, "7", 7},
    {"<a href=\"a\r\nb\">", HrefSy, "ab", 0},
    {"<a href=\" x&amp;y \">", HrefSy, "x&y", 0},
    {"<a href=x&amp;y>", HrefSy, "x&amp;y", 0},
    {"<a href='unterminated>", HrefSy, "unterminated", 0},
    {"<a href=\"q\"more>", HrefSy, "q", 0},
    {"<img onclick=x>", UnknownAttrSy, "x", 0},
    {"<img checked>", CheckedSy, "", 0},
};

TEST(Tokeniser, AttributeValues)
{
    for (const AttrCase &c : kAttrs) {
        THtmlReader r;
        r.SetSourceText(QString::fromLatin1(c.html));
        r.Start();
        r.NextToken();
        const TAttribute *a = r.Attributes.FindAttribute(c.code);
        ASSERT_NE(a, nullptr) << c.html;
        EXPECT_EQ(a->StrValue, QString::fromLatin1(c.text)) << c.html;
        EXPECT_EQ(a->NumValue, c.value) << c.html;
    }
}

TEST(Tokeniser, NonKeepingTagsLeaveTheListAlone)
{
    THtmlReader r;
    r.SetSourceText("<p align=right><B CLASS=x>t");
    r.Start();
    r.NextToken();
    r.NextToken();
    EXPECT_EQ(r.Token, BSy);
    ASSERT_EQ(r.Attributes.Count(), 1);
    EXPECT_EQ(r.Attributes[0].AttrCode, AlignSy);
    EXPECT_EQ(r.Attributes[0].StrValue, "right");
}

TEST(Tokeniser, TextAreaContent)
{
    EXPECT_EQ(tokens("a<b>&amp;\r\nc</TEXTAREA>x", true).join(' '),
              "Text[a] UnknownTag[<b] Text[>&amp;] LineEnd Text[c] TextAreaEnd Text[>x]");
}

TEST(Tokeniser, Sources)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("p.htm");
    // Windows-1252 bytes that are not UTF-8.
    testsupport::writeFile(file, QByteArray("caf\xe9 \x93q\x94"));
    THtmlReader r;
    r.SetSourceFile(file);
    r.Start();
    r.NextToken();
    EXPECT_EQ(r.TokenText, QString::fromUtf8("café “q”"));

    testsupport::writeFile(file, QByteArray("caf\xc3\xa9"));
    r.SetSourceFile(file);
    r.Start();
    r.NextToken();
    EXPECT_EQ(r.TokenText, QString::fromUtf8("café"));

    const QByteArray declared("<meta charset=iso-8859-15>\xa4");
    r.SetSourceBuffer(declared.constData(), declared.size());
    r.Start();
    r.NextToken();
    r.NextToken();
    EXPECT_EQ(r.TokenText, QString::fromUtf8("€"));

    const QByteArray buf("ab\x1a" "cd");
    r.SetSourceBuffer(buf.constData(), buf.size());
    r.Start();
    r.NextToken();
    EXPECT_EQ(r.TokenText, "ab");
    r.NextToken();
    EXPECT_EQ(r.Token, EndOfInput);

    r.SetSourceStrings({"a", "b"});
    r.Start();
    r.NextToken();
    EXPECT_EQ(r.TokenText, "a b ");

    EXPECT_THROW(r.SetSourceFile(dir.filePath("missing.htm")), EInOutError);
}

TEST(Tokeniser, Colours)
{
    const struct { const char *text; bool ok; TColor rgb; } cases[] = {
        {"navy", true, 0x000080}, {"SILVER", true, 0xC0C0C0}, {"#FF8000", true, 0xFF8000},
        {"ff8000", true, 0xFF8000}, {"#1FF8000", true, 0xFF8000}, {"nonsense", false, 0}, {"", false, 0},
    };
    for (const auto &c : cases) {
        TColor col = 0;
        EXPECT_EQ(ColorFromString(QString::fromLatin1(c.text), col), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(col & 0xFFFFFF, c.rgb) << c.text;
        }
    }
}

} // namespace
