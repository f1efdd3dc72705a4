#include "uDocumentOptions.h"

#include "uDefinitions.h"
#include "uFolders.h"

namespace DocumentOptions {

int GetFileType(const QString &Ext)
{
    // Until the options store keeps the types, the shipped defaults apply.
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

quint32 ValidColour() { return 16777215; }
bool ValidUnderline() { return false; }
bool ValidCurlyUnderline() { return false; }
quint32 InValidColour() { return 255; }
bool InValidUnderline() { return true; }
bool InValidCurlyUnderline() { return false; }

QString ProgramFolder()
{
    return ::ProgramFolder.isEmpty() ? VantorFolders::programFolder() : ::ProgramFolder;
}

} // namespace DocumentOptions
