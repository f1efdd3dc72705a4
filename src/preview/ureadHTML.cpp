/*
 * Turns HTML into the renderer's section list. THtmlReader decodes the source and hands out
 * tokens, and a Builder walks them once, adding sections, tables, forms and maps to a TSectionList
 * and putting anchors into the name list. Each public Build function picks a source (file, byte
 * buffer, text or lines) and either the HTML walk or plain text, and all of them go through
 * runParse, which calls Start, the walk and then Finish, also when an error escapes. A comment
 * still open at end of input raises EParseError. IsFrameFile and IsFrameBuffer use the reader
 * alone to look for a FRAMESET before body content.
 */
#include "ureadHTML.h"

#include "TSection.h"
#include "ThtmlTable.h"
#include "uhtmlun2.h"
#include "uCssColors.h"
#include "uTextEncoding.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

// One row per known tag, in the order of VANTOR_HTML_TAGS, and the row index is the start token's
// kind. end says whether the tag has an end-tag token. keeps says whether its start tag's
// attributes are kept in Attributes.
struct TagRow
{
    const char *name;
    bool end;
    bool keeps;
};

const TagRow kTags[] = {
#define VANTOR_TAG_ROW(name, end, keeps) {#name, end != 0, keeps != 0},
    VANTOR_HTML_TAGS(VANTOR_TAG_ROW)
#undef VANTOR_TAG_ROW
};
// Token kinds are laid out from this count: start tags are 0 to kTagCount - 1 and their end tags
// the next kTagCount values. Other kinds must lie outside both ranges, or IsStartKind and
// IsEndKind would claim them.
constexpr int kTagCount = int(sizeof(kTags) / sizeof(kTags[0]));

// Built once on first use. ReadTag folds names to upper case before looking them up here, so only
// upper-case rows can match.
const QHash<QString, int> &tagIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kTagCount; ++i)
            h.insert(QLatin1String(kTags[i].name), i);
        return h;
    }();
    return index;
}

// Listed in the order of TAttrCode. attrCode casts the position straight to the enum, so an entry
// moved or inserted here shifts every code after it.
const char *const kAttrNames[] = {
    "HREF", "NAME", "SRC", "ALT", "ALIGN", "TEXT", "BGCOLOR", "LINK", "BACKGROUND", "COLSPAN",
    "ROWSPAN", "BORDER", "CELLPADDING", "CELLSPACING", "VALIGN", "WIDTH", "START", "VALUE", "TYPE",
    "CHECKBOX", "RADIO", "METHOD", "ACTION", "CHECKED", "SIZE", "MAXLENGTH", "COLS", "ROWS",
    "MULTIPLE", "SELECTED", "FACE", "COLOR", "TRANSP", "CLEAR", "ISMAP", "BORDERCOLOR", "USEMAP",
    "SHAPE", "COORDS", "NOHREF", "HEIGHT", "PLAIN", "TARGET", "NORESIZE", "SCROLLING", "HSPACE",
};

// Expects a name already in upper case, as ReadAttribute builds it. Names not in the list give
// UnknownAttrSy.
TAttrCode attrCode(const QString &upperName)
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < int(sizeof(kAttrNames) / sizeof(kAttrNames[0])); ++i)
            h.insert(QLatin1String(kAttrNames[i]), i);
        return h;
    }();
    const auto it = index.find(upperName);
    return it == index.end() ? UnknownAttrSy : TAttrCode(it.value());
}

// Names of the characters 160 to 255; 215 and 247 have none.
const char *const kLatinNames[96] = {
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf",
    "laquo", "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para",
    "middot", "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc", "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc",
    "Euml", "Igrave", "Iacute", "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc",
    "Otilde", "Ouml", nullptr, "Oslash", "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN",
    "szlig", "agrave", "aacute", "acirc", "atilde", "auml", "aring", "aelig", "ccedil", "egrave",
    "eacute", "ecirc", "euml", "igrave", "iacute", "icirc", "iuml", "eth", "ntilde", "ograve",
    "oacute", "ocirc", "otilde", "ouml", nullptr, "oslash", "ugrave", "uacute", "ucirc", "uuml",
    "yacute", "thorn", "yuml",
};

// Lookup is case-sensitive, so "Eacute" and "eacute" differ. An unknown name gives -1. Position i
// in kLatinNames maps to 160 + i, so "copy" at position 9 gives 169, and the null entries leave
// 215 and 247 without names.
int namedEntity(const QString &name)
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> h;
        h.insert(QStringLiteral("amp"), 38);
        h.insert(QStringLiteral("lt"), 60);
        h.insert(QStringLiteral("gt"), 62);
        h.insert(QStringLiteral("quot"), 34);
        for (int i = 0; i < 96; ++i)
            if (kLatinNames[i])
                h.insert(QLatin1String(kLatinNames[i]), 160 + i);
        return h;
    }();
    return table.value(name, -1);
}

// The character an 8-bit code stands for in the document's text.
QChar charFromCode(int code)
{
    return vantor::windows1252Char(static_cast<unsigned char>(code));
}

inline bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

inline bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// ASCII letters are folded by arithmetic and other ASCII is kept. Only characters from 128 up go
// through QChar::toUpper.
inline QChar upper(QChar c)
{
    const ushort u = c.unicode();
    if (u >= 'a' && u <= 'z')
        return QChar(ushort(u - 32));
    if (u < 128)
        return c;
    return c.toUpper();
}

// Decimal value of an attribute text as the value parser reads it: an
// optional sign and digits only, 0 when it is not a number.
int numberValue(const QString &s)
{
    bool ok = false;
    const int v = s.toInt(&ok, 10);
    return ok ? v : 0;
}

} // namespace

// A linear scan that returns the first match, so a tag that repeats an attribute answers with its
// first occurrence.
const TAttribute *TAttributeList::FindAttribute(TAttrCode code) const
{
    for (const TAttribute &a : m_items)
        if (a.AttrCode == code)
            return &a;
    return nullptr;
}

bool IsStartKind(TokenKind k)
{
    return k < kTagCount;
}

bool IsEndKind(TokenKind k)
{
    return k >= kTagCount && k < 2 * kTagCount;
}

// Only meaningful for a start kind whose row has end set; ReadTag checks that before calling.
TokenKind EndKindOf(TokenKind start)
{
    return TokenKind(start + kTagCount);
}

// Used for diagnostics. Start kinds give the tag's name, end kinds the same name after a "/", and
// the remaining kinds fixed words.
QString TokenKindName(TokenKind k)
{
    if (IsStartKind(k))
        return QLatin1String(kTags[k].name);
    if (IsEndKind(k))
        return QLatin1Char('/') + QLatin1String(kTags[k - kTagCount].name);
    switch (k) {
    case TextSy: return QStringLiteral("Text");
    case OtherChar: return QStringLiteral("OtherChar");
    case UnknownTag: return QStringLiteral("UnknownTag");
    case EndOfInput: return QStringLiteral("EndOfInput");
    case LineEnd: return QStringLiteral("LineEnd");
    case TextAreaEnd: return QStringLiteral("TextAreaEnd");
    default: return QStringLiteral("?");
    }
}

// Picks the encoding in this order: a UTF-8 or UTF-16 byte-order mark, then a charset named in a
// meta tag within the first 2048 bytes, then vantor::decodeText's own guess. A named charset that
// the codec cannot decode also falls through to that guess.
QString DecodeHtmlBytes(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    // A declared character set near the top of the document. Pages that
    // declare Latin-1 or ASCII are read as Windows-1252, as browsers do.
    static const QRegularExpression charsetRe(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_:.\\-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so the pattern can be matched before the encoding
    // is known without failing on any byte.
    const QString head = QString::fromLatin1(bytes.left(2048));
    const QRegularExpressionMatch m = charsetRe.match(head);
    if (m.hasMatch()) {
        const QString cs = m.captured(1).toLower();
        if (cs == QLatin1String("iso-8859-1") || cs == QLatin1String("latin1") || cs == QLatin1String("windows-1252")
            || cs == QLatin1String("us-ascii") || cs == QLatin1String("cp1252") || cs == QLatin1String("ascii"))
            return vantor::windows1252ToUnicode(bytes);
        vantor::TextCodec codec(cs);
        bool ok = false;
        const QString text = codec.decode(bytes, &ok);
        if (ok)
            return text;
    }
    return vantor::decodeText(bytes).text;
}

// Accepts a colour name known to HtmlColorByName, or a hex number with its first "#" removed. A
// sign, non-hex text or empty text gives false and leaves color untouched. "#FF0000" gives
// 0xFFFF0000: only the low 24 bits are kept, and the top byte is always set.
bool ColorFromString(const QString &text, TColor &color)
{
    if (text.isEmpty())
        return false;
    if (TCssColor named = 0; HtmlColorByName(text, &named)) {
        // The colour list keeps red in the low byte; the renderer in the high one.
        color = 0xFF000000u | ((named & 0xFF) << 16) | (named & 0xFF00) | ((named >> 16) & 0xFF);
        return true;
    }
    QString s = text;
    const int hash = s.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        s.remove(hash, 1);
    bool ok = false;
    const qulonglong v = s.toULongLong(&ok, 16);
    if (!ok || s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+')))
        return false;
    color = 0xFF000000u | TColor(v & 0xFFFFFF);
    return true;
}

// The reader works in two layers. The character layer (BasicChar, NextChar)
// turns the decoded text into one stream in which every line end is a
// single CR and every tab a blank, and swallows "<!" comments whole, so no
// later step ever sees a comment or has to care which line ends a file
// used. The token layer (NextToken) reads one tag with its attributes, one
// text run of at most 100 characters (blanks folded outside PRE) or one
// character reference at a time. It always holds the next character in Ch,
// one ahead of the token it delivered: that look-ahead is what lets a
// comment that never closes raise EParseError while the token before it is
// still being read. The reader never fails on bad markup; an unknown tag, a
// stray "<" or a broken reference comes through as a token for the builder
// to skip, because a preview must show whatever a user has typed so far.
THtmlReader::THtmlReader() = default;

// Everything from the first EofChar on is dropped, so the character layer's end marker can never
// come from the text itself. Start must still be called afterwards to load the first character.
void THtmlReader::SetSourceText(const QString &text)
{
    m_text = text;
    const qsizetype eof = m_text.indexOf(QChar(EofChar));
    if (eof >= 0)
        m_text.truncate(eof);
    m_pos = 0;
}

// Throws EInOutError when the file cannot be opened. The bytes go through DecodeHtmlBytes, so a
// meta charset is honoured.
void THtmlReader::SetSourceFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file ") + fileName);
    SetSourceText(DecodeHtmlBytes(f.readAll()));
}

// fromRawData wraps buffer without copying it; the reader keeps only the decoded QString.
void THtmlReader::SetSourceBuffer(const char *buffer, qsizetype length)
{
    SetSourceText(DecodeHtmlBytes(QByteArray::fromRawData(buffer, length)));
}

// A CR follows every line, the last one too, so each line ends the way BasicChar expects. The
// first loop only sizes the reservation.
void THtmlReader::SetSourceStrings(const QStringList &lines)
{
    QString all;
    qsizetype n = 0;
    for (const QString &l : lines)
        n += l.size() + 1;
    all.reserve(n);
    for (const QString &l : lines) {
        all += l;
        all += QChar(13);
    }
    SetSourceText(all);
}

// Must follow a SetSource call. It clears the push-back and comment state left by any earlier run
// and reads the first character into Ch, which NextToken needs. An open comment at the very top
// throws from here.
void THtmlReader::Start()
{
    m_hasPending = false;
    m_inComment = false;
    NextChar();
}

// Past the end it keeps returning EofChar, so every loop that stops on EofChar ends.
QChar THtmlReader::ReadRawChar()
{
    if (m_pos >= m_text.size())
        return QChar(EofChar);
    return m_text.at(m_pos++);
}

// The pushed-back character is taken first, if there is one. CR, LF, CR LF and LF CR each become
// one CR: the character after a lone CR or LF is read ahead and pushed back. A tab becomes a
// blank. Reaching EofChar inside a comment clears the flag and throws EParseError.
void THtmlReader::BasicChar()
{
    QChar c;
    if (m_hasPending) {
        c = m_pending;
        m_hasPending = false;
    } else {
        c = ReadRawChar();
    }
    const ushort u = c.unicode();
    if (u == 13 || u == 10) {
        const QChar n = ReadRawChar();
        const ushort nu = n.unicode();
        const bool pair = (u == 13 && nu == 10) || (u == 10 && nu == 13);
        if (!pair) {
            m_pending = n;
            m_hasPending = true;
        }
        c = QChar(13);
    } else if (u == 9) {
        c = QLatin1Char(' ');
    }
    if (c.unicode() == EofChar && m_inComment) {
        m_inComment = false;
        throw EParseError(QStringLiteral("Open Comment at End of HTML File"));
    }
    Ch = c;
    UpCh = upper(c);
}

// Reads through BasicChar rather than NextChar, so a "<!" inside a comment never starts a nested
// one.
QChar THtmlReader::CommentChar()
{
    BasicChar();
    return Ch;
}

// Called with "<!" already read. A "<!--" comment runs to two or more "-" followed by optional
// blanks or line ends and ">", so "-- >" closes it but "--x>" does not. Any other "<!" construct,
// such as a DOCTYPE, ends at the first ">". On return Ch holds that ">", which NextChar then reads
// past.
void THtmlReader::SkipComment()
{
    m_inComment = true;
    QChar c = CommentChar();
    if (c == QLatin1Char('-')) {
        c = CommentChar();
        if (c == QLatin1Char('-')) {
            // A long comment ends at "--" (any number of "-"), blanks, ">".
            c = CommentChar();
            for (;;) {
                if (c != QLatin1Char('-')) {
                    c = CommentChar();
                    continue;
                }
                c = CommentChar();
                if (c != QLatin1Char('-'))
                    continue;
                while (c == QLatin1Char('-'))
                    c = CommentChar();
                // A line end can only be CR here, because BasicChar has already folded all line
                // ends.
                while (c == QLatin1Char(' ') || c.unicode() == 13)
                    c = CommentChar();
                if (c == QLatin1Char('>'))
                    break;
            }
            m_inComment = false;
            return;
        }
    }
    while (c != QLatin1Char('>'))
        c = CommentChar();
    m_inComment = false;
}

// Delivers the next character with comments removed. On "<" it peeks at one raw character: "!"
// starts a comment, which is skipped before reading on, and anything else goes into the push-back
// slot. The slot is always empty at that point, because BasicChar fills it only after a line end,
// never when it returns "<".
void THtmlReader::NextChar()
{
    for (;;) {
        BasicChar();
        if (Ch != QLatin1Char('<'))
            return;
        const QChar n = ReadRawChar();
        if (n != QLatin1Char('!')) {
            m_pending = n;
            m_hasPending = true;
            return;
        }
        SkipComment();
    }
}

void THtmlReader::SkipBlanks()
{
    while (Ch == QLatin1Char(' ') || Ch.unicode() == 13)
        NextChar();
}

// Dispatches on the look-ahead Ch: end of input, a tag, a character reference or a text run. When
// the run takes nothing (Ch is a control character or a lone ">"), that character becomes a
// one-character OtherChar token. So every call consumes at least one character and the builder's
// loops move on.
void THtmlReader::NextToken()
{
    TokenText.clear();
    if (Ch.unicode() == EofChar) {
        Token = EndOfInput;
        return;
    }
    if (Ch == QLatin1Char('<')) {
        ReadTag();
        return;
    }
    if (Ch == QLatin1Char('&')) {
        TokenText = ReadEntity();
        Token = TextSy;
        return;
    }
    ReadTextRun();
    if (!TokenText.isEmpty()) {
        Token = TextSy;
        return;
    }
    Token = OtherChar;
    TokenText = QString(Ch);
    NextChar();
}

// Stops before any control character other than CR, before "&", "<" or ">", or after 100
// characters. Outside PRE, a run of blanks and line ends becomes one blank and counts as one
// character. With Preformatted set, CRs go into the text as they are.
void THtmlReader::ReadTextRun()
{
    int n = 0;
    while (n < 100) {
        const ushort u = Ch.unicode();
        if ((u <= 12) || (u >= 14 && u <= 31) || u == '&' || u == '<' || u == '>')
            break;
        if (!Preformatted && (u == ' ' || u == 13)) {
            TokenText += QLatin1Char(' ');
            ++n;
            NextChar();
            while (Ch == QLatin1Char(' ') || Ch.unicode() == 13)
                NextChar();
            continue;
        }
        TokenText += Ch;
        ++n;
        NextChar();
    }
}

// Called with Ch on "&", and leaves Ch on the character after the reference. In numeric form at
// most three digits are decoded: a fourth digit ends the reference at once and returns "&#" plus
// the four digits, with no ";" check. The value 9 gives a blank, and 10 or 32 to 255 give their
// character. Any other value returns "&#", the digits and the ";" if one was there.
QString THtmlReader::ReadEntity()
{
    QString out;
    NextChar(); // past "&"
    if (Ch == QLatin1Char('#')) {
        NextChar();
        QString digits;
        while (isDigit(Ch) && digits.size() < 4) {
            digits += Ch;
            NextChar();
            if (digits.size() == 4)
                return QStringLiteral("&#") + digits;
        }
        bool semi = false;
        if (Ch == QLatin1Char(';')) {
            semi = true;
            NextChar();
        }
        if (!digits.isEmpty()) {
            const int v = digits.toInt();
            if (v == 9)
                return QStringLiteral(" ");
            if (v == 10 || (v >= 32 && v <= 255))
                return QString(charFromCode(v));
        }
        out = QStringLiteral("&#") + digits;
        if (semi)
            out += QLatin1Char(';');
        return out;
    }
    // Names follow the same scheme, with a cut-off at seven characters. "&amp;" gives "&", and an
    // unknown "&foo;" comes back as "&foo;" unchanged.
    QString name;
    while (isAsciiLetter(Ch) || isDigit(Ch)) {
        name += Ch;
        NextChar();
        if (name.size() == 7)
            return QLatin1Char('&') + name;
    }
    bool semi = false;
    if (!name.isEmpty() && Ch == QLatin1Char(';')) {
        semi = true;
        NextChar();
    }
    const int code = name.isEmpty() ? -1 : namedEntity(name);
    if (code >= 0)
        return QString(charFromCode(code));
    out = QLatin1Char('&') + name;
    if (semi)
        out += QLatin1Char(';');
    return out;
}

// Called with Ch on "<". Reads a name of ASCII letters, upper-cased and capped at 150 characters.
// A known start tag becomes its kind, and a known end tag becomes its end kind only when the row
// allows one. Anything else is UnknownTag with the name in TokenText, including a "<" with no
// letter after it, which gives an empty name.
void THtmlReader::ReadTag()
{
    NextChar(); // past "<"
    bool isEnd = false;
    if (Ch == QLatin1Char('/')) {
        isEnd = true;
        NextChar();
    }
    QString name;
    while (isAsciiLetter(Ch)) {
        if (name.size() < 150)
            name += UpCh;
        NextChar();
    }
    TokenText = name;
    Token = UnknownTag;
    const auto it = tagIndex().find(name);
    int tag = -1;
    if (it != tagIndex().end()) {
        tag = it.value();
        if (!isEnd)
            Token = TokenKind(tag);
        else if (kTags[tag].end)
            Token = EndKindOf(TokenKind(tag));
    }
    SkipBlanks();
    // "<H1>" arrives as HSy followed by the digit, because the name loop stops at the digit. "<H
    // 1>" is read the same way. HeadingDigit stays 0 for a bare H and for every other tag.
    HeadingDigit = 0;
    if (Token == HSy || Token == HEndSy) {
        if (Ch.unicode() >= '1' && Ch.unicode() <= '6') {
            HeadingDigit = Ch.unicode() - '0';
            NextChar();
        }
    }
    // For tags that do not keep their attributes, the attributes are parsed and dropped, and
    // Attributes still holds an earlier tag's list.
    const bool keeps = IsStartKind(Token) && kTags[Token].keeps;
    if (keeps)
        Attributes.Clear();
    TAttribute attr;
    while (ReadAttribute(attr)) {
        if (keeps)
            Attributes.Add(attr);
    }
    // Text left after the attributes, such as a stray "=" or quote, is skipped up to the ">".
    while (Ch != QLatin1Char('>') && Ch.unicode() != EofChar)
        NextChar();
    if (Ch == QLatin1Char('>'))
        NextChar();
}

// Reads one attribute at Ch and returns false when no letter starts a name. A name without "="
// gets NumValue 0, or 1 for BORDER. Quoted values drop line ends, resolve references and are
// trimmed, and NumValue is read with one trailing "%" removed, so "50%" gives 50. Unquoted values
// end at a blank, a line end or ">". A signed or numeric one also ends at "%", which is then
// appended to StrValue, so "50 %" gives "50%".
bool THtmlReader::ReadAttribute(TAttribute &attr)
{
    SkipBlanks();
    QString name;
    while (isAsciiLetter(Ch)) {
        name += UpCh;
        NextChar();
    }
    if (name.isEmpty())
        return false;
    // The object is reset because ReadTag reuses a single one for all attributes, and fields from
    // the previous attribute must not carry over.
    attr = TAttribute();
    attr.AttrCode = attrCode(name);
    SkipBlanks();
    attr.NumValue = attr.AttrCode == BorderSy ? 1 : 0;
    if (Ch != QLatin1Char('='))
        return true;
    NextChar();
    SkipBlanks();
    const ushort u = Ch.unicode();
    if (u == '"' || u == '\'') {
        const QChar quote = Ch;
        NextChar();
        QString v;
        // A quote that never closes ends at ">" or at end of input, not at the next quote
        // somewhere later in the page.
        while (Ch != quote && Ch != QLatin1Char('>') && Ch.unicode() != EofChar) {
            if (Ch.unicode() == 13) {
                NextChar();
            } else if (Ch == QLatin1Char('&')) {
                v += ReadEntity();
            } else {
                v += Ch;
                NextChar();
            }
        }
        if (Ch == quote)
            NextChar();
        v = TrimBlanks(v);
        attr.StrValue = v;
        QString num = v;
        const int pct = num.indexOf(QLatin1Char('%'));
        if (pct >= 0 && pct == num.size() - 1)
            num.chop(1);
        attr.NumValue = numberValue(num);
        return true;
    }
    if (u == '+' || u == '-' || isDigit(Ch)) {
        QString v;
        while (Ch != QLatin1Char(' ') && Ch.unicode() != 13 && Ch != QLatin1Char('%') && Ch != QLatin1Char('>')
               && Ch.unicode() != EofChar) {
            v += Ch;
            NextChar();
        }
        SkipBlanks();
        attr.NumValue = numberValue(v);
        if (Ch == QLatin1Char('%')) {
            v += QLatin1Char('%');
            NextChar();
        }
        attr.StrValue = v;
        return true;
    }
    QString v;
    while (Ch != QLatin1Char(' ') && Ch.unicode() != 13 && Ch != QLatin1Char('>') && Ch.unicode() != EofChar) {
        v += Ch;
        NextChar();
    }
    attr.StrValue = v;
    return true;
}

// Reads TEXTAREA content, where markup is not parsed. Each CR is a LineEnd, and text runs stop
// only at a CR or "<". "<" and the characters after it, up to a blank, line end or ">", form
// TextAreaEnd when they read "</textarea" in any case, and UnknownTag otherwise. The ">" stays in
// Ch, so "<b>x" comes out as "<b" and then ">x", and DoTextArea rebuilds the same characters.
void THtmlReader::NextTextAreaToken()
{
    TokenText.clear();
    const ushort u = Ch.unicode();
    if (u == EofChar) {
        Token = EndOfInput;
        return;
    }
    if (u == 13) {
        Token = LineEnd;
        NextChar();
        return;
    }
    if (u == '<') {
        TokenText = QStringLiteral("<");
        NextChar();
        while (Ch != QLatin1Char(' ') && Ch.unicode() != 13 && Ch != QLatin1Char('>') && Ch.unicode() != EofChar) {
            TokenText += Ch;
            NextChar();
        }
        Token = TokenText.compare(QLatin1String("</textarea"), Qt::CaseInsensitive) == 0 ? TextAreaEnd : UnknownTag;
        return;
    }
    int n = 0;
    while (n < 100 && Ch.unicode() != 13 && Ch != QLatin1Char('<') && Ch.unicode() != EofChar) {
        TokenText += Ch;
        ++n;
        NextChar();
    }
    if (!TokenText.isEmpty()) {
        Token = TextSy;
        return;
    }
    Token = OtherChar;
    TokenText = QString(Ch);
    NextChar();
}

// ============================================================================
// The document builder: one walk over the tokens, appending sections to the
// current cell and switching fonts through the font stack.
//
// There is no element tree. Each construct that nests (lists, tables, PRE,
// SELECT, TEXTAREA, MAP) is a function that reads tokens until its end tag
// and hands anything else to the body loop, so a page's structure is the
// call stack. That keeps a large page to one pass with little memory, and
// it makes recovery cheap: a cell or caption without its end tag ends at
// the next token that belongs to the table (the stop set), any list end
// tag ends any list, a stray end tag is skipped, and styles are flags
// rather than a stack, so "<b><i></b>" cannot leave the page bold for good.
//
// Errors unwind that call stack, so nothing the page needs may live in it:
// the builder itself owns the section being filled, pending preformatted
// text and every open table with its row, cell and caption. Finish closes
// them into the page innermost first, on the normal path and on every
// error path alike, so a page cut off anywhere still holds all that was
// read and lays out.
// ============================================================================

namespace {

using StopSet = std::initializer_list<TokenKind>;

bool inSet(const std::vector<TokenKind> &set, TokenKind k)
{
    return std::find(set.begin(), set.end(), k) != set.end();
}

// Includes the BLOCKQUOTE end tag because DoLists reads block quotes too.
bool isListEnd(TokenKind k)
{
    return k == OLEndSy || k == ULEndSy || k == DIREndSy || k == MENUEndSy || k == DLEndSy || k == BLOCKQUOTEEndSy;
}

// Maps ALIGN to the builder's justification codes: 1 left, 2 center, 3 right. A missing or other
// value, such as "justify", keeps fallback.
int alignOf(const TAttributeList &attrs, int fallback)
{
    const TAttribute *a = attrs.FindAttribute(AlignSy);
    if (!a)
        return fallback;
    const QString v = a->StrValue.toLower();
    if (v == QLatin1String("left"))
        return 1;
    if (v == QLatin1String("center"))
        return 2;
    if (v == QLatin1String("right"))
        return 3;
    return fallback;
}

// Holds the reader, the parse result and all state that must survive an error. Start must run
// before Body or PlainText, and Finish after either; runParse keeps this order.
class Builder
{
public:
    Builder(TSectionList &list, TNameList &names) : L(list), Names(names) {}

    // Public so that runParse can give the reader its source before Start.
    THtmlReader R;
    TParseResult Parsed;

    // The whole section list is the first current cell. The font stack starts from a base font at
    // nominal size 12 in the list's font name and colour, styles and justification are reset, and
    // an empty section is opened. Only then does the reader load its first character, which can
    // already throw on an open comment.
    void Start()
    {
        CurrentCell = &L;
        TMyFont base;
        base.Name = L.FontName;
        base.Color = L.FontColor;
        base.SetNominalSize(12, L.BaseSize);
        Fonts = std::make_unique<TFontStack>(base);
        Url.Clear();
        InLink = false;
        Parsed = {};
        Justify = 1;
        L.StyleBold = L.StyleItalic = L.StyleUnderline = false;
        L.SubSupState = sbNone;
        CurrentForm = nullptr;
        Level = 0;
        Section = std::make_unique<TSection>(&L, 0, 1, nullptr, Fonts->Top());
        R.Start();
    }

    // The end of a parse, also when it ends by an error: the current
    // section joins the current cell and every table still open is closed
    // into the cell that holds it, innermost first, so the page keeps all
    // that was read.
    void Finish()
    {
        // Cleared so that a page cut off inside PRE does not leave the reader in preformatted
        // mode.
        R.Preformatted = false;
        if (Section && !PrePending.isEmpty())
            Section->AddText(PrePending);
        PrePending.clear();
        if (Section && CurrentCell)
            CurrentCell->Add(std::move(Section));
        Section.reset();
        while (!OpenTables.empty())
            CloseTable();
        Fonts.reset();
    }

    // DoBody stops at a BODY end tag, and only that one tag is consumed here, so nothing after
    // "</BODY>" is read.
    void Body()
    {
        R.NextToken();
        DoBody({});
        if (R.Token == BODYEndSy)
            R.NextToken();
    }

    // Shows the whole source in the fixed font, with one TPreFormated section per line end; text
    // is handed over in pieces of just over 200 characters. Characters come through NextChar, so
    // "<!" comments are still dropped, but no tag is interpreted. Sections go straight into the
    // list, which is the only cell here. The last line stays in Section for Finish to add.
    void PlainText()
    {
        TMyFont f = Fonts->Top();
        f.Name = L.PreFontName;
        f.Fixed = true;
        f.SetNominalSize(10, L.BaseSize);
        // Drops the empty proportional-font section that Start opened.
        Section.reset();
        Section = std::make_unique<TPreFormated>(&L, 0, 1, nullptr, f);
        // Kept in PrePending rather than a local, so that Finish can still add a half-read line
        // when an error is thrown.
        QString &pending = PrePending;
        for (;;) {
            const QChar c = R.Ch;
            if (c.unicode() == THtmlReader::EofChar)
                break;
            if (c.unicode() == 13) {
                Section->AddText(pending);
                pending.clear();
                L.Add(std::move(Section));
                Section = std::make_unique<TPreFormated>(&L, 0, 1, nullptr, f);
            } else {
                pending += c;
                if (pending.size() > 200) {
                    Section->AddText(pending);
                    pending.clear();
                }
            }
            R.NextChar();
        }
        Section->AddText(pending);
        pending.clear();
    }

private:
    TSectionList &L;
    TNameList &Names;
    // Null between AddSection and the next NewSection or EnsureSection; steps that add content
    // call EnsureSection first.
    std::unique_ptr<TSection> Section;
    // The list itself, or the cell or caption of the innermost open table. FinishCell,
    // FinishCaption and CloseTable point it back at the table's outer cell.
    TCell *CurrentCell = nullptr;
    std::unique_ptr<TFontStack> Fonts;
    TUrlTarget Url;
    bool InLink = false;
    // Uses alignOf's codes: 1 left, 2 center, 3 right.
    int Justify = 1;
    ThtmlForm *CurrentForm = nullptr;
    // The list nesting depth given to new sections, 0 outside lists.
    int Level = 0;
    // Preformatted characters not yet handed to the current section.
    QString PrePending;

    void AddSection()
    {
        if (Section)
            CurrentCell->Add(std::move(Section));
        Section.reset();
    }

    // Opens a section only when none is open, so text keeps joining the current one. A new section
    // takes the current level, justification, link and top font.
    void EnsureSection()
    {
        if (!Section)
            Section = std::make_unique<TSection>(&L, Level, Justify, InLink ? &Url : nullptr, Fonts->Top());
    }

    // Overwrites Section without adding it anywhere, so callers either move the old one out with
    // AddSection first or know that it is empty.
    void NewSection(int justify)
    {
        Section = std::make_unique<TSection>(&L, Level, justify, InLink ? &Url : nullptr, Fonts->Top());
    }

    // Only the open section is told. A section opened later takes Fonts->Top() when it is created.
    void ChangeFont()
    {
        if (Section)
            Section->ChangeFont(Fonts->Top());
    }

    // Removes every anchor that points at s, so the name list never keeps a section that is about
    // to be destroyed.
    void DropNamesOf(TSectionBase *s)
    {
        for (auto it = Names.begin(); it != Names.end();)
            it = it.value() == s ? Names.erase(it) : std::next(it);
    }

    // Document loop; returns at the end of input, at a BODY end tag (not
    // consumed here) or at a token of the stop set.
    void DoBody(const std::vector<TokenKind> &stop)
    {
        while (R.Token != EndOfInput && R.Token != BODYEndSy) {
            if (inSet(stop, R.Token))
                return;
            switch (R.Token) {
            // The title is every text token right after TITLE. The end tag then reaches the
            // default case and is skipped there.
            case TITLESy:
                R.NextToken();
                while (R.Token == TextSy) {
                    Parsed.Title += R.TokenText;
                    R.NextToken();
                }
                break;
            // The base address and target are only recorded in the result; link URLs are stored as
            // written.
            case BASESy:
                if (const TAttribute *a = R.Attributes.FindAttribute(HrefSy))
                    Parsed.Base = a->StrValue;
                if (const TAttribute *a = R.Attributes.FindAttribute(TargetSy))
                    Parsed.BaseTarget = a->StrValue;
                R.NextToken();
                break;
            case BODYSy:
                DoBodyTag();
                R.NextToken();
                break;
            case HRSy:
                DoRule();
                R.NextToken();
                break;
            case OLSy:
            case ULSy:
            case DIRSy:
            case MENUSy:
            case DLSy:
                DoLists(1, stop);
                break;
            // A block quote is read by the list code, so its content gets the next nesting level
            // as a list would. The section before it is closed first.
            case BLOCKQUOTESy:
                AddSection();
                DoLists(1, stop);
                break;
            default:
                // BodyElement returns false for tokens it does not handle, such as stray end tags,
                // and those are skipped here.
                if (!BodyElement(true))
                    R.NextToken();
                break;
            }
        }
    }

    // Only a BODY tag seen before anything has been added to the current cell takes effect; later
    // ones are ignored. The open section is discarded, along with any anchors in it, and a new one
    // is opened so that it takes the new text colour.
    void DoBodyTag()
    {
        if (CurrentCell->Count() > 0)
            return;
        if (Section) {
            DropNamesOf(Section.get());
            Section.reset();
        }
        const TAttributeList &a = R.Attributes;
        TColor c = 0;
        for (int i = 0; i < a.Count(); ++i) {
            const TAttribute &at = a[i];
            switch (at.AttrCode) {
            case TextAttrSy:
                if (ColorFromString(at.StrValue, c)) {
                    Fonts->Top().Color = c;
                    L.FontColor = c;
                }
                break;
            case LinkSy:
                if (ColorFromString(at.StrValue, c))
                    L.HotSpotColor = c;
                break;
            case BGColorSy:
                if (ColorFromString(at.StrValue, c))
                    L.SetBackground(c);
                break;
            case BackgroundSy:
                L.BitmapName = at.StrValue;
                break;
            default:
                break;
            }
        }
        NewSection(Justify);
    }

    // A rule stands between sections, so the open section is closed first. The rule gets the HR
    // tag's attributes.
    void DoRule()
    {
        AddSection();
        CurrentCell->Add(std::make_unique<THorzLine>(&L, R.Attributes));
    }

    // Lists and block quotes at level n; consumes their end tag.
    void DoLists(int n, const std::vector<TokenKind> &stop)
    {
        // kind decides how LI items are made: numbered only for OL, and bulleted for every other
        // kind, including DIR, MENU and DL.
        const TokenKind kind = R.Token;
        int number = 1;
        bool plain = false;
        if (kind == OLSy) {
            // A negative START restarts numbering at 1; a START of 0 is kept.
            if (const TAttribute *a = R.Attributes.FindAttribute(StartSy))
                number = a->NumValue < 0 ? 1 : a->NumValue;
        } else if (kind == ULSy) {
            plain = R.Attributes.FindAttribute(PlainSy) != nullptr;
        }
        const int savedLevel = Level;
        Level = n;
        R.NextToken();
        while (!isListEnd(R.Token) && R.Token != EndOfInput) {
            // On a stop token, such as a table part when the list sits inside a cell, the list
            // ends without consuming it. The open item section is left for the table code to
            // close.
            if (inSet(stop, R.Token)) {
                Level = savedLevel;
                return;
            }
            switch (R.Token) {
            case OLSy:
            case ULSy:
            case DIRSy:
            case MENUSy:
            case DLSy:
                DoLists(n + 1, stop);
                // The nested list restores the level it found, which a DT before it may have
                // lowered to n - 1, so this list's level is set again.
                Level = n;
                break;
            case BLOCKQUOTESy:
                AddSection();
                DoLists(n + 1, stop);
                Level = n;
                break;
            case HRSy:
                DoRule();
                R.NextToken();
                break;
            // Each LI closes the open item and starts an item section at this level, and OL items
            // take successive numbers. A P right after the LI is swallowed, so it adds no
            // paragraph space.
            case LISy: {
                AddSection();
                Level = n;
                if (kind == OLSy) {
                    Section = std::make_unique<TOListItem>(&L, n, Justify, InLink ? &Url : nullptr, Fonts->Top(),
                                                           number++);
                } else {
                    auto item = std::make_unique<TUListItem>(&L, n, Justify, InLink ? &Url : nullptr, Fonts->Top());
                    item->Plain = plain && kind == ULSy;
                    Section = std::move(item);
                }
                R.SkipBlanks();
                R.NextToken();
                if (R.Token == PSy)
                    R.NextToken();
                break;
            }
            case DDSy:
            case DTSy:
                AddSection();
                // DD items take this list's level and DT items one less.
                Level = R.Token == DDSy ? n : n - 1;
                Section = std::make_unique<TDListItem>(&L, Level, Justify, InLink ? &Url : nullptr, Fonts->Top());
                R.NextToken();
                break;
            case TABLESy:
                if (Section)
                    Section->ForceContent();
                DoTable();
                break;
            default:
                if (!BodyElement(true))
                    R.NextToken();
                break;
            }
        }
        // At the end tag or end of input, the last item joins the cell. An end tag of any list
        // kind is consumed.
        AddSection();
        Level = savedLevel;
        if (isListEnd(R.Token))
            R.NextToken();
    }

    // The elements that may stand anywhere in a body. With advance the
    // element's token is consumed (the next token read); inside PRE the
    // reader is left at the character after the element.
    bool BodyElement(bool advance)
    {
        const TAttributeList &a = R.Attributes;
        switch (R.Token) {
        case PSy:
        case PEndSy: {
            // P and /P alike close the section, and a whole run of them adds paragraph space once,
            // so "<p></p><p>" gives one gap. The case returns on its own because the loop has
            // already read the token after the run, and the shared advance below would skip it.
            AddSection();
            CurrentCell->Add(std::make_unique<TParagraphSpace>(&L));
            // A run of P tags takes the alignment of the last one that has one.
            int just = Justify;
            for (;;) {
                if (R.Token == PSy)
                    just = alignOf(R.Attributes, just);
                R.SkipBlanks();
                R.NextToken();
                if (R.Token != PSy && R.Token != PEndSy)
                    break;
            }
            NewSection(just);
            return true;
        }
        // The new line's justification comes from ForceContent on the open section, or from
        // Justify when none is open. The new section takes CLEAR from the BR tag.
        case BRSy: {
            const int just = Section ? Section->ForceContent() : Justify;
            AddSection();
            NewSection(just);
            Section->SetClear(a);
            break;
        }
        // An end tag clears the flag for its whole group, so "</em>" also ends "<i>".
        case BSy: case STRONGSy: L.StyleBold = true; ChangeFont(); break;
        case BEndSy: case STRONGEndSy: L.StyleBold = false; ChangeFont(); break;
        case ISy: case EMSy: case CITESy: case VARSy: L.StyleItalic = true; ChangeFont(); break;
        case IEndSy: case EMEndSy: case CITEEndSy: case VAREndSy: L.StyleItalic = false; ChangeFont(); break;
        case USy: L.StyleUnderline = true; ChangeFont(); break;
        case UEndSy: L.StyleUnderline = false; ChangeFont(); break;
        // SUB and SUP share one state: SUP inside SUB replaces it, and either end tag returns to
        // normal.
        case SUBSy: L.SubSupState = sbSub; ChangeFont(); break;
        case SUPSy: L.SubSupState = sbSup; ChangeFont(); break;
        case SUBEndSy: case SUPEndSy: L.SubSupState = sbNone; ChangeFont(); break;
        // When Push reports no room, the current font is kept unchanged.
        case TTSy: case CODESy: case KBDSy: case SAMPSy:
            if (Fonts->Push()) {
                Fonts->Top().Name = L.PreFontName;
                Fonts->Top().SetNominalSize(10, L.BaseSize);
                Fonts->Top().Fixed = true;
            }
            ChangeFont();
            break;
        // Each of these end tags pops one font, whichever tag pushed it.
        case TTEndSy: case CODEEndSy: case KBDEndSy: case SAMPEndSy: case FONTEndSy: case BIGEndSy: case SMALLEndSy:
            Fonts->Pop();
            ChangeFont();
            break;
        // FontStep reports whether anything changed, and only then is the section's font updated.
        // It is told whether the tag is BASEFONT and whether PRE is active.
        case FONTSy:
        case BASEFONTSy:
            if (Fonts->FontStep(a, R.Token == BASEFONTSy, R.Preformatted, L.BaseSize))
                ChangeFont();
            break;
        case BIGSy:
        case SMALLSy:
            if (Fonts->BigSmallStep(R.Token == BIGSy, L.BaseSize))
                ChangeFont();
            break;
        // The address gets its own section in italics. Its end tag closes that section and pops
        // the font, and the next content opens a section in the restored font.
        case ADDRESSSy:
            AddSection();
            if (Fonts->Push())
                Fonts->Top().Italic = true;
            NewSection(Justify);
            break;
        case ADDRESSEndSy:
            AddSection();
            Fonts->Pop();
            break;
        // Both tags close the section and set Justify for everything that follows: 2 on CENTER and
        // 1 on its end, whatever it was before.
        case CENTERSy:
        case CENTEREndSy:
            AddSection();
            Justify = R.Token == CENTERSy ? 2 : 1;
            NewSection(Justify);
            break;
        // A heading pushes its font only when the stack has room, and its end pops only while more
        // than the base font is on the stack, so stray end tags never empty it. HeadingPointSizes
        // is indexed by HeadingDigit, which is 0 for a bare H, and that level is not bold. Heading
        // space goes before and after.
        case HSy:
            if (Fonts->Count() < TFontStack::MaxFonts) {
                AddSection();
                const int level = R.HeadingDigit;
                Fonts->Push();
                Fonts->Top().Bold = level > 0;
                Fonts->Top().SetNominalSize(HeadingPointSizes[level], L.BaseSize);
                CurrentCell->Add(std::make_unique<THeadingSpace>(&L, level));
                NewSection(alignOf(a, Justify));
            }
            break;
        case HEndSy:
            if (Fonts->Count() > 1) {
                AddSection();
                CurrentCell->Add(std::make_unique<THeadingSpace>(&L, R.HeadingDigit));
                Fonts->Pop();
            }
            break;
        // An HREF starts a link: the link font is pushed, and sections made while InLink is set
        // get &Url. A NAME, upper-cased, points at the open section, and the first anchor with a
        // given name wins.
        case ASy: {
            const TAttribute *href = a.FindAttribute(HrefSy);
            if (href && !href->StrValue.isEmpty()) {
                const TAttribute *target = a.FindAttribute(TargetSy);
                Url.URL = href->StrValue;
                Url.Target = target ? target->StrValue : QString();
                InLink = true;
                if (Fonts->Push()) {
                    Fonts->Top().Underline = true;
                    Fonts->Top().Color = L.HotSpotColor;
                }
                if (Section)
                    Section->SetLink(true, Fonts->Top(), &Url);
            }
            const TAttribute *name = a.FindAttribute(NameSy);
            if (name && !name->StrValue.isEmpty()) {
                EnsureSection();
                const QString key = name->StrValue.toUpper();
                if (!Names.contains(key))
                    Names.insert(key, Section.get());
            }
            break;
        }
        // Only a link opened with HREF is ended, so the end tag of a NAME-only anchor leaves the
        // fonts alone.
        case AEndSy:
            if (InLink) {
                Url.Clear();
                InLink = false;
                Fonts->Pop();
                if (Section)
                    Section->SetLink(false, Fonts->Top(), nullptr);
            }
            break;
        case IMGSy:
            EnsureSection();
            Section->AddImage(a);
            break;
        case INPUTSy:
            EnsureSection();
            Section->AddFormControl(INPUTSy, CurrentForm, a);
            break;
        // The section creates the control, and DoSelect reads the options up to the SELECT end
        // tag. When the result is not a select control, c is null and the options are read and
        // dropped.
        case SELECTSy: {
            EnsureSection();
            TFormControlObj *c = Section->AddFormControl(SELECTSy, CurrentForm, a);
            DoSelect(dynamic_cast<TSelectFormControlObj *>(c));
            break;
        }
        case TEXTAREASy: {
            EnsureSection();
            TFormControlObj *c = Section->AddFormControl(TEXTAREASy, CurrentForm, a);
            DoTextArea(dynamic_cast<TTextAreaFormControlObj *>(c));
            break;
        }
        // DoTextArea sets the token to this after consuming the end tag itself, so only the normal
        // advance follows.
        case TEXTAREAEndSy:
            break;
        // Forms are owned by the list. Controls made after this tag belong to the newest form, and
        // after any FORM end tag they belong to none.
        case FORMSy:
            L.htmlFormList.push_back(std::make_unique<ThtmlForm>(&L, &a));
            CurrentForm = L.htmlFormList.back().get();
            break;
        case FORMEndSy:
            CurrentForm = nullptr;
            break;
        case TextSy:
            EnsureSection();
            Section->AddText(R.TokenText);
            break;
        // With advance false, PRE and TABLE are refused, because both read tokens up to their own
        // end tags.
        case PRESy:
            if (!advance)
                return false;
            DoPre();
            break;
        case TABLESy:
            if (!advance)
                return false;
            // DoTable has already read past the table's end, so no advance follows.
            DoTable();
            return true;
        // DoMap stops on the MAP end tag, and the shared advance below consumes it.
        case MAPSy:
            DoMap();
            break;
        // A page break is its own item between sections.
        case PAGESy:
            AddSection();
            CurrentCell->Add(std::make_unique<TPage>(&L));
            break;
        default:
            return false;
        }
        if (advance)
            R.NextToken();
        return true;
    }

    // Options are the text after each OPTION tag, ending at the next OPTION, its end tag or
    // SELECT's end. The label is that text trimmed and cut to 80 characters, and an option with an
    // empty label is dropped. VALUE is also cut to 80 characters and is empty when absent. Other
    // tokens are ignored, and SELECT's end tag is left for BodyElement's advance.
    void DoSelect(TSelectFormControlObj *c)
    {
        bool open = false;
        bool selected = false;
        QString value;
        QString text;
        auto close = [&] {
            if (!open)
                return;
            const QString t = text.trimmed().left(80);
            if (!t.isEmpty() && c)
                c->AddOption(t, value, selected);
            open = false;
        };
        R.NextToken();
        while (R.Token != SELECTEndSy && R.Token != EndOfInput) {
            if (R.Token == OPTIONSy || R.Token == OPTIONEndSy) {
                close();
                if (R.Token == OPTIONSy) {
                    open = true;
                    selected = R.Attributes.FindAttribute(SelectedSy) != nullptr;
                    const TAttribute *v = R.Attributes.FindAttribute(ValueSy);
                    value = v ? v->StrValue.left(80) : QString();
                    text.clear();
                }
            } else if (R.Token == TextSy && open) {
                // The text is cut while it is collected, so a long option never grows past 80
                // characters.
                text = (text + R.TokenText).left(80);
            }
            R.NextToken();
        }
        close();
        if (c)
            c->ResetToValue();
    }

    // Markup inside the control arrives as text. Each LineEnd adds the line so far, even an empty
    // one, and a final unfinished line is added only when it is not empty.
    void DoTextArea(TTextAreaFormControlObj *c)
    {
        QString line;
        R.NextTextAreaToken();
        while (R.Token != TextAreaEnd && R.Token != EndOfInput) {
            if (R.Token == LineEnd) {
                if (c)
                    c->AddLine(line);
                line.clear();
            } else {
                line += R.TokenText;
            }
            R.NextTextAreaToken();
        }
        // NextTextAreaToken stops before the ">" of the end tag, so it is skipped here. That
        // leaves the reader on the character after it, as after any tag.
        while (R.Ch != QLatin1Char('>') && R.Ch.unicode() != THtmlReader::EofChar)
            R.NextChar();
        if (R.Ch == QLatin1Char('>'))
            R.NextChar();
        if (!line.isEmpty() && c)
            c->AddLine(line);
        if (c)
            c->ResetToValue();
        // The end tag was consumed by hand; the caller reads on.
        R.Token = TEXTAREAEndSy;
    }

    // AREA tags up to the MAP end become areas of a map named by its upper-cased NAME. The map is
    // kept only when its end tag is found, so a map cut off by end of input is dropped.
    void DoMap()
    {
        auto map = std::make_unique<TMapItem>();
        if (const TAttribute *n = R.Attributes.FindAttribute(NameSy))
            map->MapName = n->StrValue.toUpper();
        R.NextToken();
        while (R.Token != MAPEndSy && R.Token != EndOfInput) {
            if (R.Token == AREASy)
                map->AddArea(R.Attributes);
            R.NextToken();
        }
        if (R.Token == MAPEndSy)
            L.MapList.push_back(std::move(map));
    }

    void DoPre()
    {
        AddSection();
        Fonts->Push();
        Fonts->Top().Name = L.PreFontName;
        Fonts->Top().SetNominalSize(10, L.BaseSize);
        Fonts->Top().Fixed = true;
        // Passed to FontStep, and keeps ReadTextRun from folding blanks when a tag read here goes
        // through NextToken.
        R.Preformatted = true;
        auto newLine = [&] {
            Section = std::make_unique<TPreFormated>(&L, Level, 1, InLink ? &Url : nullptr, Fonts->Top());
        };
        newLine();
        // Reads PRE content character by character, so blanks and line ends stay as written. Each
        // CR closes the line's section and opens another, references are resolved, and text is
        // handed over in pieces once it passes 200 characters. A "<" is read as a token. The PRE
        // end tag stops the loop; P, /P and BR end the line and drop one CR after them so that it
        // adds no empty line. Style, font, link, form and image tags go to BodyElement without an
        // advance, and any other tag is dropped.
        QString &pending = PrePending;
        auto flush = [&] {
            if (!pending.isEmpty()) {
                Section->AddText(pending);
                pending.clear();
            }
        };
        auto endLine = [&] {
            flush();
            AddSection();
            newLine();
        };
        for (;;) {
            const QChar c = R.Ch;
            const ushort u = c.unicode();
            // End of input without "</PRE>" still closes the block normally below.
            if (u == THtmlReader::EofChar)
                break;
            if (u == 13) {
                endLine();
                R.NextChar();
                continue;
            }
            if (c == QLatin1Char('&')) {
                pending += R.ReadEntity();
                continue;
            }
            if (c != QLatin1Char('<')) {
                pending += c;
                R.NextChar();
                if (pending.size() > 200)
                    flush();
                continue;
            }
            R.NextToken();
            const TokenKind t = R.Token;
            if (t == PREEndSy)
                break;
            if (t == PSy || t == PEndSy || t == BRSy) {
                endLine();
                if (R.Ch.unicode() == 13)
                    R.NextChar();
                continue;
            }
            switch (t) {
            case BSy: case STRONGSy: case ISy: case EMSy: case CITESy: case VARSy: case USy:
            case BEndSy: case STRONGEndSy: case IEndSy: case EMEndSy: case CITEEndSy: case VAREndSy: case UEndSy:
            case IMGSy: case ASy: case AEndSy: case INPUTSy: case SELECTSy: case TEXTAREASy: case FORMSy:
            case FORMEndSy: case FONTSy: case BASEFONTSy: case FONTEndSy: case MAPSy:
                flush();
                if (!Section)
                    newLine();
                BodyElement(false);
                if (!Section)
                    newLine();
                break;
            default:
                break;
            }
        }
        flush();
        AddSection();
        // Restores normal text mode and the font from before PRE. The end tag has been read, and
        // the caller's advance fetches the next token.
        R.Preformatted = false;
        Fonts->Pop();
        ChangeFont();
    }

    // A table between its TABLE tag and its end. The builder, not the call
    // that reads the table, holds it with its open row, cell and caption,
    // so that an error raised anywhere inside can still close every open
    // part into the page (CloseTable) and no cell pointer outlives its cell.
    struct OpenTable
    {
        std::unique_ptr<ThtmlTable> Table;
        // TR moves this row into the table and starts a new one, except on the first TR, so cells
        // that come before any TR join the first row.
        std::unique_ptr<TCellList> Row = std::make_unique<TCellList>();
        std::unique_ptr<TCellObj> Cell;
        std::unique_ptr<TCellObj> Caption;
        // The cell the table is added to, and where sections go again after each cell.
        TCell *Outer = nullptr;
        // The justification and styles at the TABLE tag. Cells change them (TH sets bold), and
        // CloseTable puts them back.
        int SavedJustify = 1;
        bool SavedBold = false;
        bool SavedItalic = false;
        bool SavedUnderline = false;
    };
    // The innermost table is last. Finish closes from the back, so a nested table goes into its
    // outer table's cell before that table closes.
    std::vector<std::unique_ptr<OpenTable>> OpenTables;

    // The cell being filled joins its row; sections go to the outer cell again.
    void FinishCell(OpenTable &t)
    {
        // Nothing happens when no cell is open, so repeated end tags do no harm.
        if (!t.Cell)
            return;
        if (Section)
            t.Cell->Cell->Add(std::move(Section));
        Section.reset();
        t.Row->push_back(std::move(t.Cell));
        CurrentCell = t.Outer;
    }

    void FinishCaption(OpenTable &t)
    {
        if (!t.Caption)
            return;
        if (Section)
            t.Caption->Cell->Add(std::move(Section));
        Section.reset();
        // A second caption replaces the first; anchors in the first go with it.
        if (t.Table->Caption) {
            // Collects the old caption's sections and any sections nested inside them, so no
            // anchor is left pointing at a destroyed section.
            std::vector<const TSectionBase *> gone;
            for (auto &s : t.Table->Caption->Cell->Sections)
                s->CollectSections(gone);
            for (auto it = Names.begin(); it != Names.end();)
                it = std::find(gone.begin(), gone.end(), it.value()) != gone.end() ? Names.erase(it) : std::next(it);
        }
        t.Table->Caption = std::move(t.Caption);
        CurrentCell = t.Outer;
    }

    // Ends the innermost open table: its open parts join it and it joins
    // the cell that held it; justification and styles are restored.
    void CloseTable()
    {
        OpenTable &t = *OpenTables.back();
        FinishCell(t);
        FinishCaption(t);
        // The open row is always added, even when it has no cells.
        t.Table->Rows.push_back(std::move(t.Row));
        CurrentCell = t.Outer;
        CurrentCell->Add(std::move(t.Table));
        Justify = t.SavedJustify;
        L.StyleBold = t.SavedBold;
        L.StyleItalic = t.SavedItalic;
        L.StyleUnderline = t.SavedUnderline;
        OpenTables.pop_back();
    }

    // Reads a table up to its end tag. TD or TH ends any open cell and opens a new one, whose body
    // DoBody reads up to the next table-part token. TR closes the row, CAPTION fills a caption
    // cell, and text outside the cells goes to the outer cell. Other tokens outside a cell are
    // skipped.
    void DoTable()
    {
        // These are the tokens that end a cell's or caption's body. A nested TABLE is not among
        // them, so DoBody reads it as a table inside the cell.
        static const std::vector<TokenKind> tableStop = {TABLEEndSy, TDSy, TDEndSy, TRSy, THSy, THEndSy,
                                                         CAPTIONSy, CAPTIONEndSy};
        AddSection();
        {
            auto open = std::make_unique<OpenTable>();
            open->Table = std::make_unique<ThtmlTable>(&L, R.Attributes, Justify);
            open->Outer = CurrentCell;
            open->SavedJustify = Justify;
            open->SavedBold = L.StyleBold;
            open->SavedItalic = L.StyleItalic;
            open->SavedUnderline = L.StyleUnderline;
            OpenTables.push_back(std::move(open));
        }
        OpenTable &t = *OpenTables.back();
        bool firstTR = true;
        int rowJustify = 0;
        int rowVAlign = 1;
        R.NextToken();
        while (R.Token != TABLEEndSy && R.Token != EndOfInput) {
            const TAttributeList &a = R.Attributes;
            switch (R.Token) {
            case TextSy: {
                // Text outside the cells shows before the table.
                TCell *inner = CurrentCell;
                // AddSection moves the text's section into the outer cell before CurrentCell
                // points back at the table's cell, so the text does not join that cell.
                CurrentCell = t.Outer;
                DoBody(tableStop);
                AddSection();
                CurrentCell = inner;
                if (R.Token == BODYEndSy)
                    R.NextToken();
                break;
            }
            case TDSy:
            case THSy: {
                FinishCell(t);
                // Alignment comes from the cell's ALIGN, else the row's ALIGN, else left for TD
                // and center for TH. A TH without ALIGN in a row with ALIGN=right gets 3.
                Justify = rowJustify ? rowJustify : (R.Token == TDSy ? 1 : 2);
                Justify = alignOf(a, Justify);
                L.StyleBold = R.Token == THSy;
                // Vertical codes are 0 top, 1 middle, 2 bottom. An unknown VALIGN on a cell keeps
                // the row's value, while an unknown one on a row means middle.
                int valign = rowVAlign;
                if (const TAttribute *v = a.FindAttribute(VAlignSy)) {
                    const QString s = v->StrValue.toLower();
                    valign = s == QLatin1String("top") ? 0 : s == QLatin1String("bottom") ? 2
                           : s == QLatin1String("middle") ? 1 : valign;
                }
                t.Cell = std::make_unique<TCellObj>(&L, &a, valign);
                CurrentCell = t.Cell->Cell.get();
                R.NextToken();
                DoBody(tableStop);
                // A BODY end tag inside a cell only stops that cell's body. It is consumed here so
                // the table keeps reading.
                if (R.Token == BODYEndSy)
                    R.NextToken();
                break;
            }
            case TDEndSy:
            case THEndSy:
                FinishCell(t);
                R.NextToken();
                break;
            case TRSy: {
                FinishCell(t);
                if (!firstTR) {
                    t.Table->Rows.push_back(std::move(t.Row));
                    t.Row = std::make_unique<TCellList>();
                }
                firstTR = false;
                // 0 means the row has no alignment, so the TD and TH defaults apply.
                rowJustify = alignOf(a, 0);
                rowVAlign = 1;
                if (const TAttribute *v = a.FindAttribute(VAlignSy)) {
                    const QString s = v->StrValue.toLower();
                    rowVAlign = s == QLatin1String("top") ? 0 : s == QLatin1String("bottom") ? 2 : 1;
                }
                R.NextToken();
                break;
            }
            // A caption is centered by default and sits at the top unless ALIGN is bottom. It ends
            // at its end tag or at the next table part, and it replaces any earlier caption.
            case CAPTIONSy: {
                FinishCell(t);
                const TAttribute *al = a.FindAttribute(AlignSy);
                t.Table->TopCaption =
                    !(al && al->StrValue.compare(QLatin1String("bottom"), Qt::CaseInsensitive) == 0);
                t.Caption = std::make_unique<TCellObj>(&L, nullptr, 1);
                CurrentCell = t.Caption->Cell.get();
                Justify = 2;
                R.NextToken();
                DoBody(tableStop);
                if (R.Token == CAPTIONEndSy)
                    R.NextToken();
                FinishCaption(t);
                break;
            }
            default:
                R.NextToken();
                break;
            }
        }
        // The table closes the same way at its end tag or at end of input, and CloseTable restores
        // the state from before the table.
        CloseTable();
        if (R.Token == TABLEEndSy)
            R.NextToken();
    }
};

// Decides what runParse does with an EParseError: Stop returns the partial result, and Raise
// throws a new EParseError that carries it.
enum class OpenComment { Stop, Raise };

// setSource runs outside the try, so a file that cannot be opened throws EInOutError before Start,
// and the list is left untouched. Once Start has begun, Finish runs before any exception escapes,
// so the list receives everything that was read.
template <class SetSource, class Run>
TParseResult runParse(TSectionList &list, TNameList &names, SetSource setSource, Run run, OpenComment onComment)
{
    Builder b(list, names);
    setSource(b.R);
    try {
        b.Start();
        run(b);
    } catch (const EParseError &e) {
        b.Finish();
        if (onComment == OpenComment::Raise)
            throw EParseError(e.Message(), b.Parsed);
        return b.Parsed;
    } catch (...) {
        b.Finish();
        throw;
    }
    b.Finish();
    return b.Parsed;
}

} // namespace

// Both file builders use Stop, so an open comment ends the page quietly. The buffer, text and
// string builders raise it with the partial result.
TParseResult BuildFromFile(TSectionList &list, TNameList &names, const QString &fileName)
{
    return runParse(list, names, [&](THtmlReader &r) { r.SetSourceFile(fileName); }, [](Builder &b) { b.Body(); },
                    OpenComment::Stop);
}

TParseResult BuildFromBuffer(TSectionList &list, TNameList &names, const char *buffer, qsizetype length)
{
    return runParse(list, names, [&](THtmlReader &r) { r.SetSourceBuffer(buffer, length); },
                    [](Builder &b) { b.Body(); }, OpenComment::Raise);
}

TParseResult BuildFromText(TSectionList &list, TNameList &names, const QString &text)
{
    return runParse(list, names, [&](THtmlReader &r) { r.SetSourceText(text); }, [](Builder &b) { b.Body(); },
                    OpenComment::Raise);
}

TParseResult BuildFromStrings(TSectionList &list, TNameList &names, const QStringList &lines)
{
    return runParse(list, names, [&](THtmlReader &r) { r.SetSourceStrings(lines); }, [](Builder &b) { b.Body(); },
                    OpenComment::Raise);
}

// Shows the file as plain text, with one preformatted line per line end.
TParseResult BuildTextFromFile(TSectionList &list, TNameList &names, const QString &fileName)
{
    return runParse(list, names, [&](THtmlReader &r) { r.SetSourceFile(fileName); },
                    [](Builder &b) { b.PlainText(); }, OpenComment::Stop);
}

TParseResult BuildTextFromStrings(TSectionList &list, TNameList &names, const QStringList &lines)
{
    return runParse(list, names, [&](THtmlReader &r) { r.SetSourceStrings(lines); },
                    [](Builder &b) { b.PlainText(); }, OpenComment::Raise);
}

namespace {

// Reads tokens until FRAMESET, which makes it a frame document, or until body content or end of
// input, which makes it not one. An open comment also gives false. It calls Start itself, so the
// reader only needs its source set.
bool isFrameDocument(THtmlReader &r)
{
    try {
        r.Start();
        for (;;) {
            r.NextToken();
            switch (r.Token) {
            case FRAMESETSy:
                return true;
            case BODYSy: case PSy: case HSy: case HRSy: case OLSy: case ULSy: case DIRSy: case MENUSy: case DLSy:
            case ADDRESSSy: case BLOCKQUOTESy: case PRESy: case IMGSy: case TABLESy: case FORMSy:
            case EndOfInput:
                return false;
            default:
                break;
            }
        }
    } catch (const EParseError &) {
        return false;
    }
}

} // namespace

// A file that cannot be opened counts as not a frame file rather than an error.
bool IsFrameFile(const QString &fileName)
{
    THtmlReader r;
    try {
        r.SetSourceFile(fileName);
    } catch (const EInOutError &) {
        return false;
    }
    return isFrameDocument(r);
}

// Only the tokens decide here; an open comment still answers false.
bool IsFrameBuffer(const char *buffer, qsizetype length)
{
    THtmlReader r;
    r.SetSourceBuffer(buffer, length);
    return isFrameDocument(r);
}
