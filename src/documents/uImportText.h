#pragma once
// Converts a plain text file into HTML text for the text import.
#include <QString>
#include <QStringList>

struct TImportTextOptions {
    bool Pre = true;            // insert with <PRE> tags
    bool LineBreaks = false;    // end each line with <BR>
    bool Paragraphs = false;    // convert blank lines to <P>
    bool NewDocument = false;   // wrap the result in a page
};

// The lines of a text file (UTF-8 when valid, else Windows-1252), split at
// CR LF, LF or CR. Raises std::runtime_error when the file cannot be read.
QStringList LoadTextLines(const QString &fileName);

// Plain text as HTML text: "&", "<" and ">" become "&amp;", "&lt;", "&gt;".
QString EscapeImportedText(const QString &text);

// The converted text: each line followed by CR LF. The file is plain text,
// so its "&", "<" and ">" (and those of the file name in the title) are
// written as entities; text that looks like an entity stays literal too.
QString ConvertImportedText(QStringList lines, const TImportTextOptions &options, const QString &fileName);
