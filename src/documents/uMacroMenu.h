#pragma once
// The Macros menu of the document window, built from the macro file's
// entries. An item keeps only its caption: choosing it calls RunMacro, which
// the frame points at the commands of whatever document is shown then, so
// no command object has to outlive the call that filled the menu.
#include "uDocCommands.h"

#include <functional>

class QMenu;

using TRunMacro = std::function<void(const QString &Caption)>;

// Rebuilds mnuMacros: a group entry opens a submenu that takes the macros
// after it. The menu is disabled when there are no entries.
void LoadMacroMenu(QMenu *mnuMacros, const QList<TMacroMenuEntry> &Entries, TRunMacro RunMacro);
