/*
 * Holds the run's single element catalogue behind a shared pointer. The getter hands out a copy of
 * the pointer, so a catalogue stays alive for its holders even after it is replaced.
 */
#include "uSyntaxManagers.h"

#include "uDocumentOptions.h"

namespace {

std::shared_ptr<vantor::ElementCatalogue> &elementSyntaxManager()
{
    static std::shared_ptr<vantor::ElementCatalogue> manager;
    return manager;
}

} // namespace

std::shared_ptr<vantor::ElementCatalogue> GetElementSyntaxManager()
{
    return elementSyntaxManager();
}

void SetElementSyntaxManager(std::shared_ptr<vantor::ElementCatalogue> Manager)
{
    elementSyntaxManager() = std::move(Manager);
}

bool LoadElementSyntaxManager(QString *Error)
{
    auto manager = std::make_shared<vantor::ElementCatalogue>();
    if (!vantor::loadElementCatalogue(*manager, DocumentOptions::ProgramFolder(), Error))
        return false;
    // Only a fully loaded catalogue replaces the current one.
    SetElementSyntaxManager(std::move(manager));
    return true;
}
