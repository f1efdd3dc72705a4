/*
 * An HTML document: it sets up the HTML expert with completion, picks its colour file and asks the
 * expert for tokens.
 */
#include "uVTHTMLDocument.h"

#include "uDefinitions.h"
#include "uDocumentOptions.h"

TVTHTMLDocument::TVTHTMLDocument()
{
    Initialize();
}

TVTHTMLDocument::~TVTHTMLDocument() = default;

void TVTHTMLDocument::SetupLanguage()
{
    SetupExpert(vantor::Language::Html, true);
}

QString TVTHTMLDocument::ColorSettingsFile() const
{
    return HTMLSyntaxFile.isEmpty() ? DocumentOptions::ProgramFolder() + QStringLiteral("SyntaxColoring/htmlsyntax.col") : HTMLSyntaxFile;
}

int TVTHTMLDocument::GetTokenAt(int Pos, int &Start, int &Length)
{
    Start = Pos;
    Length = 0;
    try {
        // -1 at or past the end of the text, or without an expert; this ends the ConvertTagCase
        // walk.
        if (Pos >= GetLength() || !Expert)
            return -1;
        return Expert->tokenAt(Pos, &Start, &Length);
    } catch (...) {
        return -1;
    }
}
