#pragma once
// Text transforms behind the document window's editing commands. Each takes
// the selection (or clipboard) text and returns what replaces it.
#include <QString>

// Tab-separated lines to a bordered table.
QString TextToTable(const QString &text);
// Clipboard text reflowed: blank lines stay paragraph breaks, other line
// breaks become blanks, leading blanks of each line go.
QString SmartPasteText(const QString &clipboard);
// Each blank-separated word: first letter upper case, the rest lower case (A-Z only).
QString ToTitleCase(const QString &text);
// The selection with A-Z letters in lower or upper case; other characters kept.
QString ConvertLetterCase(const QString &text, bool lower);
// "<BR>" at every line end of the selection and after it.
QString LineBreakText(const QString &selection);
// The selection with its heading tags removed (the text around them kept);
// Changed is false when the selection holds no heading.
QString RemoveHeading(const QString &selection, bool *changed);
