/*
 * Uses the JavaScript language expert, with code completion and its own colour settings file.
 */
#pragma once
// A JavaScript document.
#include "uVTLanguageDocument.h"

class TVTJSDocument : public TVTLanguageDocument
{
public:
    TVTJSDocument();
    ~TVTJSDocument() override;

protected:
    void SetupLanguage() override;
    QString ColorSettingsFile() const override;
};
