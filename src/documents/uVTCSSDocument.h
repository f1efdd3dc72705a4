/*
 * Uses the CSS language expert, with completion and its own colour settings file.
 */
#pragma once
// A style sheet document.
#include "uVTLanguageDocument.h"

class TVTCSSDocument : public TVTLanguageDocument
{
public:
    TVTCSSDocument();
    ~TVTCSSDocument() override;

protected:
    void SetupLanguage() override;
    QString ColorSettingsFile() const override;
};
