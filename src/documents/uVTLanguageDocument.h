#pragma once
// A document with a language expert: colouring, colour classes and (except
// VBScript) code completion. Each concrete class names its language, its
// colour settings file and whether it completes code.
#include "uVTDocument.h"

class TVTLanguageDocument : public TVTDocument
{
public:
    ~TVTLanguageDocument() override;

    int GetColorClassCount() override;
    const vantor::SyntaxColorClass *GetColorClass(int Index) override;
    void LoadColorSettings() override;

protected:
    TVTLanguageDocument() = default;
    // The construction steps after the base's: SetupLanguage, then the
    // property-group agent. Called by each concrete constructor.
    void Initialize();
    virtual void SetupLanguage() = 0;
    virtual void ReleaseLanguage();
    virtual QString ColorSettingsFile() const = 0;

    // The set-up steps that every language shares.
    void SetupExpert(vantor::Language Language, bool CodeCompletion);

    quint32 CompletionCookie = 0;
};
