#pragma once
// An HTML document (with embedded script and ASP blocks).
#include "uVTLanguageDocument.h"

class TVTHTMLDocument : public TVTLanguageDocument
{
public:
    TVTHTMLDocument();
    ~TVTHTMLDocument() override;
    int GetTokenAt(int Pos, int &Start, int &Length) override;

protected:
    void SetupLanguage() override;
    QString ColorSettingsFile() const override;
};
