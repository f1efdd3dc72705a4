#pragma once
// CSS colour helpers: conversions between colour values and CSS colour
// texts, and the stored list of named and user colours that the colour
// combos of the format pages offer.
//
// A colour value has red in the lowest byte, green in the next and blue in
// the third; the helpers here give plain colours (top byte 0).
#include <QString>
#include <QStringView>
#include <QStringList>

#include <array>

using TCssColor = quint32;

constexpr TCssColor CssRgb(int red, int green, int blue)
{
    return TCssColor(red) | (TCssColor(green) << 8) | (TCssColor(blue) << 16);
}

// The sixteen colour names of HTML, lower case, with their colours: the one
// table of them that the reader, the CSS texts and the colour lists share.
struct THtmlColorName
{
    const char *Name;
    TCssColor Color;
};
inline constexpr std::array<THtmlColorName, 16> HtmlColorNames = {{
    {"black", CssRgb(0, 0, 0)},        {"maroon", CssRgb(128, 0, 0)},
    {"green", CssRgb(0, 128, 0)},      {"olive", CssRgb(128, 128, 0)},
    {"navy", CssRgb(0, 0, 128)},       {"purple", CssRgb(128, 0, 128)},
    {"teal", CssRgb(0, 128, 128)},     {"gray", CssRgb(128, 128, 128)},
    {"silver", CssRgb(192, 192, 192)}, {"red", CssRgb(255, 0, 0)},
    {"lime", CssRgb(0, 255, 0)},       {"yellow", CssRgb(255, 255, 0)},
    {"blue", CssRgb(0, 0, 255)},       {"fuchsia", CssRgb(255, 0, 255)},
    {"aqua", CssRgb(0, 255, 255)},     {"white", CssRgb(255, 255, 255)},
}};

// The colour of an HTML colour name in any case; false for any other text.
bool HtmlColorByName(QStringView name, TCssColor *colour = nullptr);

// Six upper-case hex digits, red first, no "#".
QString ColorToHex(TCssColor colour);
// Colour of six hex digits, with or without a leading "#"; a pair that
// does not begin with a hex digit reads as 0.
TCssColor HexToColor(const QString &text);
// Two upper-case hex digits for a percentage ("50%"); empty without "%".
QString PercentToHex(const QString &text);
// Two upper-case hex digits for a number 0-255, clipped to that range.
QString ByteToHex(const QString &text);
// "#" and six hex digits for a CSS colour in #rgb, #rrggbb or rgb() form;
// empty for anything else, named colours included.
QString NormalizeCssColor(const QString &text);

// The colour of a colour identifier without its "cl" prefix ("red",
// "MoneyGreen"; any case); false for a name that is no colour identifier.
bool ColorIdentToColor(const QString &name, TCssColor *colour);

// The list as stored: items joined by ",".
extern const QString DefaultColorList;
// Registry key below HKEY_CURRENT_USER and the value that hold the list.
extern const QString CssColorsKey;
extern const QString CssColorsValue;

// The stored list text, or the default list when none (or an empty one) is
// stored.
QString LoadColorList();
void SaveColorList(const QString &text);
// Items 1 to last joined by ","; item 0 is the combo's own first entry.
QString ColorListText(const QStringList &items);

// Index of the item equal to text, or to "_" followed by text, without
// regard to case; -1 when none.
int IndexOfColorItem(const QStringList &items, const QString &text);

// Adding and deleting user colours in a colour combo.
extern const QString NotSpecifiedText;
extern const QString ColorExistsMessage;    // "This color already exists"
extern const QString OnlyUserColorsMessage; // "Only user defined colors may be deleted."
// False for "Not Specified" and for the default list's names: only user
// colours may be deleted.
bool IsUserColorItem(const QString &text);
