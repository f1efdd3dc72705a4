/*
 * Builds and tears down a document's language expert. SetupExpert creates the expert, links it to
 * the shared element catalogue, the undo manager and the buffer, and then loads colours and sets
 * up completion. Subclasses run it through Initialize.
 */
#include "uVTLanguageDocument.h"

#include "uDocumentOptions.h"
#include "uSyntaxManagers.h"

#include <QFileInfo>

TVTLanguageDocument::~TVTLanguageDocument()
{
    try {
        // This runs before the base destructor frees the expert, so the completion object still
        // exists when its sink is unadvised.
        if (CodeComplete && CompletionCookie)
            CodeComplete->unadvise(CompletionCookie);
        ReleaseLanguage();
    } catch (...) {
        // A failing language object leaves the document as it was; callers go on.
    }
}

void TVTLanguageDocument::Initialize()
{
    // Called from each concrete constructor, because from this class's constructor a virtual call
    // would not reach the subclass's SetupLanguage.
    SetupLanguage();
    if (Expert)
        PropertyGroupAgent = Expert.get();
}

void TVTLanguageDocument::ReleaseLanguage()
{
    if (Expert) {
        Expert->setUndoManager(nullptr);
        Expert->setElementCatalogue(nullptr);
    }
}

void TVTLanguageDocument::SetupExpert(vantor::Language Language, bool CodeCompletion)
{
    Expert = std::make_unique<vantor::LanguageExpert>(Language);
    std::shared_ptr<vantor::ElementCatalogue> manager = GetElementSyntaxManager();
    if (!manager) {
        // The first language document of a run without a loaded catalogue
        // loads it; later documents share it.
        manager = std::make_shared<vantor::ElementCatalogue>();
        // If loading fails, this document still gets the empty catalogue, but it is not stored, so
        // the next document tries to load again.
        if (vantor::loadElementCatalogue(*manager, DocumentOptions::ProgramFolder()))
            SetElementSyntaxManager(manager);
    }
    Expert->setUndoManager(UndoManager.get());
    Expert->setElementCatalogue(manager);
    ColorAgent = Expert.get();
    Expert->setTextBuffer(TextBuffer);
    // ColorOptions must be set before LoadColorSettings, which does nothing without it.
    ColorOptions = &Expert->colorOptions();
    LoadColorSettings();
    if (CodeCompletion) {
        CodeComplete = &Expert->codeCompletion();
        CompletionCookie = CodeComplete->advise(CompletionSink.get());
    }
}

int TVTLanguageDocument::GetColorClassCount()
{
    try {
        return ColorOptions ? ColorOptions->count() : 0;
    } catch (...) {
        return 0;
    }
}

const vantor::SyntaxColorClass *TVTLanguageDocument::GetColorClass(int Index)
{
    return ColorOptions ? ColorOptions->colorClass(Index) : nullptr;
}

void TVTLanguageDocument::LoadColorSettings()
{
    const QString file = ColorSettingsFile();
    if (!ColorOptions || file.isEmpty() || !QFileInfo::exists(file))
        return;
    QString error;
    // A missing file is skipped silently. An unreadable one throws out of SetupExpert before
    // completion is set up.
    if (!ColorOptions->load(file, &error))
        throw EColorSettingsError(QStringLiteral("%1: %2").arg(file, error).toStdString());
}
