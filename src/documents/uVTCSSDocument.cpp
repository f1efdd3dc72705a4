/*
 * A style sheet document: it sets up a style-sheet language expert with code completion and picks
 * its colour settings file.
 */
#include "uVTCSSDocument.h"

#include "uDefinitions.h"
#include "uDocumentOptions.h"

TVTCSSDocument::TVTCSSDocument()
{
    Initialize();
}

TVTCSSDocument::~TVTCSSDocument() = default;

void TVTCSSDocument::SetupLanguage()
{
    // Passing true sets up code completion and advises the completion sink.
    SetupExpert(vantor::Language::Css, true);
}

QString TVTCSSDocument::ColorSettingsFile() const
{
    // An empty CSSSyntaxFile falls back to the default file under the program folder.
    return CSSSyntaxFile.isEmpty() ? DocumentOptions::ProgramFolder() + QStringLiteral("SyntaxColoring/csssyntax.col") : CSSSyntaxFile;
}
