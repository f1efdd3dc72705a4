/*
 * Text helpers for HTML work, most of them 1-based, with 0 meaning not found, in the posOf, MidStr
 * and Text/Extract families. Most matching ignores ASCII case only: it searches a copy made by
 * lowerAscii, which keeps the length, so positions found in the copy index the original. Also here
 * are list splitting of text, HTML tags and attributes with optional "offset," prefixes, tag
 * attribute edits, colour and number parsing, and text file and clipboard access through the
 * encoding and UI-services modules.
 */
#include "uTextHelpers.h"

#include "uTextEncoding.h"
#include "uUiServices.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool isBlankOrControl(QChar ch)
{
    // Counts space and every C0 control character, tab and line breaks included.
    return ch.unicode() <= 0x20;
}

// The text between the first and last character that is no blank or control
// character, as 0-based [begin, end).
void trimmedRange(const QString &text, int *begin, int *end)
{
    int b = 0;
    int e = text.size();
    // All-blank text gives begin == end.
    while (b < e && isBlankOrControl(text[b]))
        ++b;
    while (e > b && isBlankOrControl(text[e - 1]))
        --e;
    *begin = b;
    *end = e;
}

int hexDigit(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads hexadecimal digits up to the first character that is none.
int readHexPrefix(const QString &pair)
{
    // An empty text gives 0, and "1G" gives 1.
    int value = 0;
    for (QChar ch : pair) {
        const int d = hexDigit(ch);
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return value;
}

// Where the value of attribute Name lies in a tag text, 0-based.
struct AttributeSpan {
    bool found = false;
    int nameStart = 0;
    int valueStart = 0;
    int valueEnd = 0; // one past the value's last character
};

AttributeSpan findAttribute(const QString &tagText, const QString &name, bool trim)
{
    AttributeSpan span;
    if (name.isEmpty())
        return span;
    // The trimmed range only limits the search, and since lowering keeps the length, the positions
    // also fit TagText.
    const QString lower = lowerAscii(tagText);
    int begin = 0;
    int end = lower.size();
    if (trim)
        trimmedRange(lower, &begin, &end);
    const QString key = lowerAscii(name) + QLatin1Char('=');
    // The search matches "name=" anywhere in the text, with no space allowed before the '='.
    const int at = QStringView(lower).mid(begin, end - begin).indexOf(key);
    if (at < 0)
        return span;
    span.found = true;
    span.nameStart = begin + at;
    span.valueStart = span.nameStart + key.size();
    if (span.valueStart >= end) {
        span.valueEnd = span.valueStart;
        return span;
    }
    const bool quoted = lower[span.valueStart] == QLatin1Char('"');
    // The first value character is always taken. A quoted value runs up to and including its
    // closing quote or up to '>'; an unquoted one stops at a space, CR, LF, quote or '>'. For <img
    // SRC="a b.gif"> and "src", the span is "a b.gif" with its quotes.
    int j = span.valueStart + 1;
    while (j < end) {
        const QChar ch = lower[j];
        if (ch == QLatin1Char('"')) {
            ++j;
            break;
        }
        if (ch == QLatin1Char('>'))
            break;
        if (!quoted && (ch == QLatin1Char(' ') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n')))
            break;
        ++j;
    }
    span.valueEnd = j;
    return span;
}

} // namespace

QString lowerAscii(const QString &text)
{
    QString result = text;
    for (QChar &ch : result) {
        if (ch.unicode() >= 'A' && ch.unicode() <= 'Z')
            ch = QChar(ch.unicode() + 32);
    }
    return result;
}

int posOf(const QString &sub, const QString &text, int from, bool ignoreCase)
{
    // Empty sub gives 0. A start below 1 counts as 1 and a start past the end gives 0. Example:
    // posOf("b", "abc", 1) gives 2, and a miss gives -1 + 1 = 0.
    if (sub.isEmpty())
        return 0;
    if (from < 1)
        from = 1;
    if (from > text.size())
        return 0;
    const int at = ignoreCase ? lowerAscii(text).indexOf(lowerAscii(sub), from - 1)
                              : text.indexOf(sub, from - 1);
    return at + 1;
}

// ---- Splitting into lists ----

void SplitToList(const QString &Text, const QString &Separator, QStringList &List)
{
    List.clear();
    if (Text.isEmpty())
        return;
    if (Separator.isEmpty()) {
        List.append(Text);
        return;
    }
    // A trailing empty piece is not added: "a,b," gives ["a", "b"], while "a,,b" gives ["a", "",
    // "b"].
    int start = 0;
    for (;;) {
        const int at = Text.indexOf(Separator, start);
        if (at < 0)
            break;
        List.append(Text.mid(start, at - start));
        start = at + Separator.size();
    }
    if (start < Text.size())
        List.append(Text.mid(start));
}

int CollectDelimitedBlocks(const QString &Text, const QString &StartText,
                           const QString &EndText, bool WithOffsets, QStringList &List)
{
    List.clear();
    // Returns the index of the last block, or -1 when a delimiter is empty or nothing is found.
    // With offsets, each item starts with the block's 0-based position and a comma.
    if (StartText.isEmpty() || EndText.isEmpty())
        return -1;
    const QString lower = lowerAscii(Text);
    const QString lowerStart = lowerAscii(StartText);
    int from = 0;
    for (;;) {
        const int start = lower.indexOf(lowerStart, from);
        if (start < 0)
            break;
        // The end marker is matched exactly and searched after the whole start marker; a start
        // without an end stops the scan.
        const int end = Text.indexOf(EndText, start + StartText.size());
        if (end < 0)
            break;
        const int stop = end + EndText.size();
        const QString block = Text.mid(start, stop - start);
        List.append(WithOffsets ? QString::number(start) + QLatin1Char(',') + block : block);
        from = stop;
    }
    return int(List.size()) - 1;
}

int SplitHTMLTags(const QString &Text, QStringList &List, bool WithOffsets, bool WithText)
{
    List.clear();
    // The return value is the last index, -1 when there are no tags. Text after the final tag is
    // never added, and an unclosed tag ends the scan.
    int pos = 0; // start of the working text within Text
    for (;;) {
        const int open = Text.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            break;
        if (WithText) {
            const QString before = Text.mid(pos, open - pos);
            bool hasContent = false;
            for (QChar ch : before) {
                if (!isBlankOrControl(ch)) {
                    hasContent = true;
                    break;
                }
            }
            if (hasContent)
                List.append(before);
        }
        // A tag opening with "<!" closes at "-->", so a comment holding '>' stays one item.
        const bool bang = open + 1 < Text.size() && Text[open + 1] == QLatin1Char('!');
        const QString mark = bang ? QStringLiteral("-->") : QStringLiteral(">");
        const int close = Text.indexOf(mark, open);
        if (close < 0)
            break;
        const int stop = close + mark.size();
        const QString tag = Text.mid(open, stop - open);
        List.append(WithOffsets ? QString::number(open) + QLatin1Char(',') + tag : tag);
        pos = stop;
    }
    return int(List.size()) - 1;
}

void SplitTagAttributes(const QString &TagText, QStringList &List)
{
    List.clear();
    const int lt = TagText.indexOf(QLatin1Char('<'));
    // Everything up to and including the first '<' is dropped, plus one trailing '>'.
    QString text = lt < 0 ? TagText : TagText.mid(lt + 1);
    if (text.endsWith(QLatin1Char('>')))
        text.chop(1);
    if (text.isEmpty())
        return;
    // For example, <a href="x y" id=1> gives "a", "href=\"x y\"" and "id=1"; a closing quote
    // always ends an item.
    if (!text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('='))) {
        List.append(text);
        return;
    }
    QString item;
    bool inQuotes = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('"')) {
            item.append(ch);
            inQuotes = !inQuotes;
            if (!inQuotes) {
                List.append(item);
                item.clear();
            }
        } else if (ch == QLatin1Char(' ')) {
            if (inQuotes) {
                item.append(ch);
            } else if (!item.isEmpty()) {
                List.append(item);
                item.clear();
            }
        } else {
            item.append(ch);
        }
    }
    if (!item.isEmpty())
        List.append(item);
}

// ---- Searching and cutting ----

int BackPos(int Start, const QString &Text, const QString &Sub)
{
    if (Sub.isEmpty())
        return 0;
    // Start 0 means starting at length(Text) − length(Sub). The scan runs down to 1 and returns
    // the first 1-based position where Sub begins.
    if (Start == 0)
        Start = int(Text.size()) - int(Sub.size());
    for (int p = Start; p >= 1; --p) {
        if (QStringView(Text).mid(p - 1).startsWith(Sub))
            return p;
    }
    return 0;
}

int PosFrom(const QString &Sub, const QString &Text, int Start)
{
    return posOf(Sub, Text, Start);
}

QString MidStr(const QString &Text, int From, int Count)
{
    // 1-based: MidStr("abcdef", 2, 3) gives "bcd". A zero or negative count, or a start past the
    // end, gives an empty string.
    if (From < 1)
        From = 1;
    if (Count <= 0 || From > Text.size())
        return QString();
    return Text.mid(From - 1, Count);
}

QString LeftStr(const QString &Text, int Count)
{
    return MidStr(Text, 1, Count);
}

QString RightStr(const QString &Text, int Count)
{
    if (Count <= 0)
        return QString();
    if (Count >= Text.size())
        return Text;
    return Text.right(Count);
}

QString DropRight(const QString &Text, int Count)
{
    // A count at or above the length empties the text; zero or a negative count keeps it whole.
    if (Count >= Text.size())
        return QString();
    if (Count <= 0)
        return Text;
    return Text.left(Text.size() - Count);
}

QString TextBefore(const QString &Text, const QString &Sub)
{
    // Matching ignores ASCII case, and a missing Sub returns the whole text, as TextAfter does.
    const int p = posOf(Sub, Text, 1, true);
    if (p == 0)
        return Text;
    return Text.left(p - 1);
}

QString TextAfter(const QString &Text, const QString &Sub)
{
    const int p = posOf(Sub, Text, 1, true);
    if (p == 0)
        return Text;
    return Text.mid(p - 1 + Sub.size());
}

QString TextBetween(const QString &Text, const QString &StartText, const QString &EndText)
{
    // When StartText is missing, TextAfter returns the whole text, so the cut then applies to all
    // of it.
    return TextBefore(TextAfter(Text, StartText), EndText);
}

QString ExtractSpan(const QString &Text, const QString &StartText, const QString &EndText)
{
    // The result keeps both delimiters. The end is searched from the start of StartText, and a
    // missing delimiter gives an empty string.
    const int s = posOf(StartText, Text, 1, true);
    if (s == 0)
        return QString();
    const int e = posOf(EndText, Text, s, true);
    if (e == 0)
        return QString();
    const int stop = e + int(EndText.size()); // 1-based, one past the end
    if (stop <= s)
        return QString();
    return Text.mid(s - 1, stop - s);
}

QString ExtractBetween(const QString &Text, const QString &StartText, const QString &EndText)
{
    // Keeps only the text between the delimiters; the end is searched after the whole StartText.
    const int s = posOf(StartText, Text, 1, true);
    if (s == 0)
        return QString();
    const int from = s + int(StartText.size());
    const int e = posOf(EndText, Text, from, true);
    if (e == 0)
        return QString();
    return Text.mid(from - 1, e - from);
}

QString TextBeforeFirstDot(const QString &Text)
{
    const int dot = Text.indexOf(QLatin1Char('.'));
    return dot < 0 ? Text : Text.left(dot);
}

// ---- Replacing ----

QString ReplaceAllText(const QString &Text, const QString &Find, const QString &ReplaceWith)
{
    return SubstituteText(Text, Find, ReplaceWith);
}

QString SubstituteText(const QString &Text, const QString &Find, const QString &ReplaceWith)
{
    // Case-insensitive for ASCII, and matches never overlap: SubstituteText("A-a", "a", "b") gives
    // "b-b".
    if (Find.isEmpty())
        return Text;
    const QString lower = lowerAscii(Text);
    const QString lowerFind = lowerAscii(Find);
    QString result;
    int from = 0;
    for (;;) {
        const int at = lower.indexOf(lowerFind, from);
        if (at < 0)
            break;
        result += QStringView(Text).mid(from, at - from);
        result += ReplaceWith;
        from = at + Find.size();
    }
    result += QStringView(Text).mid(from);
    return result;
}

QString ReplaceDelimitedText(const QString &Text, const QString &StartText,
                             const QString &EndText, const QString &NewText)
{
    // With no end marker, everything from StartText on is replaced; when StartText is missing,
    // NewText is just appended.
    if (EndText.isEmpty())
        return TextBefore(Text, StartText) + NewText;
    const int s = posOf(StartText, Text, 1, true);
    if (s == 0)
        return Text;
    const int e = posOf(EndText, Text, s + int(StartText.size()), true);
    QString result = Text.left(s - 1) + NewText;
    // When the end marker is missing, everything from StartText to the end of the text is
    // replaced.
    if (e > 0)
        result += Text.mid(e - 1 + EndText.size());
    return result;
}

// ---- Tag attributes ----

QString GetTagAttribute(const QString &TagText, const QString &Name)
{
    const AttributeSpan span = findAttribute(TagText, Name, true);
    if (!span.found)
        return QString();
    return StripQuotes(TagText.mid(span.valueStart, span.valueEnd - span.valueStart));
}

void SetTagAttribute(QString &TagText, const QString &Name, const QString &Value)
{
    // Without trim, the search spans the whole tag.
    const AttributeSpan span = findAttribute(TagText, Name, false);
    const QString quoted = QLatin1Char('"') + Value + QLatin1Char('"');
    if (span.found) {
        TagText.replace(span.valueStart, span.valueEnd - span.valueStart, quoted);
        return;
    }
    // An empty value adds the bare name. The insertion goes before the last character, taken as
    // '>': <td> with width 5 gives <td width="5">.
    const QString inserted = Value.isEmpty() ? QLatin1Char(' ') + Name
                                             : QLatin1Char(' ') + Name + QLatin1Char('=') + quoted;
    TagText.insert(TagText.isEmpty() ? 0 : TagText.size() - 1, inserted);
}

void RemoveTagAttribute(QString &TagText, const QString &Name)
{
    if (Name.isEmpty())
        return;
    int from = 0;
    int to = 0;
    const AttributeSpan span = findAttribute(TagText, Name, true);
    if (span.found) {
        from = span.nameStart;
        to = span.valueEnd;
    } else {
        // Falls back to removing a bare name, such as nowrap, at its first case-insensitive match.
        const int at = lowerAscii(TagText).indexOf(lowerAscii(Name));
        if (at < 0)
            return;
        from = at;
        to = at + Name.size();
    }
    // One space before the attribute goes too, so no double space is left.
    if (from > 0 && TagText[from - 1] == QLatin1Char(' '))
        --from;
    TagText.remove(from, to - from);
}

QString StripQuotes(const QString &Text)
{
    int begin = 0;
    int end = 0;
    trimmedRange(Text, &begin, &end);
    QString result = Text.mid(begin, end - begin);
    // After trimming, a leading quote drops both the first and the last character.
    if (result.startsWith(QLatin1Char('"')))
        result = result.mid(1, result.size() - 2);
    return result;
}

// ---- Colours, numbers, files and clipboard ----

QString ColorToHTMLHex(TColor Color)
{
    // Six uppercase hex digits with no '#': red 255, green 128, blue 0 give "FF8000".
    return QStringLiteral("%1%2%3")
        .arg(ColorRed(Color), 2, 16, QLatin1Char('0'))
        .arg(ColorGreen(Color), 2, 16, QLatin1Char('0'))
        .arg(ColorBlue(Color), 2, 16, QLatin1Char('0'))
        .toUpper();
}

TColor HTMLHexToColor(const QString &Text)
{
    const int hash = Text.indexOf(QLatin1Char('#'));
    const QString hex = hash < 0 ? Text : Text.mid(hash + 1);
    // "#FF8000" gives red 0xFF, green 0x80 and blue from the last two digits, 0x00; any text
    // before the '#' is ignored.
    const int red = readHexPrefix(hex.mid(0, 2));
    const int green = readHexPrefix(hex.mid(2, 2));
    const int blue = readHexPrefix(RightStr(hex, 2));
    return RGBToColor(red, green, blue);
}

int LimitToRange(int Value, int Low, int High)
{
    if (Value < Low)
        return Low;
    if (Value > High)
        return High;
    return Value;
}

int StrToIntFallback(const QString &Text, int Default)
{
    int i = 0;
    // Leading spaces and one sign are allowed. "$" or "0x" selects hexadecimal, and a text with no
    // digits after them gives Default.
    while (i < Text.size() && Text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < Text.size() && (Text[i] == QLatin1Char('-') || Text[i] == QLatin1Char('+'))) {
        negative = Text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < Text.size() && Text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < Text.size() && Text[i] == QLatin1Char('0')
               && (Text[i + 1] == QLatin1Char('x') || Text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= Text.size())
        return Default;
    qint64 value = 0;
    for (; i < Text.size(); ++i) {
        const int d = hexDigit(Text[i]);
        if (d < 0 || d >= base)
            return Default;
        // Any character that is no digit of the base gives Default; the digit check is
        // case-insensitive for hexadecimal.
        value = value * base + d;
        // Hexadecimal texts may use all 32 bits, as the class library reads them.
        if (value > (base == 16 ? 0xFFFFFFFFLL : 0x80000000LL))
            return Default;
    }
    // "0x80000000" gives −2147483648, "-$10" gives −16, "-2147483648" is kept, and "2147483648"
    // gives Default.
    if (base == 16 && !negative)
        return static_cast<int>(static_cast<quint32>(value));
    if (negative)
        value = -value;
    if (value > 0x7FFFFFFFLL || value < -0x80000000LL)
        return Default;
    return static_cast<int>(value);
}

QString ReadTextFile(const QString &FileName)
{
    QFile file(FileName);
    // A missing file gives an empty string; a file that exists but will not open throws.
    if (!file.exists())
        return QString();
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, file.errorString()));
    const QString text = vantor::decodeText(file.readAll()).text;
    QString result;
    result.reserve(text.size() + 2);
    int start = 0;
    const int n = int(text.size());
    // Every line, the last one included, ends in CRLF, and a CRLF pair counts as one break. "a\nb"
    // gives "a\r\nb\r\n", and empty text stays empty.
    while (start < n) {
        int i = start;
        while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            ++i;
        result += QStringView(text).mid(start, i - start);
        result += QStringLiteral("\r\n");
        if (i < n && text[i] == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    return result;
}

bool WriteTextFile(const QString &FileName, const QString &Text)
{
    // The file keeps the encoding it is in; Windows-1252 text that gained a
    // character that code page lacks becomes UTF-8. New files are UTF-8.
    vantor::TextEncoding encoding = vantor::TextEncoding::Utf8;
    if (QFile existing(FileName); existing.open(QIODevice::ReadOnly))
        encoding = vantor::decodeText(existing.readAll()).encoding;
    bool fits = true;
    QByteArray bytes = vantor::encodeText(Text, encoding, &fits);
    if (!fits)
        bytes = vantor::encodeText(Text, vantor::TextEncoding::Utf8);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString GetClipboardText()
{
    QString text = UiServices().ClipboardText();
    // The text is cut at the first NUL character.
    const int nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}
