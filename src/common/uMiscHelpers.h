#pragma once
// Further text routines (replacing from a position, repeated replacing, last
// occurrence, trimming a set of characters, stripping tags), direct registry
// values and marker keys, a registry key tree backed up as INI text, the
// web-browser control probe and small user-interface helpers.
#include <QString>
#include <QStringList>

class QWidget;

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

// Web-browser control.
int GetWebBrowserControlVersion();
bool IsGeckoAvailable();

// User interface.
void SetControlsEnabled(QWidget *Container, bool Enabled);
void CenterImageInParent(QWidget *Image);
void ShowHourglass();
void RestoreCursor();
