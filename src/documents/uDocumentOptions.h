#pragma once
// The settings that the document objects and the document manager read:
// the document type of an extension, the validity colours and the colour
// settings files of the languages.
#include <QString>

namespace DocumentOptions {

// The stored document type of an extension (without its dot); 0 when none.
int GetFileType(const QString &Ext);

quint32 ValidColour();
bool ValidUnderline();
bool ValidCurlyUnderline();
quint32 InValidColour();
bool InValidUnderline();
bool InValidCurlyUnderline();

// The program folder, ending in "/".
QString ProgramFolder();

} // namespace DocumentOptions
