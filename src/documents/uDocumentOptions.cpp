/*
 * Reads the document settings from the options store VantorOptions when it exists, and otherwise
 * answers with fixed defaults, so the document code works before that store is created.
 */
#include "uDocumentOptions.h"

#include "uDefinitions.h"
#include "uFolders.h"
#include "uOptions.h"

// The options store when it exists; before it is created (and for documents
// made outside the program, as in tests) the options' defaults apply.
namespace DocumentOptions {

int GetFileType(const QString &Ext)
{
    if (VantorOptions)
        return VantorOptions->GetFileType(Ext);
    // The extension is compared in lower case, so "HTML" and "html" both give dtHTML; any
    // extension not listed gives dtDefault.
    const QString e = Ext.toLower();
    if (e == u"css")
        return dtCSS;
    if (e == u"js" || e == u"java")
        return dtJavaScript;
    if (e == u"vbs")
        return dtVBScript;
    if (e == u"asp")
        return dtASP;
    if (e == u"txt" || e == u"cgi")
        return dtText;
    if (e == u"htm" || e == u"html" || e == u"shtm" || e == u"shtml" || e == u"tpl")
        return dtHTML;
    return dtDefault;
}

// These fixed colour and underline values apply only while VantorOptions is null.
quint32 ValidColour() { return VantorOptions ? VantorOptions->ValidColour() : 16777215; }
bool ValidUnderline() { return VantorOptions ? VantorOptions->ValidUnderline() : false; }
bool ValidCurlyUnderline() { return VantorOptions ? VantorOptions->ValidCurlyUnderline() : false; }
quint32 InValidColour() { return VantorOptions ? VantorOptions->InValidColour() : 255; }
bool InValidUnderline() { return VantorOptions ? VantorOptions->InValidUnderline() : true; }
bool InValidCurlyUnderline() { return VantorOptions ? VantorOptions->InValidCurlyUnderline() : false; }

QString ProgramFolder()
{
    // A program folder set in the global wins; only when it is empty is the folder taken from
    // VantorFolders.
    return ::ProgramFolder.isEmpty() ? VantorFolders::programFolder() : ::ProgramFolder;
}

} // namespace DocumentOptions
