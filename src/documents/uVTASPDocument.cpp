/*
 * Sets up an ASP language document and picks its colour settings file.
 */
#include "uVTASPDocument.h"

#include "uDefinitions.h"
#include "uDocumentOptions.h"

TVTASPDocument::TVTASPDocument()
{
    Initialize();
}

TVTASPDocument::~TVTASPDocument() = default;

void TVTASPDocument::SetupLanguage()
{
    SetupExpert(vantor::Language::Asp, true);
}

QString TVTASPDocument::ColorSettingsFile() const
{
    // An assigned ASPSyntaxFile wins; an empty one falls back to the program folder's default.
    return ASPSyntaxFile.isEmpty() ? DocumentOptions::ProgramFolder() + QStringLiteral("SyntaxColoring/aspsyntax.col") : ASPSyntaxFile;
}
