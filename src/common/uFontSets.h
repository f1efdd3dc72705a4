#pragma once
// Named font lists (as in a CSS font-family list), kept as string values
// under the product key's "Config\Fonts": value name = the set's name.
#include <QString>
#include <QStringList>

// Fills List with the names of the stored sets (List is left alone when the
// key cannot be opened).
void GetFontSetNames(QStringList &List);
// The list stored under Name; empty when absent or not a text value.
QString ReadFontSet(const QString &Name);
void WriteFontSet(const QString &Name, const QString &FontList);
// The index in Names of the last set whose list equals FontList (a leading
// "_" of FontList ignored, ASCII case ignored); -1 when none does.
int FindFontSet(const QStringList &Names, const QString &FontList);
