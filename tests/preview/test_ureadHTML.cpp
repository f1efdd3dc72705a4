/*
 * Checks THtmlReader's tokens, attributes, source decoding and colour names, then the builder that
 * turns HTML into a section list, names, forms and maps. The token tests feed a text through
 * SetSourceText, Start and repeated NextToken until EndOfInput. They print each token through
 * dump, so a whole stream compares as one string. The builder tests go through TestDoc or the
 * Build functions and check the resulting sections, fonts and anchors. This includes pages cut off
 * inside an open comment, which must still lay out and draw with what was read.
 */
#include "ureadHTML.h"

#include "FixedCanvas.h"
#include "TestSupport.h"
#include "uhtmlun2.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Text tokens, stray characters and unknown tags whose text starts with '<' show their text in
// brackets. Headings show their digit only when it is not 0, so <h7> prints as a plain H.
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
    // The guard stops a stream after 1000 tokens if it never reaches EndOfInput. A looping reader
    // then fails the comparison instead of hanging the test.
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

// Entities are case-sensitive. &nbsp decodes without its ';', a name longer than seven letters is
// cut after the seventh, and &eacutes stays text. Numeric entities take at most three decimal
// digits and no hex; &#300; stays literal. &#150; maps through the Windows-1252 range to an en
// dash. Runs of blanks and line ends become one blank, and the 0x1A byte ends the input, so
// nothing after it is read.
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
    // Comments and <!DOCTYPE> vanish, and blanks may stand between the closing -- and >. A '<'
    // followed by a blank, </li> and unknown names such as blink all give UnknownTag. A lone '>'
    // gives OtherChar. Heading start and end tags keep their own digits, so <h1>x</h2> is not
    // matched up.
    for (const TokenCase &c : kTokens)
        EXPECT_EQ(tokens(QString::fromUtf8(c.html)).join(' '), QString::fromUtf8(c.expected)) << c.html;
}

TEST(Tokeniser, TextRunsAreCutAt100Characters)
{
    // 250 characters come out as runs of 100, 100 and 50.
    const QStringList t = tokens(QString(250, QLatin1Char('x')));
    ASSERT_EQ(t.size(), 3);
    EXPECT_EQ(t[0].size(), QString("Text[]").size() + 100);
    EXPECT_EQ(t[2].size(), QString("Text[]").size() + 50);
}

TEST(Tokeniser, PreformattedKeepsBlanks)
{
    THtmlReader r;
    r.SetSourceText("a  \r\n b");
    // Preformatted must be set before Start. Blanks are kept, and CR LF shrinks to a single CR.
    r.Preformatted = true;
    r.Start();
    r.NextToken();
    EXPECT_EQ(r.TokenText, QString("a  \r b"));
}

TEST(Tokeniser, OpenCommentRaises)
{
    // Each text leaves a comment or declaration open at the end. The error may come from Start or
    // from any NextToken, so both sit inside the try; reaching FAIL means nothing was thrown.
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

// Blanks around '=' and the quotes are dropped, and a bare border counts as 1 with empty text.
// NumValue is set only when the text is a signed number, or a number with a trailing percent sign,
// so 5%0 and 100px give 0. Quoted values lose CR and LF, are trimmed and have entities decoded,
// while unquoted ones keep &amp;. An unterminated quote reads up to the '>', text after a closing
// quote is ignored, and unknown names map to UnknownAttrSy.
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
    // The second token is <B CLASS=x>. B keeps no attributes, so the list still holds the
    // paragraph's align=right.
    r.NextToken();
    EXPECT_EQ(r.Token, BSy);
    ASSERT_EQ(r.Attributes.Count(), 1);
    EXPECT_EQ(r.Attributes[0].AttrCode, AlignSy);
    EXPECT_EQ(r.Attributes[0].StrValue, "right");
}

TEST(Tokeniser, TextAreaContent)
{
    // In text area mode only </TEXTAREA> is a tag. "<b" comes out as UnknownTag text, &amp; stays
    // encoded, and CR LF gives a LineEnd token. Reading resumes at the '>' of the end tag.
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
    // Each SetSource call replaces the previous source, and Start must follow it before reading.
    r.SetSourceFile(file);
    r.Start();
    r.NextToken();
    EXPECT_EQ(r.TokenText, QString::fromUtf8("café “q”"));

    // A valid UTF-8 file is decoded as UTF-8 instead.
    testsupport::writeFile(file, QByteArray("caf\xc3\xa9"));
    r.SetSourceFile(file);
    r.Start();
    r.NextToken();
    EXPECT_EQ(r.TokenText, QString::fromUtf8("café"));

    // A charset named in a meta tag decodes the rest of the buffer. The first NextToken returns
    // the meta tag and the second the character.
    const QByteArray declared("<meta charset=iso-8859-15>\xa4");
    r.SetSourceBuffer(declared.constData(), declared.size());
    r.Start();
    r.NextToken();
    r.NextToken();
    EXPECT_EQ(r.TokenText, QString::fromUtf8("€"));

    // The 0x1A byte ends a buffer just as it ends a text.
    const QByteArray buf("ab\x1a" "cd");
    r.SetSourceBuffer(buf.constData(), buf.size());
    r.Start();
    r.NextToken();
    EXPECT_EQ(r.TokenText, "ab");
    r.NextToken();
    EXPECT_EQ(r.Token, EndOfInput);

    // Strings are joined with a blank after each one, the last included.
    r.SetSourceStrings({"a", "b"});
    r.Start();
    r.NextToken();
    EXPECT_EQ(r.TokenText, "a b ");

    // A missing file throws at SetSourceFile, before any Start.
    EXPECT_THROW(r.SetSourceFile(dir.filePath("missing.htm")), EInOutError);
}

TEST(Tokeniser, Colours)
{
    // Colour names ignore case, and hex needs no '#'. Only the low 24 bits are compared, so a
    // seven-digit value matches by its last six digits. Unknown and empty texts return false, and
    // their colour is not checked.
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

// ---- the document builder -------------------------------------------------

namespace {

// Codes each section of a cell. Text sections get their list kind, level and buffer; spacing gives
// P or Hn; rules and tables give HR and TABLE. Any other kind is left out. The list item types are
// tried before the plain S.
QString kinds(TCell &cell)
{
    QStringList out;
    for (auto &s : cell.Sections) {
        if (auto *t = dynamic_cast<TSection *>(s.get())) {
            QString name = dynamic_cast<TOListItem *>(t) ? "OL" : dynamic_cast<TDListItem *>(t) ? "DL"
                         : dynamic_cast<TUListItem *>(t) ? "UL" : dynamic_cast<TPreFormated *>(t) ? "PRE" : "S";
            out << name + QString::number(t->Level) + "[" + t->Buff + "]";
        } else if (dynamic_cast<TParagraphSpace *>(s.get())) {
            out << "P";
        } else if (auto *h = dynamic_cast<THeadingSpace *>(s.get())) {
            out << "H" + QString::number(h->Level);
        } else if (dynamic_cast<THorzLine *>(s.get())) {
            out << "HR";
        } else if (dynamic_cast<ThtmlTable *>(s.get())) {
            out << "TABLE";
        }
    }
    return out.join(' ');
}

struct BuildCase
{
    const char *html;
    const char *sections;
};

// A block tag starts with an empty level 0 section, and paragraph and heading ends add spacing
// marks, with </h> giving H0. A <br> on an empty line gives a one-blank section. </ol> also ends a
// UL, a <p> inside a list item adds nothing, and list items under blockquote sit at level 1. PRE
// splits on line ends, drops tags and decodes entities. Text before <body> and after </body> is
// discarded unless a list is still open.
const BuildCase kBuild[] = {
    {"a<br><br>b", "S0[a] S0[ ] S0[b]"},
    {"<p>a</p><p>b", "S0[] P S0[a] P S0[b]"},
    {"<h3>x</h3>", "S0[] H3 S0[x] H3"},
    {"<h3>x</h>", "S0[] H3 S0[x] H0"},
    {"<ol start=5><li>a<li>b</ol>", "S0[] OL1[a] OL1[b]"},
    {"<dl><dt>t<dd>d</dl>", "S0[] DL0[t] DL1[d]"},
    {"<ul><li>a</ol>b", "S0[] UL1[a] S0[b]"},
    {"<ul><li><p>a</ul>", "S0[] UL1[a]"},
    {"<blockquote>q<li>i</blockquote>", "S0[] S1[q] UL1[i]"},
    {"<pre>a\r\nb</pre>", "S0[] PRE0[a] PRE0[b]"},
    {"<pre>a&lt;b<h1>c</pre>", "S0[] PRE0[a<bc]"},
    {"junk<body>x", "S0[x]"},
    {"x</body>y", "S0[x]"},
    {"<ul><li>a</body>b</ul>", "S0[] UL1[ab]"},
    {"a<hr>b", "S0[a] HR S0[b]"},
    {"<center>c</center>d", "S0[] S0[c] S0[d]"},
};

TEST(Builder, SectionLists)
{
    for (const BuildCase &c : kBuild) {
        TestDoc doc(QString::fromLatin1(c.html));
        EXPECT_EQ(kinds(doc.list), QString::fromLatin1(c.sections)) << c.html;
    }
}

TEST(Builder, StylesAreFlagsNotAStack)
{
    // Closing </b> clears bold even though <i> opened after it, so the three runs read bold, bold
    // italic and italic.
    TestDoc doc("<b>x<i>y</b>z</i>");
    TSection *s = doc.Texts()[0];
    ASSERT_GE(s->Fonts.Items.size(), 3u);
    const TMyFont &x = s->Fonts.Items[0]->TheFont;
    const TMyFont &y = s->Fonts.Items[1]->TheFont;
    const TMyFont &z = s->Fonts.Items[2]->TheFont;
    EXPECT_TRUE(x.Bold && !x.Italic);
    EXPECT_TRUE(y.Bold && y.Italic);
    EXPECT_TRUE(!z.Bold && z.Italic);
}

TEST(Builder, ParagraphAlignment)
{
    // An empty centred paragraph passes its alignment to the plain <p> that follows, so x gets 2.
    // y gets 3 from align=right, and z, after a plain <p> that follows text, falls back to 1.
    TestDoc doc("<p align=center><p>x<p align=right>y<p>z");
    auto t = doc.Texts();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0]->Justify, 2);
    EXPECT_EQ(t[1]->Justify, 3);
    EXPECT_EQ(t[2]->Justify, 1);
}

TEST(Builder, FontsHeadingsAndLinks)
{
    // Basefont 3 plus 1 gives 14. h1 is 24 and bold, and big inside it gives 36. h7 is not a
    // heading, so d is 12 and not bold. Anchor names are upper-cased, and TOP points at the
    // section that holds f.
    TestDoc doc("<basefont size=3><font size=+1>a</font><h1>b<big>c</big></h1><h7>d</h7>"
                "<a href=u.htm target=t>e</a><a name=top>f");
    auto t = doc.Texts();
    ASSERT_GE(t.size(), 4u);
    EXPECT_EQ(t[0]->Fonts.Items[0]->TheFont.NominalSize, 14);
    EXPECT_EQ(t[1]->Fonts.Items[0]->TheFont.NominalSize, 24);
    EXPECT_TRUE(t[1]->Fonts.Items[0]->TheFont.Bold);
    EXPECT_EQ(t[1]->Fonts.Items[1]->TheFont.NominalSize, 36);
    EXPECT_EQ(t[2]->Fonts.Items[0]->TheFont.NominalSize, 12);
    EXPECT_FALSE(t[2]->Fonts.Items[0]->TheFont.Bold);
    TSection *last = t.back();
    bool linked = false;
    for (auto &run : last->Fonts.Items)
        if (run->UrlTarget.URL == "u.htm" && run->UrlTarget.Target == "t" && run->TheFont.Underline)
            linked = true;
    EXPECT_TRUE(linked);
    ASSERT_TRUE(doc.names.contains("TOP"));
    EXPECT_EQ(doc.names.value("TOP"), last);
}

TEST(Builder, TitleBaseAndForms)
{
    TestDoc doc("<html><head><title>My &amp; page</title><base href=\"http://h/d/\" target=main></head>"
                "<body><form action=go method=post><select name=s><option>a<option selected value=x>b</select>"
                "<textarea name=t>one\r\ntwo\r\nthree</textarea><input type=hidden name=h value=1>"
                "<input name=q></form><input name=outside></body>");
    // Entities in the title are decoded.
    EXPECT_EQ(doc.parsed.Title, "My & page");
    EXPECT_EQ(doc.parsed.Base, "http://h/d/");
    EXPECT_EQ(doc.parsed.BaseTarget, "main");
    // The input outside the form makes a second, implicit form, with method Get and no action.
    ASSERT_EQ(doc.list.htmlFormList.size(), 2u);
    ThtmlForm *f = doc.list.htmlFormList[0].get();
    EXPECT_EQ(f->Action, "go");
    EXPECT_EQ(f->Method, "post");
    ASSERT_EQ(f->ControlList.size(), 4u);
    auto *combo = dynamic_cast<TComboFormControlObj *>(f->ControlList[0].get());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->Texts, (QStringList{"a", "b"}));
    // The option marked selected sets ItemIndex 1, and an option with a value still lists its
    // text.
    EXPECT_EQ(combo->ItemIndex, 1);
    auto *area = dynamic_cast<TTextAreaFormControlObj *>(f->ControlList[1].get());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Lines, (QStringList{"one", "two", "three"}));
    // Placeholders: the select, the text area and the text field (not the hidden one).
    EXPECT_EQ(doc.Texts()[0]->Buff.count(QChar(2)), 4);
    ThtmlForm *implicit = doc.list.htmlFormList[1].get();
    EXPECT_EQ(implicit->Method, "Get");
    EXPECT_EQ(implicit->Action, "");

    // A new document starts with no base target.
    TestDoc next("<p>x");
    EXPECT_EQ(next.parsed.BaseTarget, "");
}

TEST(Builder, MapsAndImages)
{
    // Map names are upper-cased and the '#' of usemap is dropped. A map still open at the end is
    // not kept.
    TestDoc doc("<map name=nav><area shape=rect coords=0,0,9,9 href=a.htm></map><img src=x.gif usemap=#nav>"
                "<map name=lost><area href=b.htm>");
    ASSERT_EQ(doc.list.MapList.size(), 1u);
    EXPECT_EQ(doc.list.MapList[0]->MapName, "NAV");
    EXPECT_EQ(doc.Texts()[0]->Images.Items[0]->MapName, "NAV");
}

TEST(Builder, PlainTextAndFrames)
{
    TSectionList list;
    TNameList names;
    // Each line becomes preformatted text with no tag or entity handling and no 100-character cut.
    // The three lines give four sections, the last holding a single blank.
    BuildTextFromStrings(list, names, {QString(1000, 'x'), "<b>tag</b> &amp;", ""});
    auto pres = std::vector<TPreFormated *>();
    for (auto &s : list.Sections)
        if (auto *p = dynamic_cast<TPreFormated *>(s.get()))
            pres.push_back(p);
    ASSERT_EQ(pres.size(), 4u);
    EXPECT_EQ(pres[3]->Buff, " ");
    EXPECT_EQ(pres[0]->Buff.size(), 1000);
    EXPECT_EQ(pres[1]->Buff, "<b>tag</b> &amp;");

    const QByteArray frames("<html><head><title>t</title></head><frameset cols=50%,*><frame src=a></frameset>");
    // A frameset after the head marks a frame page; one after body content does not.
    EXPECT_TRUE(IsFrameBuffer(frames.constData(), frames.size()));
    const QByteArray body("<p>x<frameset>");
    EXPECT_FALSE(IsFrameBuffer(body.constData(), body.size()));
}

TEST(Builder, OpenCommentAtTheEnd)
{
    TSectionList list;
    TNameList names;
    try {
        // The error carries the title and base read before the comment, and the list keeps the
        // text that came before it.
        BuildFromStrings(list, names, {"<title>T</title><base href=b.htm>a<br><!-- never closed"});
        ADD_FAILURE() << "no error";
    } catch (const EParseError &e) {
        EXPECT_EQ(e.Message(), "Open Comment at End of HTML File");
        EXPECT_EQ(e.Parsed.Title, "T");
        EXPECT_EQ(e.Parsed.Base, "b.htm");
    }
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(static_cast<TSection *>(list.Sections[0].get())->Buff, "a");

    QTemporaryDir dir;
    const QString file = dir.filePath("c.htm");
    testsupport::writeFile(file, "b<br><!-- never closed");
    TSectionList fromFile;
    // Built from a file, the same kind of page throws nothing, and the result holds the text
    // before the comment.
    EXPECT_EQ(BuildFromFile(fromFile, names, file).Title, "");
    EXPECT_EQ(static_cast<TSection *>(fromFile.Sections[0].get())->Buff, "b");
}


// Pages cut off inside an open "<!" while a table, caption, list, form,
// select, map or preformatted block is still open. Whatever was read must
// stay in the document, every anchor must name a section of it, and the
// page must lay out and draw.
struct CutOffCase
{
    const char *html;
    const char *text;    // text that must be found in the page ("" for none)
    const char *anchor;  // an anchor name that must stay ("" for none)
};

const CutOffCase kCutOff[] = {
    {"<table><td>C<<!", "C", ""},
    {"<table><caption>C<<!", "C", ""},
    {"<table><tr><td>A<td>B<tr><td>C<b><!", "C", ""},
    {"<table><td>A<table><td>C<b><!", "C", ""},
    {"<table><caption>A<table><td>C<b><!", "C", ""},
    {"<table>C<b><!", "C", ""},
    {"<table><td><a name=x>C<b><!", "C", "X"},
    {"<ul><li>A<table><td>C<b><!", "C", ""},
    {"<ol><li><ul><li>C<b><!", "C", ""},
    {"<table><td><form><select><option>C<b><!", "", ""},
    {"<table><td>C<select><option>x<b><!", "C", ""},
    {"<table><td>C<map name=m><area href=a.htm><!", "C", ""},
    {"<table><td><pre>C<b><!", "C", ""},
    {"<table><td><h1>C<b><!", "C", ""},
    {"<table><td><font size=7><a href=u>C<b><!", "C", ""},
    {"<table><td>C<textarea>x<b><!", "C", ""},
};

// Lays the page out at width 300 and draws it. It then checks that the text can be found and that
// every name maps to a section reachable through CollectSections.
void checkCutOffPage(TSectionList &list, TNameList &names, const CutOffCase &c)
{
    FixedCanvas canvas;
    int maxWidth = 0;
    EXPECT_GT(list.DoLogic(canvas, 300, maxWidth), 0);
    list.Draw(canvas, QRect(0, 0, 1000, 1000), 0, 0);
    if (*c.text) {
        EXPECT_GE(list.TCell::FindString(0, QString::fromLatin1(c.text), true), 0);
    }
    std::vector<const TSectionBase *> all;
    for (auto &s : list.Sections)
        s->CollectSections(all);
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        EXPECT_NE(std::find(all.begin(), all.end(), it.value()), all.end()) << it.key().toStdString();
    if (*c.anchor) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(c.anchor)));
    }
}

TEST(Builder, PagesCutOffInsideOpenElementsKeepWhatWasRead)
{
    QTemporaryDir dir;
    for (const CutOffCase &c : kCutOff) {
        SCOPED_TRACE(c.html);
        const QByteArray html(c.html);
        {
            TSectionList list;
            TNameList names;
            // The buffer build throws after keeping what it read, while the file build below
            // returns without throwing. Both must give a usable page.
            EXPECT_THROW(BuildFromBuffer(list, names, html.constData(), html.size()), EParseError);
            checkCutOffPage(list, names, c);
        }
        {
            const QString file = dir.filePath(QStringLiteral("cut.htm"));
            testsupport::writeFile(file, html);
            TSectionList list;
            TNameList names;
            BuildFromFile(list, names, file);
            checkCutOffPage(list, names, c);
        }
    }
}

TEST(Builder, PlainTextCutOffKeepsTheLinesRead)
{
    TSectionList list;
    TNameList names;
    // Lines before the open comment stay, and the cut line keeps its text up to the comment.
    EXPECT_THROW(BuildTextFromStrings(list, names, {"one", "two<!-- open"}), EParseError);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(static_cast<TSection *>(list.Sections[1].get())->Buff, "two");
}

TEST(Builder, ASecondCaptionTakesTheAnchorsOfTheFirstAway)
{
    // The second caption replaces the first, and the first caption's anchors leave the name list
    // with it.
    TestDoc doc("<table><caption><a name=first>A</caption><caption><a name=second>B</caption><td>x</table>");
    EXPECT_FALSE(doc.names.contains("FIRST"));
    ASSERT_TRUE(doc.names.contains("SECOND"));
    EXPECT_EQ(doc.Table()->Caption->Cell->Sections[0].get(), doc.names.value("SECOND"));
}

} // namespace
