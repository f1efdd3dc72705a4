#pragma once
// Further text routines (replacing from a position, repeated replacing, last
// occurrence, trimming a set of characters, stripping tags), direct registry
// values and marker keys, a registry key tree backed up as INI text, the
// web-browser control probe and the hourglass.
#include <QString>
#include <QStringList>

class TRegistry;
class TRegIniFile;

// Text.
int PosFromCase(const QString &Sub, const QString &Text, int Start, bool MatchCase);
void ReplaceAllFrom(const QString &Find, const QString &ReplaceWith, QString &Text,
                    bool MatchCase, int Start);
void ReplaceAllRepeat(QString &Text, const QString &Find, const QString &ReplaceWith);
int LastPos(const QString &Sub, const QString &Text);
QString TrimCharSet(const QString &Text, const QString &Chars, bool MatchCase);
QString StripTags(const QString &Text);
QString RemoveEmptyStyleAttributes(const QString &TagText);
int FindMiddleTagEnd(const QString &Text);

// Registry values below HKEY_CURRENT_USER (a leading "\" allowed).
QString RegReadString(const QString &KeyPath, const QString &ValueName);
void RegWriteString(const QString &KeyPath, const QString &ValueName, const QString &Value);
void RegCreateSubkey(const QString &KeyPath, const QString &Name);
void RegDeleteSubkey(const QString &KeyPath, const QString &Name);
bool RegSubkeyExists(const QString &KeyPath, const QString &Name);
bool ListRegistryKeys(TRegistry *Registry, const QString &Key, QStringList &List);
// Key trees backed up as INI text: "[key path]" lines, "name=value" lines
// and an empty line per key. The import writes only keys at or below Key.
bool ExportRegIniToIniFile(TRegIniFile *RegIni, const QString &Key, const QString &FileName);
bool ImportIniFileToRegIni(TRegIniFile *RegIni, const QString &Key, const QString &FileName,
                           bool Merge);

// Web-browser control.
int GetWebBrowserControlVersion();
bool IsGeckoAvailable();

// The hourglass (SetControlsEnabled and CenterImageInParent, which act on
// widgets, are in uFormHelpers).
void ShowHourglass();
void RestoreCursor();
