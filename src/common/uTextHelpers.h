#pragma once
// Free routines over texts: splitting into lists, cutting and searching,
// replacing, the attributes of one tag held as text, HTML colour texts, whole
// text files and the clipboard. Positions are 1-based; case-insensitive
// matching folds only the letters A to Z.
#include "uHelperTypes.h"

#include <QString>
#include <QStringList>

// Lower-cases the letters A to Z and nothing else.
QString lowerAscii(const QString &text);
// 1-based position of Sub in Text at or after From; 0 when absent or Sub empty.
int posOf(const QString &sub, const QString &text, int from = 1, bool ignoreCase = false);

// Splitting into lists (each clears the list first).
void SplitToList(const QString &Text, const QString &Separator, QStringList &List);
int CollectDelimitedBlocks(const QString &Text, const QString &StartText,
                           const QString &EndText, bool WithOffsets, QStringList &List);
int SplitHTMLTags(const QString &Text, QStringList &List, bool WithOffsets, bool WithText);
void SplitTagAttributes(const QString &TagText, QStringList &List);

// Searching and cutting.
int BackPos(int Start, const QString &Text, const QString &Sub);
int PosFrom(const QString &Sub, const QString &Text, int Start);
QString MidStr(const QString &Text, int From, int Count);
QString LeftStr(const QString &Text, int Count);
QString RightStr(const QString &Text, int Count);
QString DropRight(const QString &Text, int Count);
QString TextBefore(const QString &Text, const QString &Sub);
QString TextAfter(const QString &Text, const QString &Sub);
QString TextBetween(const QString &Text, const QString &StartText, const QString &EndText);
QString ExtractSpan(const QString &Text, const QString &StartText, const QString &EndText);
QString ExtractBetween(const QString &Text, const QString &StartText, const QString &EndText);
QString TextBeforeFirstDot(const QString &Text);

// Replacing.
QString ReplaceAllText(const QString &Text, const QString &Find, const QString &ReplaceWith);
QString SubstituteText(const QString &Text, const QString &Find, const QString &ReplaceWith);
QString ReplaceDelimitedText(const QString &Text, const QString &StartText,
                             const QString &EndText, const QString &NewText);

// Attributes of one tag held as text.
QString GetTagAttribute(const QString &TagText, const QString &Name);
void SetTagAttribute(QString &TagText, const QString &Name, const QString &Value);
void RemoveTagAttribute(QString &TagText, const QString &Name);
QString StripQuotes(const QString &Text);

// Colours, numbers, files and clipboard.
QString ColorToHTMLHex(TColor Color);
TColor HTMLHexToColor(const QString &Text);
int LimitToRange(int Value, int Low, int High);
int StrToIntFallback(const QString &Text, int Default);
// Lines of the file, each followed by CR LF; empty for a missing file.
// Throws EFOpenError when an existing file cannot be read.
QString ReadTextFile(const QString &FileName);
// Replaces the file with Text. The old file stays until the new content is
// safely written; false when the file could not be written. An existing
// file keeps its encoding.
bool WriteTextFile(const QString &FileName, const QString &Text);
QString GetClipboardText();

// Packs and unpacks colour values.
inline TColor RGBToColor(int red, int green, int blue)
{
    return TColor((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
inline int ColorRed(TColor color) { return int(color & 0xFF); }
inline int ColorGreen(TColor color) { return int((color >> 8) & 0xFF); }
inline int ColorBlue(TColor color) { return int((color >> 16) & 0xFF); }
