#pragma once
// A second library of free routines for the own controls and the colour
// pickers: locale-aware case-insensitive search with a fast search for long
// patterns, splitting, cutting and replacing, relative links, colour texts,
// Boolean texts, window positions in the registry, temporary files and the
// reversible scrambler. Positions are 1-based.
#include "uHelperTypes.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class TRegIniFile;

// Search, split and cut.
int FastPos(const QString &Pattern, const QString &Text);
int PosNoCase(const QString &Sub, const QString &Text);
// Delimiter is a text, or a null variant meaning the character with code 0.
int SplitDelimited(const QString &Text, const QVariant &Delimiter, QStringList &List);
QString TextBeforeDelimiter(const QString &Text, const QString &Delimiter, bool WholeIfMissing);
QString TextAfterDelimiter(const QString &Text, const QString &Delimiter, bool WholeIfMissing);
QString MidText(const QString &Text, int From, int Count);
QString LeftText(const QString &Text, int Count);
QString RightText(const QString &Text, int Count);
QString DropRightText(const QString &Text, int Count);
QString RemoveSuffix(const QString &Text, const QString &Suffix);
QString ReplaceAllCase(const QString &Text, const QString &Find, const QString &ReplaceWith,
                       bool MatchCase);
QString EnsureQuoted(const QString &Text);

// Numbers, Booleans, keys.
int StrToIntDefault(const QString &Text, int Default);
bool IsIntegerText(const QVariant &Value);
bool TextToBool(const QString &Text);
QString BoolToText(bool Value);
bool RegIniReadBool(TRegIniFile *RegIni, const QString &Section, const QString &Ident,
                    const QString &Default);
QChar DigitKeyFilter(QChar Key);

// Colours. HexTextToColor and RGBTextToColor throw EConvertError for a text
// that is not a number; RGBTextToColor throws EListError for fewer than three
// items.
struct TRGBValues {
    int Red = 0;
    int Green = 0;
    int Blue = 0;
};
TColor HexTextToColor(const QString &Text);
QString ColorToHexText(TColor Color);
QString ColorToRGBText(TColor Color);
void ColorToRGBValues(TColor Color, TRGBValues &RGB);
TColor RGBTextToColor(const QString &Text);
// The current RGB value of a colour; system colours are resolved through the
// application palette.
TColor resolveSystemColor(TColor color);

// Files, folders, windows and the user.
// Throws EFOpenError when the file cannot be opened.
QString ReadFileText(const QString &FileName);
// The private temporary folder, its older names and the preview file in it.
QString GetTempDir();
QString GetWindowsTempPath();
QString GetPreviewTempFileName();
QString GetTempFolder();
QString CreateTempFile(const QString &Prefix);
QString JoinPathText(const QString &Folder, const QString &Name);
QString MakeRelativeLink(const QString &FromFile, const QString &ToFile);
QString GetExeDir();
// Copies the embedded resource ":/<ResType>/<ResName>" to FileName.
bool ExtractResourceToFile(const QString &FileName, const QString &ResName, const QString &ResType);
// Window position under "Form Positions\<FormName>" of the registry
// object's current key; a value never stored reads as -999. Read throws
// EConvertError for a stored value that is not a number. The views'
// LoadFormPosition and SaveFormPosition apply it to a window.
struct TFormPosition {
    int Top = -999;
    int Left = -999;
    int Width = -999;
    int Height = -999;
    // "max", "min" or "normal" (read lower-cased); empty when never stored.
    QString State;
};
TFormPosition ReadFormPosition(TRegIniFile *RegIni, const QString &FormName);
bool WriteFormPosition(TRegIniFile *RegIni, const QString &FormName, const TFormPosition &Position);
bool AskYesNo(const QString &Question);
// The hourglass through the user-interface services.
void SetBusyCursor();
void SetNormalCursor();

// Questions and notices of the helpers go through this interface, so that a
// caller without a window, or a test, can answer them. The default asks
// through the user-interface services (message boxes once the frame has
// installed them).
class THelperPrompter
{
public:
    virtual ~THelperPrompter() = default;
    virtual bool askYesNo(const QString &question) = 0;
    virtual void showError(const QString &message) = 0;
};
// Installs a prompter (nullptr restores the default); returns the old one.
THelperPrompter *setHelperPrompter(THelperPrompter *prompter);
THelperPrompter &helperPrompter();

// Scrambler.
QString XorWithKey(const QString &Text);
QString ScrambleString(const QString &Text, const QString &Mode);
