#pragma once
// A VBScript document (no code completion).
#include "uVTLanguageDocument.h"

class TVTVBDocument : public TVTLanguageDocument
{
public:
    TVTVBDocument();
    ~TVTVBDocument() override;

protected:
    void SetupLanguage() override;
    QString ColorSettingsFile() const override;
};
