/*
 * A JavaScript document: it sets up the JavaScript expert with completion and picks its colour
 * settings file.
 */
#include "uVTJSDocument.h"

#include "uDefinitions.h"
#include "uDocumentOptions.h"

TVTJSDocument::TVTJSDocument()
{
    Initialize();
}

TVTJSDocument::~TVTJSDocument() = default;

void TVTJSDocument::SetupLanguage()
{
    SetupExpert(vantor::Language::JavaScript, true);
}

QString TVTJSDocument::ColorSettingsFile() const
{
    // An empty JSSyntaxFile falls back to the default file under the program folder.
    return JSSyntaxFile.isEmpty() ? DocumentOptions::ProgramFolder() + QStringLiteral("SyntaxColoring/jssyntax.col") : JSSyntaxFile;
}
