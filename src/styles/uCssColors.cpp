/*
 * Converts between colour values and CSS colour texts (hex, percentages, rgb() and names) and
 * keeps the combos' colour list in the registry under HKEY_CURRENT_USER. ColorToHex and HexToColor
 * work on TCssColor's red-lowest byte order. NormalizeCssColor brings a #rgb or rgb() text to
 * #rrggbb so that the combos can compare it with their items. LoadColorList falls back to the
 * default list when nothing usable is stored, so the combos always get at least one entry.
 */
#include "uCssColors.h"

#include "uCssText.h"
#include "uRegistry.h"

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    // Any other character gives -1, which ends leadingHex.
    return -1;
}

// Reads hex digits from the start; the first other character ends it.
int leadingHex(const QString &text)
{
    // "8G" gives 8 and "G8" gives 0; an empty text gives 0.
    int value = 0;
    for (QChar c : text) {
        const int d = hexDigit(c);
        if (d < 0)
            break;
        value = value * 16 + d;
    }
    return value;
}

QString twoHex(int value)
{
    // Always two digits, zero-filled, for 0 to 255: 10 gives "0A".
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

int wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Text that is no whole number, such as "12.5" or "abc", counts as 0.
    return ok ? value : 0;
}

QString trimControls(const QString &text)
{
    int a = 0;
    int b = text.size();
    // Strips every character at or below the blank (tabs, line breaks, control codes) from both
    // ends.
    while (a < b && text.at(a).unicode() <= ' ')
        ++a;
    while (b > a && text.at(b - 1).unicode() <= ' ')
        --b;
    return text.mid(a, b - a);
}

// Colour identifiers beyond the HTML names.
const struct
{
    const char *name;
    TCssColor colour;
} kColorIdents[] = {
    {"ltgray", CssRgb(192, 192, 192)},   {"dkgray", CssRgb(128, 128, 128)},
    {"moneygreen", CssRgb(192, 220, 192)}, {"skyblue", CssRgb(166, 202, 240)},
    {"cream", CssRgb(255, 251, 240)},    {"medgray", CssRgb(160, 160, 164)},
};

} // namespace

const QString DefaultColorList = QStringLiteral(
    "aqua,black,blue,fuchsia,gray,green,lime,maroon,navy,olive,purple,red,silver,teal,white,_yellow");
const QString CssColorsKey = QStringLiteral("Software\\Pelidor\\CSSColors");
const QString CssColorsValue = QStringLiteral("Colors");
const QString NotSpecifiedText = QStringLiteral("Not Specified");
const QString ColorExistsMessage = QStringLiteral("This color already exists");
const QString OnlyUserColorsMessage = QStringLiteral("Only user defined colors may be deleted.");

QString ColorToHex(TCssColor colour)
{
    // CssRgb(255, 128, 0) gives "FF8000": red is written first although it is the lowest byte.
    return twoHex(colour & 0xFF) + twoHex((colour >> 8) & 0xFF) + twoHex((colour >> 16) & 0xFF);
}

TCssColor HexToColor(const QString &text)
{
    QString rest = text;
    const int hash = rest.indexOf(u'#');
    // Anything up to and including the first "#" is dropped; for six digits "FF8000" the pairs are
    // FF, 80 and 00.
    if (hash >= 0)
        rest = rest.mid(hash + 1);
    const int red = leadingHex(rest.left(2));
    const int green = leadingHex(rest.mid(2, 2));
    const int blue = leadingHex(rest.right(2));
    return CssRgb(red, green, blue);
}

QString PercentToHex(const QString &text)
{
    if (!text.endsWith(u'%'))
        return QString();
    // Out-of-range percentages are clipped: "120%" counts as 100 and "-5%" as 0.
    const int percent = qBound(0, wholeNumber(text.left(text.size() - 1)), 100);
    // percent * 255 / 100, halves rounded to the even neighbour
    const int scaled = percent * 255;
    int value = scaled / 100;
    const int remainder = scaled % 100;
    // 50% gives 12750, that is 127 remainder 50, and 127 is odd, so 128 ("80"); 30% gives 7650, 76
    // remainder 50, and 76 is even, so it stays 76 ("4C").
    if (remainder > 50 || (remainder == 50 && value % 2 == 1))
        ++value;
    return twoHex(value);
}

QString ByteToHex(const QString &text)
{
    return twoHex(qBound(0, wholeNumber(text), 255));
}

QString NormalizeCssColor(const QString &text)
{
    // Lower-cased after trimming, so "#ABC" and "#abc" give one result; #rgb doubles each digit:
    // "#abc" gives "#aabbcc".
    const QString t = AsciiLower(trimControls(text));
    if (t.size() == 4 && t.startsWith(u'#'))
        return QStringLiteral("#") + t.at(1) + t.at(1) + t.at(2) + t.at(2) + t.at(3) + t.at(3);
    // Any text starting with "r" is read as rgb(): the four characters of "rgb(" and the last one
    // are cut off, and at least 10 characters, as in "rgb(0,0,0)", are needed.
    if (t.startsWith(u'r')) {
        if (t.size() < 10)
            return QString();
        const QString inside = t.mid(4, t.size() - 5);
        // Blanks and commas both separate items, so "rgb(255, 0, 128)" gives 255, 0, 128 and then
        // "#FF0080".
        const QStringList items = CommaTextItems(inside);
        if (items.size() != 3)
            return QString();
        const bool percent = inside.contains(u'%');
        QString out = QStringLiteral("#");
        for (const QString &item : items) {
            const QString pair = percent ? PercentToHex(item) : ByteToHex(item);
            // Percentages mixed with numbers are no valid colour.
            if (pair.isEmpty())
                return QString();
            out += pair;
        }
        return out;
    }
    if (t.size() == 7 && t.startsWith(u'#'))
        return t;
    return QString();
}

bool HtmlColorByName(QStringView name, TCssColor *colour)
{
    // colour may be null when only the test is wanted.
    for (const THtmlColorName &entry : HtmlColorNames) {
        if (name.compare(QLatin1StringView(entry.Name), Qt::CaseInsensitive) == 0) {
            if (colour)
                *colour = entry.Color;
            return true;
        }
    }
    return false;
}

bool ColorIdentToColor(const QString &name, TCssColor *colour)
{
    // HTML names are tried before the extra identifiers.
    if (HtmlColorByName(name, colour))
        return true;
    for (const auto &ident : kColorIdents) {
        if (name.compare(QLatin1String(ident.name), Qt::CaseInsensitive) == 0) {
            if (colour)
                *colour = ident.colour;
            return true;
        }
    }
    return false;
}

QString LoadColorList()
{
    QString text;
    try {
        TRegistry reg(HKEY_CURRENT_USER);
        // The value is read only when both the key and the value exist; a registry exception also
        // leads to the default list.
        if (reg.OpenKeyReadOnly(u'\\' + CssColorsKey) && reg.ValueExists(CssColorsValue))
            text = reg.ReadString(CssColorsValue);
    } catch (const ERegistryException &) {
        text.clear();
    }
    return text.isEmpty() ? DefaultColorList : text;
}

void SaveColorList(const QString &text)
{
    TRegistry reg(HKEY_CURRENT_USER);
    if (reg.OpenKey(u'\\' + CssColorsKey, true))
        reg.WriteString(CssColorsValue, text);
}

QString ColorListText(const QStringList &items)
{
    // Item 0 is dropped; an empty list, or one holding only item 0, gives an empty text.
    return items.mid(1).join(u',');
}

int IndexOfColorItem(const QStringList &items, const QString &text)
{
    // Every item is checked for the exact text before any is checked for the "_" form, so "red"
    // finds "red" even when "_red" comes earlier.
    for (const QString &wanted : {text, u'_' + text})
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
                return i;
    return -1;
}

bool IsUserColorItem(const QString &text)
{
    // The text is looked for anywhere in the default list's text, so "yellow" and "_yellow" both
    // count as default colours.
    return text != NotSpecifiedText && !DefaultColorList.contains(text);
}
