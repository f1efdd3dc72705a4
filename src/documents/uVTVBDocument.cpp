/*
 * A VBScript language document, set up through SetupExpert, that reads its colouring rules from
 * VBSyntaxFile or, when that is empty, from SyntaxColoring/vbsyntax.col under the program folder.
 */
#include "uVTVBDocument.h"

#include "uDefinitions.h"
#include "uDocumentOptions.h"

TVTVBDocument::TVTVBDocument()
{
    Initialize();
}

TVTVBDocument::~TVTVBDocument() = default;

void TVTVBDocument::SetupLanguage()
{
    SetupExpert(vantor::Language::VbScript, false);
}

QString TVTVBDocument::ColorSettingsFile() const
{
    return VBSyntaxFile.isEmpty() ? DocumentOptions::ProgramFolder() + QStringLiteral("SyntaxColoring/vbsyntax.col") : VBSyntaxFile;
}
