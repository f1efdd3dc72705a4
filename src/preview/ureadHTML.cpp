#include "ureadHTML.h"

#include "uhtmlun2.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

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
constexpr int kTagCount = int(sizeof(kTags) / sizeof(kTags[0]));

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

const char *const kAttrNames[] = {
    "HREF", "NAME", "SRC", "ALT", "ALIGN", "TEXT", "BGCOLOR", "LINK", "BACKGROUND", "COLSPAN",
    "ROWSPAN", "BORDER", "CELLPADDING", "CELLSPACING", "VALIGN", "WIDTH", "START", "VALUE", "TYPE",
    "CHECKBOX", "RADIO", "METHOD", "ACTION", "CHECKED", "SIZE", "MAXLENGTH", "COLS", "ROWS",
    "MULTIPLE", "SELECTED", "FACE", "COLOR", "TRANSP", "CLEAR", "ISMAP", "BORDERCOLOR", "USEMAP",
    "SHAPE", "COORDS", "NOHREF", "HEIGHT", "PLAIN", "TARGET", "NORESIZE", "SCROLLING", "HSPACE",
};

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

// Windows-1252 characters 128 to 159; 0 marks an unused code.
const ushort kCp1252High[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

// The character an 8-bit code stands for in the document's text.
QChar charFromCode(int code)
{
    if (code >= 128 && code < 160 && kCp1252High[code - 128])
        return QChar(kCp1252High[code - 128]);
    return QChar(ushort(code));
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

const struct { const char *name; TColor rgb; } kColourNames[] = {
    {"BLACK", 0x000000}, {"MAROON", 0x800000}, {"GREEN", 0x008000}, {"OLIVE", 0x808000},
    {"NAVY", 0x000080}, {"PURPLE", 0x800080}, {"TEAL", 0x008080}, {"GRAY", 0x808080},
    {"SILVER", 0xC0C0C0}, {"RED", 0xFF0000}, {"LIME", 0x00FF00}, {"YELLOW", 0xFFFF00},
    {"BLUE", 0x0000FF}, {"FUCHSIA", 0xFF00FF}, {"AQUA", 0x00FFFF}, {"WHITE", 0xFFFFFF},
};

} // namespace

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

TokenKind EndKindOf(TokenKind start)
{
    return TokenKind(start + kTagCount);
}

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

QString DecodeWindows1252(const QByteArray &bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    QChar *out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = charFromCode(uchar(bytes[i]));
    return s;
}

QString DecodeHtmlBytes(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    // A declared character set near the top of the document.
    static const QRegularExpression charsetRe(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_:.\\-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(bytes.left(2048));
    const QRegularExpressionMatch m = charsetRe.match(head);
    if (m.hasMatch()) {
        const QString cs = m.captured(1).toLower();
        if (cs == QLatin1String("utf-8") || cs == QLatin1String("utf8"))
            return QString::fromUtf8(bytes);
        if (cs == QLatin1String("iso-8859-1") || cs == QLatin1String("latin1") || cs == QLatin1String("windows-1252")
            || cs == QLatin1String("us-ascii") || cs == QLatin1String("cp1252") || cs == QLatin1String("ascii"))
            return DecodeWindows1252(bytes);
        QStringDecoder d(cs.toLatin1().constData());
        if (d.isValid()) {
            QString s = d(bytes);
            if (!d.hasError())
                return s;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString s = utf8(bytes);
    if (!utf8.hasError())
        return s;
    return DecodeWindows1252(bytes);
}

bool ColorFromString(const QString &text, TColor &color)
{
    if (text.isEmpty())
        return false;
    const QString up = text.toUpper().left(10);
    for (const auto &row : kColourNames) {
        if (up == QLatin1String(row.name)) {
            color = 0xFF000000u | row.rgb;
            return true;
        }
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

THtmlReader::THtmlReader() = default;

void THtmlReader::SetSourceText(const QString &text)
{
    m_text = text;
    const qsizetype eof = m_text.indexOf(QChar(EofChar));
    if (eof >= 0)
        m_text.truncate(eof);
    m_pos = 0;
}

void THtmlReader::SetSourceFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file ") + fileName);
    SetSourceText(DecodeHtmlBytes(f.readAll()));
}

void THtmlReader::SetSourceBuffer(const char *buffer, qsizetype length)
{
    SetSourceText(DecodeHtmlBytes(QByteArray::fromRawData(buffer, length)));
}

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

void THtmlReader::Start()
{
    m_hasPending = false;
    m_inComment = false;
    NextChar();
}

QChar THtmlReader::ReadRawChar()
{
    if (m_pos >= m_text.size())
        return QChar(EofChar);
    return m_text.at(m_pos++);
}

void THtmlReader::basicChar()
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
        c = QChar(' ');
    }
    if (c.unicode() == EofChar && m_inComment) {
        m_inComment = false;
        throw EParseError(QStringLiteral("Open Comment at End of HTML File"));
    }
    Ch = c;
    UpCh = upper(c);
}

QChar THtmlReader::commentChar()
{
    basicChar();
    return Ch;
}

void THtmlReader::skipComment()
{
    m_inComment = true;
    QChar c = commentChar();
    if (c == QLatin1Char('-')) {
        c = commentChar();
        if (c == QLatin1Char('-')) {
            // A long comment ends at "--" (any number of "-"), blanks, ">".
            c = commentChar();
            for (;;) {
                if (c != QLatin1Char('-')) {
                    c = commentChar();
                    continue;
                }
                c = commentChar();
                if (c != QLatin1Char('-'))
                    continue;
                while (c == QLatin1Char('-'))
                    c = commentChar();
                while (c == QLatin1Char(' ') || c.unicode() == 13)
                    c = commentChar();
                if (c == QLatin1Char('>'))
                    break;
            }
            m_inComment = false;
            return;
        }
    }
    while (c != QLatin1Char('>'))
        c = commentChar();
    m_inComment = false;
}

void THtmlReader::NextChar()
{
    for (;;) {
        basicChar();
        if (Ch != QLatin1Char('<'))
            return;
        const QChar n = ReadRawChar();
        if (n != QLatin1Char('!')) {
            m_pending = n;
            m_hasPending = true;
            return;
        }
        skipComment();
    }
}

void THtmlReader::SkipBlanks()
{
    while (Ch == QLatin1Char(' ') || Ch.unicode() == 13)
        NextChar();
}

void THtmlReader::NextToken()
{
    TokenText.clear();
    if (Ch.unicode() == EofChar) {
        Token = EndOfInput;
        return;
    }
    if (Ch == QLatin1Char('<')) {
        readTag();
        return;
    }
    if (Ch == QLatin1Char('&')) {
        TokenText = ReadEntity();
        Token = TextSy;
        return;
    }
    readTextRun();
    if (!TokenText.isEmpty()) {
        Token = TextSy;
        return;
    }
    Token = OtherChar;
    TokenText = QString(Ch);
    NextChar();
}

void THtmlReader::readTextRun()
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

void THtmlReader::readTag()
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
    HeadingDigit = 0;
    if (Token == HSy || Token == HEndSy) {
        if (Ch.unicode() >= '1' && Ch.unicode() <= '6') {
            HeadingDigit = Ch.unicode() - '0';
            NextChar();
        }
    }
    const bool keeps = IsStartKind(Token) && kTags[Token].keeps;
    if (keeps)
        Attributes.Clear();
    TAttribute attr;
    while (readAttribute(attr)) {
        if (keeps)
            Attributes.Add(attr);
    }
    while (Ch != QLatin1Char('>') && Ch.unicode() != EofChar)
        NextChar();
    if (Ch == QLatin1Char('>'))
        NextChar();
}

bool THtmlReader::readAttribute(TAttribute &attr)
{
    SkipBlanks();
    QString name;
    while (isAsciiLetter(Ch)) {
        name += UpCh;
        NextChar();
    }
    if (name.isEmpty())
        return false;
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
