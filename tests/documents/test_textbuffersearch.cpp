/*
 * Tests TTextBufferSearch and TTagSearch over an in-memory TStringSearchBuffer. A search is given
 * a buffer, flags, an optional range and the search text, and FindNext is then called until it
 * returns false. Each call fills a TSearchObj with Start and an exclusive End. Once a replace text
 * is set, each FindNext also replaces its hit in the buffer. TTagSearch walks the tags in order
 * and can replace each one it has found.
 */
#include "uTextBufferSearch.h"

#include <gtest/gtest.h>

namespace {

struct FindCase {
    const char *text;
    const char *find;
    bool matchCase;
    bool wholeWord;
    // Start and end pairs, with end one past the last matched character.
    std::vector<std::pair<int, int>> hits;
};

std::vector<std::pair<int, int>> findAll(ISearchBuffer &buffer, const QString &find, bool matchCase, bool wholeWord,
                                         int start = 0, int end = -1)
{
    TTextBufferSearch s;
    s.SetTextBuffer(&buffer);
    s.MatchCase = matchCase;
    s.WholeWord = wholeWord;
    // The range applies only when end is 0 or more; the default of -1 searches the whole text.
    if (end >= 0)
        s.SetRange(start, end);
    s.SetSearchText(find);
    std::vector<std::pair<int, int>> hits;
    TSearchObj hit;
    while (s.FindNext(hit))
        hits.emplace_back(hit.Start, hit.End);
    return hits;
}

} // namespace

TEST(TextBufferSearch, FindTable)
{
    // "cats" and the end of "concat" fail the whole-word test, while "<" and "," bound a word.
    // "aaaa" gives two hits, not three, because the search resumes at the end of a hit. In
    // "abababc" the match found starts at 2, inside the candidate that failed at 0.
    const FindCase cases[] = {
        {"aab", "ab", false, false, {{1, 3}}},
        {"cat cats cat", "cat", false, true, {{0, 3}, {9, 12}}},
        {"<cat>", "cat", false, true, {{1, 4}}}, // punctuation bounds a word
        {"concat, cat.", "cat", false, true, {{8, 11}}},
        {"ABC abc AbC", "abc", false, false, {{0, 3}, {4, 7}, {8, 11}}},
        {"ABC abc", "abc", true, false, {{4, 7}}},
        {"\xc3\x89t\xc3\xa9 \xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", false, false, {{4, 7}}}, // only A-Z fold
        {"aaaa", "aa", false, false, {{0, 2}, {2, 4}}},
        {"abababc", "ababc", false, false, {{2, 7}}}, // restart inside an abandoned candidate
        {"nothing here", "zzz", false, false, {}},
    };
    for (const FindCase &c : cases) {
        TStringSearchBuffer buffer(QString::fromUtf8(c.text));
        EXPECT_EQ(findAll(buffer, QString::fromUtf8(c.find), c.matchCase, c.wholeWord), c.hits)
            << c.text << " / " << c.find;
    }
}

TEST(TextBufferSearch, RangeEndIsExclusive)
{
    TStringSearchBuffer buffer(QStringLiteral("xxabyyab"));
    // A hit must end by the range end: (0,4) includes the "ab" at 2..4, (0,3) cuts it off, and
    // (3,8) starts after it.
    EXPECT_EQ(findAll(buffer, QStringLiteral("ab"), false, false, 0, 4), (std::vector<std::pair<int, int>>{{2, 4}}));
    EXPECT_TRUE(findAll(buffer, QStringLiteral("ab"), false, false, 0, 3).empty());
    EXPECT_EQ(findAll(buffer, QStringLiteral("ab"), false, false, 3, 8), (std::vector<std::pair<int, int>>{{6, 8}}));
}

TEST(TextBufferSearch, AcrossPageBoundaries)
{
    QString text(3000, QLatin1Char('x'));
    // Positions 1022 and 2047 make each four-character match cross 1024 and 2048. Case folding is
    // checked across the boundary as well.
    text.replace(1022, 4, QStringLiteral("find"));
    text.replace(2047, 4, QStringLiteral("FIND"));
    TStringSearchBuffer buffer(text);
    EXPECT_EQ(findAll(buffer, QStringLiteral("find"), false, false),
              (std::vector<std::pair<int, int>>{{1022, 1026}, {2047, 2051}}));
}

struct ReplaceCase {
    const char *text;
    const char *find;
    const char *replace;
    int rangeEnd; // -1: whole text
    const char *expected;
    int count;
};

TEST(TextBufferSearch, ReplaceModeTable)
{
    // "aaaa" with "a" replaced by "aa" stops after 4 replacements, giving 8 letters, because the
    // search resumes after the inserted text. With range end 5, only "ab ab" is replaced and the
    // range is not widened as the text grows. With range end 8, the three hits at 0, 3 and 6 are
    // removed, leaving three spaces and the last "ab".
    const ReplaceCase cases[] = {
        {"a cat and a cat", "cat", "tiger", -1, "a tiger and a tiger", 2},
        {"aaaa", "a", "aa", -1, "aaaaaaaa", 4}, // the replacement holds the search text: no loop
        {"a long long text", "long", "x", -1, "a x x text", 2},
        {"ab ab ab ab", "ab", "abcdef", 5, "abcdef abcdef ab ab", 2}, // a bounded range is never passed
        {"ab ab ab ab", "ab", "", 8, "   ab", 3},
        {"line", "line", "one\r\ntwo", -1, "one\r\ntwo", 1}, // line breaks kept
    };
    for (const ReplaceCase &c : cases) {
        TStringSearchBuffer buffer(QString::fromLatin1(c.text));
        TTextBufferSearch s;
        s.SetTextBuffer(&buffer);
        if (c.rangeEnd >= 0)
            s.SetRange(0, c.rangeEnd);
        s.SetSearchText(QString::fromLatin1(c.find));
        s.SetReplaceText(QString::fromLatin1(c.replace));
        int count = 0;
        TSearchObj hit;
        while (s.FindNext(hit))
            ++count;
        EXPECT_EQ(buffer.Text(), QString::fromLatin1(c.expected)) << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

TEST(TextBufferSearch, EnclosingTag)
{
    TStringSearchBuffer buffer(QStringLiteral("x <a href=\"y\">link</a> z"));
    TTextBufferSearch s;
    s.SetTextBuffer(&buffer);
    TSearchObj hit;
    // The tag "<a href=\"y\">" spans 2 to 14, and offset 6 lies inside it. Hit.Text holds the
    // whole tag.
    ASSERT_TRUE(s.FindEnclosingTag(hit, 6));
    EXPECT_EQ(hit.Start, 2);
    EXPECT_EQ(hit.End, 14);
    EXPECT_EQ(hit.Text, QStringLiteral("<a href=\"y\">"));
    EXPECT_FALSE(s.FindEnclosingTag(hit, 16)); // between ">" and "<"
    EXPECT_FALSE(s.FindEnclosingTag(hit, 0));

    TStringSearchBuffer plain(QStringLiteral("no tags at all"));
    TTextBufferSearch p;
    p.SetTextBuffer(&plain);
    // No tag at all, an unclosed "<" and an empty buffer each return false.
    EXPECT_FALSE(p.FindEnclosingTag(hit, 8));

    TStringSearchBuffer open(QStringLiteral("a <b never closed"));
    TTextBufferSearch o;
    o.SetTextBuffer(&open);
    EXPECT_FALSE(o.FindEnclosingTag(hit, 5));

    TStringSearchBuffer empty;
    TTextBufferSearch e;
    e.SetTextBuffer(&empty);
    EXPECT_FALSE(e.FindEnclosingTag(hit, 0));
}

TEST(TagSearch, WalksAndReplacesTags)
{
    TStringSearchBuffer buffer(QStringLiteral("a<b>c</b>"));
    TTagSearch tags;
    tags.SetTextBuffer(&buffer);
    TSearchObj tag;
    ASSERT_TRUE(tags.FindNextTag(tag));
    // In "a<b>c</b>" the tags span 1..4 and 5..9.
    EXPECT_EQ(tag.Start, 1);
    EXPECT_EQ(tag.End, 4);
    EXPECT_EQ(tag.Text, QStringLiteral("<b>"));
    ASSERT_TRUE(tags.FindNextTag(tag));
    EXPECT_EQ(tag.Start, 5);
    EXPECT_EQ(tag.End, 9);
    EXPECT_FALSE(tags.FindNextTag(tag));

    // Stripping every tag, and a "<" inside a tag does not start a new one.
    TStringSearchBuffer html(QStringLiteral("<p>one <<b>two</b> three</p>"));
    TTagSearch strip;
    strip.SetTextBuffer(&html);
    int n = 0;
    // FindNextTag continues correctly after a tag has been replaced by nothing and the text has
    // shifted.
    while (strip.FindNextTag(tag)) {
        strip.ReplaceTag(tag, QString());
        ++n;
    }
    // The four tags are "<p>", "<<b>", "</b>" and "</p>". The doubled "<" goes out with the second
    // tag, so the text has no stray "<".
    EXPECT_EQ(n, 4);
    EXPECT_EQ(html.Text(), QStringLiteral("one two three"));
}
