/*
 * Checks the HTML tokenizer by turning each case into "kind:text" pieces, so token kinds and
 * extents are compared as one string. The cases include script content holding "<", an end tag in
 * different case, a tag left open by the next "<", and an unterminated comment. A further test
 * checks that tokens cover the text end to end without gaps, and that tokenIndexAt maps positions
 * to tokens.
 */
#include "uHtmlTokenizer.h"

#include <gtest/gtest.h>

using namespace vantor;

namespace {

// "kind:text" for each token, joined by "|".
QString describe(const QString &text)
{
    QStringList parts;
    for (const HtmlToken &t : tokenizeHtml(text))
        parts.append(QStringLiteral("%1:%2").arg(t.kind).arg(text.mid(t.start, t.length)));
    return parts.join(QLatin1Char('|'));
}

struct TokenCase
{
    const char *name;
    const char *text;
    const char *tokens;
};

class Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(Tokens, KindsAndExtents)
{
    EXPECT_EQ(describe(QString::fromUtf8(GetParam().text)).toStdString(), GetParam().tokens);
}

// The test name of each case is its name field. Inside script, "a<b" stays in a single content
// token that runs up to the end tag.
INSTANTIATE_TEST_SUITE_P(
    Html, Tokens,
    ::testing::Values(
        TokenCase{"start_and_end_tags", "a<b>c</b>", "1:a|5:<b|10:>|1:c|6:</b|10:>"},
        TokenCase{"attributes", "<img src=\"x.gif\" alt='a b' border=0 ismap/>",
                  "5:<img|12: |11:src|12:=|16:\"x.gif\"|12: |11:alt|12:=|16:'a b'|12: |11:border|12:=|16:0|12: |11:ismap|9:/>"},
        TokenCase{"script_content", "<script language=\"JavaScript\">if (a<b) x();</SCRIPT>t",
                  "8:<script|12: |11:language|12:=|16:\"JavaScript\"|10:>|17:if (a<b) x();|6:</SCRIPT|10:>|1:t"},
        TokenCase{"style_content", "<style>p{}</style>", "5:<style|10:>|18:p{}|6:</style|10:>"},
        TokenCase{"comment_doctype_asp", "<!DOCTYPE html><!-- <b> --><% =x %>",
                  "4:<!DOCTYPE html>|3:<!-- <b> -->|7:<% =x %>"},
        TokenCase{"entities_and_stray_lt", "a &amp; b < c &#160;", "1:a |2:&amp;|1: b < c |2:&#160;"},
        TokenCase{"unclosed_tag_ends_at_next", "<a href=x<b>", "5:<a|12: |11:href|12:=|16:x|5:<b|10:>"},
        TokenCase{"unterminated_comment", "<!-- open", "3:<!-- open"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HtmlTokenizer, TokensCoverTheTextWithoutGaps)
{
    // Non-ASCII letters, a newline inside a tag and an unclosed quoted value are all included, so
    // every kind of character must still land in exactly one token.
    const QString text = QStringLiteral("<p class=x>\u00E9t\u00E9 &nbsp;<br>\n<a\n href=\"q\">l</a><script>s</script><x y=\"unclosed>");
    const QVector<HtmlToken> tokens = tokenizeHtml(text);
    int pos = 0;
    for (const HtmlToken &t : tokens) {
        EXPECT_EQ(t.start, pos);
        EXPECT_GT(t.length, 0);
        // Each token must start where the previous one ended and be non-empty, so a final pos
        // equal to text.size() proves full coverage.
        pos = t.start + t.length;
    }
    EXPECT_EQ(pos, text.size());
    EXPECT_EQ(tokenIndexAt(tokens, 0), 0);
    // Position 3 falls inside "class" in "<p class=x>", so it must map to an attribute-name token.
    EXPECT_EQ(tokens[tokenIndexAt(tokens, 3)].kind, TokenAttributeName);
    // The position just past the end belongs to no token and gives -1.
    EXPECT_EQ(tokenIndexAt(tokens, int(text.size())), -1);
}

} // namespace
