/*
 * Scans HTML text once, left to right, and emits tokens as kind, start and length into the
 * original text, so tokens appear in position order without overlaps. run() gathers plain
 * characters into a pending text run and flushes it whenever markup() or an entity produces a
 * token. markup() handles comments, ASP blocks, declarations and tags, handing the inside of a tag
 * to tagBody() and value(). After a SCRIPT or STYLE start tag, the raw text up to the matching end
 * tag becomes one content token. tokenIndexAt() depends on that position order for its binary
 * search.
 */
#include "uHtmlTokenizer.h"

namespace vantor {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter();
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
        || c == QLatin1Char(':') || c == QLatin1Char('.');
}

bool startsWithNoCase(QStringView text, int at, QLatin1StringView what)
{
    if (at + int(what.size()) > text.size())
        return false;
    return text.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

class Tokenizer
{
public:
    explicit Tokenizer(QStringView text) : t(text), n(int(text.size())) {}

    QVector<HtmlToken> run()
    {
        // textStart is -1 while no text run is pending.
        int textStart = -1;
        auto flushText = [&](int upTo) {
            if (textStart >= 0 && upTo > textStart)
                add(TokenText, textStart, upTo - textStart);
            textStart = -1;
        };
        int i = 0;
        while (i < n) {
            const QChar c = t[i];
            if (c == QLatin1Char('<')) {
                const int next = markup(i, flushText);
                // markup() returns i when the '<' starts no markup, e.g. "a < b", and the '<' then
                // joins the text.
                if (next > i) {
                    i = next;
                    continue;
                }
            } else if (c == QLatin1Char('&')) {
                const int end = entityEnd(i);
                if (end > i + 1) {
                    flushText(i);
                    add(TokenEntity, i, end - i);
                    i = end;
                    continue;
                }
            }
            if (textStart < 0)
                textStart = i;
            ++i;
        }
        flushText(n);
        return out;
    }

private:
    void add(int kind, int start, int length)
    {
        if (length > 0)
            out.append({kind, start, length});
    }

    int entityEnd(int i) const
    {
        // For "&amp;" at 0, three letters and the ';' are passed and the token ends at 5; "&#160;"
        // ends at 6. A bare "&" or "&#" with no letter or digit after it returns i and stays text;
        // a name run stops after 32 characters.
        int j = i + 1;
        if (j < n && t[j] == QLatin1Char('#'))
            ++j;
        const int first = j;
        while (j < n && j - first < 32 && t[j].isLetterOrNumber())
            ++j;
        if (j == first)
            return i;
        if (j < n && t[j] == QLatin1Char(';'))
            ++j;
        return j;
    }

    int findNoCase(QLatin1StringView what, int from) const
    {
        const int k = int(t.mid(from).indexOf(what, 0, Qt::CaseInsensitive));
        return k < 0 ? -1 : from + k;
    }

    template<typename Flush>
    int markup(int i, Flush &flushText)
    {
        // "<!--" is tested before the general "<!" case so comments never become declarations; an
        // unclosed comment runs to the end of the text.
        if (startsWithNoCase(t, i, QLatin1StringView("<!--"))) {
            flushText(i);
            const int k = findNoCase(QLatin1StringView("-->"), i + 4);
            const int end = k < 0 ? n : k + 3;
            add(TokenComment, i, end - i);
            return end;
        }
        if (startsWithNoCase(t, i, QLatin1StringView("<%"))) {
            flushText(i);
            const int k = findNoCase(QLatin1StringView("%>"), i + 2);
            const int end = k < 0 ? n : k + 2;
            add(TokenAspBlock, i, end - i);
            return end;
        }
        if (i + 1 < n && (t[i + 1] == QLatin1Char('!') || t[i + 1] == QLatin1Char('?'))) {
            flushText(i);
            const QLatin1StringView close = startsWithNoCase(t, i, QLatin1StringView("<![CDATA["))
                ? QLatin1StringView("]]>")
                : QLatin1StringView(">");
            const int k = findNoCase(close, i + 2);
            const int end = k < 0 ? n : k + int(close.size());
            add(TokenDeclaration, i, end - i);
            return end;
        }
        const bool endTag = i + 1 < n && t[i + 1] == QLatin1Char('/');
        const int nameStart = i + (endTag ? 2 : 1);
        // A name must start with a letter, so "<" or "</" before a digit or space is left as text.
        if (nameStart >= n || !isNameStart(t[nameStart]))
            return i;
        flushText(i);
        int j = nameStart;
        while (j < n && isNameChar(t[j]))
            ++j;
        const QStringView name = t.mid(nameStart, j - nameStart);
        const bool script = !endTag && name.compare(QLatin1StringView("script"), Qt::CaseInsensitive) == 0;
        const bool style = !endTag && name.compare(QLatin1StringView("style"), Qt::CaseInsensitive) == 0;
        // The opening token covers "<" or "</" and the name, e.g. "<div class" gives a token of
        // length 4; a STYLE start tag keeps the ordinary kind.
        add(endTag ? TokenEndTagOpen : (script ? TokenScriptTagOpen : TokenStartTagOpen), i, j - i);
        j = tagBody(j);
        // Raw content follows only a tag ended by ">". A tag ended by "/>", cut off by another "<"
        // or by the end of the text has none. Without a matching end tag the content runs to the
        // end.
        if ((script || style) && j <= n && j > 0 && t[j - 1] == QLatin1Char('>')
            && !(j >= 2 && t[j - 2] == QLatin1Char('/'))) {
            const QLatin1StringView endName = script ? QLatin1StringView("</script") : QLatin1StringView("</style");
            const int k = findNoCase(endName, j);
            const int end = k < 0 ? n : k;
            add(script ? TokenScriptContent : TokenStyleContent, j, end - j);
            j = end;
        }
        return j;
    }

    // Attributes up to and including the closing ">"; returns the position after it.
    int tagBody(int j)
    {
        while (j < n) {
            const QChar c = t[j];
            if (c == QLatin1Char('>')) {
                add(TokenTagClose, j, 1);
                return j + 1;
            }
            if (c == QLatin1Char('/') && j + 1 < n && t[j + 1] == QLatin1Char('>')) {
                add(TokenEmptyTagClose, j, 2);
                return j + 2;
            }
            if (c == QLatin1Char('<')) // an unclosed tag ends where the next one starts
                return j;
            if (c.isSpace() || c == QLatin1Char('=')) {
                int k = j;
                while (k < n && (t[k].isSpace() || t[k] == QLatin1Char('=')))
                    ++k;
                // An "=" in the separator run means a value follows, e.g. `a = "x"` gives a name,
                // the separator " = " and a value; a quote with no "=" before it is also read as a
                // value.
                const bool afterEquals = t.mid(j, k - j).contains(QLatin1Char('='));
                add(TokenTagSeparator, j, k - j);
                j = k;
                if (afterEquals && j < n)
                    j = value(j);
                continue;
            }
            if (isNameChar(c)) {
                int k = j;
                while (k < n && isNameChar(t[k]))
                    ++k;
                add(TokenAttributeName, j, k - j);
                j = k;
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                j = value(j);
                continue;
            }
            add(TokenTagJunk, j, 1);
            ++j;
        }
        return j;
    }

    int value(int j)
    {
        const QChar c = t[j];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // An unmatched quote makes the value run to the end of the text, past any ">".
            const int k = int(t.mid(j + 1).indexOf(c));
            const int end = k < 0 ? n : j + 1 + k + 1;
            add(TokenAttributeValue, j, end - j);
            return end;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('<'))
            return j;
        int k = j;
        // An unquoted value stops at white space, "<", ">" or "/>", so in `href=a/b/>` the value
        // is "a/b".
        while (k < n && !t[k].isSpace() && t[k] != QLatin1Char('>') && t[k] != QLatin1Char('<')
               && !(t[k] == QLatin1Char('/') && k + 1 < n && t[k + 1] == QLatin1Char('>')))
            ++k;
        add(TokenAttributeValue, j, k - j);
        return k;
    }

    QStringView t;
    int n;
    QVector<HtmlToken> out;
};

} // namespace

QVector<HtmlToken> tokenizeHtml(QStringView text)
{
    return Tokenizer(text).run();
}

int tokenIndexAt(const QVector<HtmlToken> &tokens, int position)
{
    // An empty token list gives hi = -1 and returns -1 at once.
    int lo = 0, hi = int(tokens.size()) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const HtmlToken &tok = tokens[mid];
        if (position < tok.start)
            hi = mid - 1;
        else if (position >= tok.start + tok.length)
            lo = mid + 1;
        else
            return mid;
    }
    return -1;
}

bool isTagNameToken(int kind)
{
    return kind == TokenStartTagOpen || kind == TokenEndTagOpen || kind == TokenScriptTagOpen
        || kind == TokenAttributeName;
}

} // namespace vantor
