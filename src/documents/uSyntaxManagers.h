#pragma once
// The one element catalogue of the run (the element syntax manager),
// shared by every language document, the tags and navigation panels and
// the preferences. The main window loads it at start; loading it is the one
// start-up step whose failure ends the program.
#include "uElementCatalogue.h"

#include <memory>

std::shared_ptr<vantor::ElementCatalogue> GetElementSyntaxManager();
void SetElementSyntaxManager(std::shared_ptr<vantor::ElementCatalogue> Manager);

// Creates the catalogue, loads the program folder's "Syntax/Syntax.bin"
// and makes it the run's catalogue. False (with the reason) when the file
// is missing or cannot be read; the caller then shows "There was a serious
// Application Error on startup." and ends the program.
bool LoadElementSyntaxManager(QString *Error = nullptr);
