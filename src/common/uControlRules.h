#pragma once
// The rules behind the small controls, free of any widget so that they are
// tested without windows: which typed keys the history boxes let through,
// the URL history's completion and ordering, the ruler's ticks, the
// gradient ramp and the splitter's size limits.
#include <QString>
#include <QStringList>
#include <QRect>
#include <QVector>
#include <array>
#include <cstdint>

// Backspace as the key filters see it.
inline constexpr char16_t KeyBackspace = 8;

// TPeldCombo: whether a typed character passes AllowChars and BlockChars
// (case ignored; "." and backspace are exempt from AllowChars).
bool PeldComboKeyAllowed(QChar Key, const QString &AllowChars, const QString &BlockChars);

struct TPeldEditKeyRules
{
    bool NumericOnly = false;
    bool AllowDecimal = false;
    int DecimalPlaces = 0;
    int Max = 0;
    QString BlockChars;
    QString AllowChars;
};

// The edit box's text and selection while a key is filtered.
struct TPeldEditKeyState
{
    QString Text;
    int SelStart = 0;
    int SelLength = 0;
};

// TPeldEdit: whether a typed character passes. With NumericOnly and Max, a
// digit typed over a selection first deletes the selection from State (the
// caret going where it began), as the box does before testing the value.
bool PeldEditKeyAllowed(const TPeldEditKeyRules &Rules, TPeldEditKeyState &State, QChar Key);

// A URL's typed protocol and the rest: the text through "://", else through
// "mailto:", else no protocol and the whole text.
struct TURLParts
{
    QString Protocol;
    QString Rest;
};
TURLParts SplitURLProtocol(const QString &URL);

// The rest of the item nearest the top whose protocol equals the typed one
// and whose rest begins with the typed rest (both case-sensitive); a text
// or item without protocol counts as "http://". Empty when none matches.
QString FindURLCompletion(const QStringList &Items, const QString &Typed);

// The address AddURL stores: "http://" in front of one that holds neither
// "://" nor "mailto:".
QString HistoryURL(const QString &URL);
// Puts URL at the top of Items: an equal item (case ignored) moves there,
// otherwise it is inserted.
void AddURLToList(QStringList &Items, const QString &URL);

struct TRulerTick
{
    int Pos = 0;
    bool Long = false;
    QString Label; // empty when the tick carries no number
};
// The ticks of a ruler of the given length: every 5 pixels from Offset, long
// every fourth, numbered every eighth but the first.
QVector<TRulerTick> RulerTicks(int Length, int Offset);

// 64 colours (0xRRGGBB) from B at index 0 to A at index 63, where A is the
// shadow and B the highlight when Reversed, else the other way round.
std::array<std::uint32_t, 64> BuildRamp(std::uint32_t Shadow, std::uint32_t Highlight, bool Reversed);

enum class TSplitSide { Left, Right, Top, Bottom };

struct TSplitLimits
{
    unsigned MinTargetSize = 0;
    unsigned MaxTargetSize = 0; // 0: none
    bool ParentSize = false;
};
// The target's new width or height after a drag of Offset pixels (along the
// splitter's axis); Limited tells that the minimum or maximum stopped it.
// A size below zero stops at zero.
int NewTargetSize(TSplitSide Side, int TargetSize, int Offset, const TSplitLimits &Limits,
                  int ParentExtent, bool &Limited);

// Where a picture of the given size goes in the image tip's 65 x 65 square:
// a larger one scaled to fit keeping its proportions and centred, a
// smaller one at its own size around the centre.
QRect ThumbnailRect(int Width, int Height);
// The top-left corner of a pop-up of the given size asked for at At, moved
// back inside Screen at the right and bottom, never left of or above it.
QPoint PlaceInside(QPoint At, QSize Size, const QRect &Screen);
