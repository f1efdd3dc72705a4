#pragma once
// An ASP page: HTML with server script.
#include "uVTLanguageDocument.h"

class TVTASPDocument : public TVTLanguageDocument
{
public:
    TVTASPDocument();
    ~TVTASPDocument() override;

protected:
    void SetupLanguage() override;
    QString ColorSettingsFile() const override;
};
