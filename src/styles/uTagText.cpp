/*
 * Small text routines that find tags and attributes by name in a tag or a short stretch of markup,
 * then read, replace or remove them. Names are matched in a copy lowered by AsciiLower, but every
 * cut and splice is made on the given text, so the original case survives. LocateAttribute is the
 * core of the attribute routines: it reports 1-based positions, which GetAttributeValue,
 * SetAttribute and RemoveAttribute turn back into 0-based offsets with "- 1". It relies on
 * findAttributeName, which steps over whole attributes so that text inside a value is never
 * matched as a name.
 */
#include "uTagText.h"

#include "uCssText.h"

namespace {

// Markup may break a tag across lines, so tabs and line breaks separate
// names like blanks do.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The name of an element ends at a blank, ">", "/" or the end of the text.
bool endsName(const QString &text, int i)
{
    return i >= text.size() || isBlank(text.at(i)) || text.at(i) == u'>' || text.at(i) == u'/';
}

// Index of the first start (or end) tag of an element: one whose name is
// followed by a blank, else one followed by ">".
int findOpening(const QString &text, const QString &prefix)
{
    // The checks read the original text at the same index as the lowered copy, so AsciiLower must
    // keep the length. With prefix "<b", "<b class=x>" is found by the first loop and "<b>" by the
    // fallback, but "<body>" by neither.
    const QString lower = AsciiLower(text);
    const QString lowerPrefix = AsciiLower(prefix);
    for (int at = lower.indexOf(lowerPrefix); at >= 0; at = lower.indexOf(lowerPrefix, at + 1)) {
        const int next = at + lowerPrefix.size();
        if (next < text.size() && isBlank(text.at(next)))
            return at;
    }
    return lower.indexOf(lowerPrefix + u'>');
}

// Index of the attribute name that matches, walking the tag's attributes
// one by one so that text inside a value is never taken for a name.
int findAttributeName(const QString &tag, const QString &name)
{
    const QString lowerName = AsciiLower(name);
    const int n = tag.size();
    int i = 0;
    // The element name itself ("<p") is stepped over first, so it can never match an attribute
    // name.
    if (tag.startsWith(u'<')) {
        i = 1;
        while (i < n && !isBlank(tag.at(i)) && tag.at(i) != u'>')
            ++i;
    }
    auto skipBlanks = [&] {
        while (i < n && isBlank(tag.at(i)))
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i >= n || tag.at(i) == u'>')
            return -1;
        const int start = i;
        while (i < n && !isBlank(tag.at(i)) && tag.at(i) != u'=' && tag.at(i) != u'>'
               && tag.at(i) != u'/')
            ++i;
        // A lone "/", "=" or stray character gives an empty name; it is skipped one character at a
        // time so the walk always moves on.
        if (i == start) {
            ++i;
            continue;
        }
        if (AsciiLower(tag.mid(start, i - start)) == lowerName)
            return start;
        skipBlanks();
        if (i < n && tag.at(i) == u'=') {
            ++i;
            skipBlanks();
            // A quoted value runs to its matching quote, or to the end of the tag when unclosed;
            // an unquoted value runs to a blank or ">". For "<p style=\"text-align: left\"
            // align=x>", the style value is skipped whole and align is found at its own index.
            if (i < n && (tag.at(i) == u'"' || tag.at(i) == u'\'')) {
                const int close = tag.indexOf(tag.at(i), i + 1);
                i = close < 0 ? n : close + 1;
            } else {
                while (i < n && !isBlank(tag.at(i)) && tag.at(i) != u'>')
                    ++i;
            }
        }
    }
}

// 1-based position just past the attribute's text.
int attributeEnd(const TAttributeLocation &loc)
{
    // All positions are 1-based, and NameEnd is the last character of the name, so a bare name
    // ends one past it. The largest of the others wins: for "a=b>", NameEnd 1 gives 2, then
    // ValueEnd 4 makes 4, the 1-based position of ">".
    int end = loc.NameStart;
    if (loc.NameEnd >= loc.NameStart)
        end = loc.NameEnd + 1;
    for (int p : {loc.EqualsSign, loc.ValueStart, loc.ValueEnd})
        if (p > end)
            end = p;
    return end;
}

} // namespace

QString ConcatListItems(const QStringList &list)
{
    // The items are joined with nothing between them, so this reverses SplitTagsAndText.
    return list.join(QString());
}

void SplitTagsAndText(QStringList &list, const QString &text)
{
    QString rest = text;
    while (!rest.isEmpty()) {
        const int lt = rest.indexOf(u'<');
        const int gt = rest.indexOf(u'>');
        // A ">" before any "<" closes a piece on its own. For "x>y<z>" this gives "x>", then "y"
        // and "<z>". A "<" with no ">" after it ends a piece just after itself: "a<b" gives "a<"
        // and "b".
        if (gt >= 0 && (lt < 0 || gt < lt)) {
            list << rest.left(gt + 1);
            rest.remove(0, gt + 1);
        } else if (lt < 0 && gt < 0) {
            list << rest;
            rest.clear();
        } else if (gt < 0) {
            list << rest.left(lt + 1);
            rest.remove(0, lt + 1);
        } else {
            // Text before a tag becomes a piece of its own, so "a<b>c" gives "a", "<b>" and "c".
            if (lt > 0)
                list << rest.left(lt);
            list << rest.mid(lt, gt - lt + 1);
            rest.remove(0, gt + 1);
        }
    }
}

QString MakeEndTag(const QString &tag)
{
    const QString t = tag.trimmed();
    // The leading "<" is swapped for "</", so "<b>" becomes "</b>". A bare name is wrapped, so "b"
    // becomes "</b>". Empty or blank input gives an empty result.
    if (t.startsWith(u'<'))
        return QStringLiteral("</") + t.mid(1);
    if (!t.isEmpty())
        return QStringLiteral("</") + t + u'>';
    return QString();
}

QString ElementName(const QString &tag)
{
    // The name starts after the first "<", or at the start when there is none, and runs to a blank
    // or ">". So "<b>" gives "b" and "</b>" gives "/b".
    const int lt = tag.indexOf(u'<');
    const int start = lt < 0 ? 0 : lt + 1;
    int end = start;
    while (end < tag.size() && !isBlank(tag.at(end)) && tag.at(end) != u'>')
        ++end;
    return tag.mid(start, end - start).trimmed();
}

QString ExtractTagName(const QString &tag)
{
    const int lt = tag.indexOf(u'<');
    // A "<" needs at least two characters after it; without a blank or ">" after the name the
    // result is empty. So "<br>" gives "br" and "<br" gives nothing.
    if (lt < 0 || lt >= tag.size() - 2)
        return QString();
    for (int i = lt + 1; i < tag.size(); ++i)
        if (isBlank(tag.at(i)) || tag.at(i) == u'>')
            return tag.mid(lt + 1, i - lt - 1);
    return QString();
}

int PosAfterFirstOf(const QString &chars, const QString &text, int start)
{
    // Both start and the result are 1-based, and 0 means none. For chars ">", text "<b>x" and
    // start 1, the ">" at index 2 gives 4, the position just after it.
    for (int i = qMax(0, start - 1); i < text.size(); ++i)
        if (chars.contains(text.at(i)))
            return i + 2;
    return 0;
}

QString NextTag(const QString &text, int &pos)
{
    // pos is 1-based, so the search begins at index pos - 1. For "</a><b>x" with pos 1, the end
    // tag at 0 is passed over, "<b>" is returned and pos becomes 7.
    int lt = text.indexOf(u'<', qMax(0, pos - 1));
    // End tags are passed over; when none but end tags are left there is
    // no next start tag.
    while (lt >= 0 && lt + 1 < text.size() && text.at(lt + 1) == u'/') {
        const int next = text.indexOf(u'<', lt + 2);
        // A "<" that is the last character counts as no further tag.
        lt = next >= 0 && next < text.size() - 1 ? next : -1;
    }
    const int gt = lt < 0 ? -1 : text.indexOf(u'>', lt);
    if (gt < 0) {
        pos = 0;
        return QString();
    }
    pos = gt + 1;
    return text.mid(lt, gt - lt + 1);
}

QString GetTag(const QString &text, const QString &name)
{
    const QString lower = AsciiLower(text);
    const QString key = u'<' + AsciiLower(name);
    int at = lower.indexOf(key);
    // The name must end at the character after the key, so the key "<b" is passed over in "<body>"
    // and kept in "<b>" or "<b class=x>".
    while (at >= 0 && !endsName(text, at + key.size()))
        at = lower.indexOf(key, at + 1);
    if (at < 0)
        return QString();
    // Each "<" inside the tag raises the level and each ">" lowers it again, so in "<a
    // title=\"<b>\">" the inner ">" does not end the tag early.
    int level = 0;
    for (int i = at + 1; i < text.size(); ++i) {
        if (text.at(i) == u'<') {
            ++level;
        } else if (text.at(i) == u'>') {
            if (level == 0)
                return text.mid(at, i - at + 1);
            --level;
        }
    }
    return QString();
}

void RemoveTagPair(QString &text, const QString &tag)
{
    // Only the element's name from the given tag is used. The first start tag and the first end
    // tag of that element are each removed with everything up to their ">", so "<b>x</b>" becomes
    // "x".
    const QString name = ElementName(tag);
    if (name.isEmpty())
        return;
    for (const QString &prefix : {u'<' + name, QStringLiteral("</") + name}) {
        const int at = findOpening(text, prefix);
        if (at < 0)
            continue;
        const int gt = text.indexOf(u'>', at);
        if (gt >= 0)
            text.remove(at, gt - at + 1);
    }
}

void ReplaceStartTag(QString &text, const QString &newTag)
{
    const QString name = ElementName(newTag);
    // The first start tag of the new tag's element is swapped for it whole. When there is none, or
    // the new tag has no name, the new tag is put at the front instead.
    const int at = name.isEmpty() ? -1 : findOpening(text, u'<' + name);
    const int gt = at < 0 ? -1 : text.indexOf(u'>', at);
    if (gt < 0) {
        text.prepend(newTag);
        return;
    }
    text.replace(at, gt - at + 1, newTag);
}

void InsertAfterText(QString &text, const QString &find, const QString &addition)
{
    // Matching ignores case, and nothing is inserted when find is absent.
    const int at = AsciiLower(text).indexOf(AsciiLower(find));
    if (at >= 0)
        text.insert(at + find.size(), addition);
}

void InsertBeforeText(QString &text, const QString &find, const QString &addition)
{
    const int at = AsciiLower(text).indexOf(AsciiLower(find));
    // When find is absent, at is -1 and the addition goes to the front of the text.
    text.insert(qMax(0, at), addition);
}

QString AttributeName(const QString &attribute)
{
    // An "=" counts only when something follows it, so "align=left" gives "align". Otherwise the
    // whole trimmed text is the name, unless it holds a blank, which gives an empty name.
    const int eq = attribute.indexOf(u'=');
    if (eq >= 0 && eq < attribute.size() - 1)
        return attribute.left(eq).trimmed();
    const QString trimmed = attribute.trimmed();
    for (QChar c : trimmed)
        if (isBlank(c))
            return QString();
    return trimmed;
}

TAttributeLocation LocateAttribute(const QString &tag, const QString &name)
{
    TAttributeLocation loc;
    const QString attributeName = AttributeName(name);
    if (attributeName.isEmpty())
        return loc;
    const int start = findAttributeName(tag, attributeName);
    if (start < 0)
        return loc;
    // From here every stored position is 1-based. For "<img src=\"x.png\" alt=hi>" and name alt:
    // NameStart 18, NameEnd 20, EqualsSign 21, ValueStart 22 and ValueEnd 24, which is the ">".
    loc.NameStart = start + 1;

    const int last = tag.size() - 1;
    auto closesTag = [&](int i) {
        // A ">", or a "/" just before ">", closes the tag and ends a bare name.
        return tag.at(i) == u'>' || (tag.at(i) == u'/' && i < last && tag.at(i + 1) == u'>');
    };
    int i = start;
    while (i < last && !isBlank(tag.at(i)) && tag.at(i) != u'=' && !closesTag(i))
        ++i;
    if (isBlank(tag.at(i))) {
        loc.NameEnd = i; // the character before the blank, 1-based
        if (i < last)
            ++i;
    }
    // A single blank between the name and "=" is allowed; NameEnd then stays at the character
    // before that blank.
    if (tag.at(i) == u'=' && i < last) {
        loc.EqualsSign = i + 1;
        if (!isBlank(tag.at(i - 1)))
            loc.NameEnd = i;
    } else {
        if (isBlank(tag.at(i)) || tag.at(i) == u'<' || closesTag(i)) {
            if (!isBlank(tag.at(i - 1)))
                loc.NameEnd = i;
        } else if (i == last && loc.NameEnd == 0) {
            loc.NameEnd = i + 1; // the name runs to the end of the text
        }
        return loc;
    }

    const int v = i + 1;
    // A blank, "<" or ">" straight after "=" means an empty value, marked by ValueStart equal to
    // ValueEnd.
    if (isBlank(tag.at(v)) || tag.at(v) == u'<' || tag.at(v) == u'>' || v == last) {
        loc.ValueStart = loc.ValueEnd = v + 1;
        return loc;
    }
    loc.ValueStart = v + 1;
    QChar quote;
    int depth = 0;
    // Blanks inside quotes or inside parentheses do not end the value, so style="a: b" and url(a
    // b) stay whole.
    for (int k = v; k <= last; ++k) {
        const QChar c = tag.at(k);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && depth > 0) {
            --depth;
        } else if (depth == 0 && (isBlank(c) || c == u'<' || c == u'>')) {
            loc.ValueEnd = k + 1;
            return loc;
        }
    }
    // Unclosed quotes or parentheses end the value at the last character;
    // otherwise the value runs to the end of the text.
    loc.ValueEnd = (!quote.isNull() || depth > 0) ? last + 1 : last + 2;
    return loc;
}

QString GetAttributeValue(const QString &tag, const QString &name)
{
    const TAttributeLocation loc = LocateAttribute(tag, name);
    // A value that is absent or empty reads as an empty string.
    if (loc.ValueStart == 0 || loc.ValueStart >= loc.ValueEnd)
        return QString();
    QString value = tag.mid(loc.ValueStart - 1, loc.ValueEnd - loc.ValueStart).trimmed();
    // One pair of single quotes is stripped. Double quotes are stripped in runs from both ends, so
    // ""x"" gives x.
    if (value.size() >= 2 && value.startsWith(u'\'') && value.endsWith(u'\''))
        return value.mid(1, value.size() - 2);
    int a = 0;
    int b = value.size();
    while (a < b && value.at(a) == u'"')
        ++a;
    while (b > a && value.at(b - 1) == u'"')
        --b;
    return value.mid(a, b - a);
}

void SetAttribute(const QString &attribute, QString &tag)
{
    // attribute is the whole "name=value" text, and only its name is looked up.
    const TAttributeLocation loc = LocateAttribute(tag, AttributeName(attribute));
    if (loc.NameStart > 0) {
        const int end = attributeEnd(loc);
        // The old attribute, from its name through the end of its value, is replaced by the new
        // text, so "<p align=x>" with "align=left" becomes "<p align=left>".
        tag = tag.left(loc.NameStart - 1) + attribute + tag.mid(end - 1);
        return;
    }
    // A new attribute goes before the last character, with a blank before it, so "<p>" becomes "<p
    // align=left>". For an empty tag, qMax makes it go at position 0.
    tag.insert(qMax(0, tag.size() - 1), u' ' + attribute);
}

QString RemoveAttribute(const QString &tag, const QString &name)
{
    const TAttributeLocation loc = LocateAttribute(tag, name);
    if (loc.NameStart == 0)
        return tag;
    // The blank before the attribute stays, so "<p align=left>" becomes "<p >".
    return tag.left(loc.NameStart - 1) + tag.mid(attributeEnd(loc) - 1);
}
