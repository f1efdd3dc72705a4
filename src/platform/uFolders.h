#pragma once
// The per-user folders of the program. VANTOR_HOME, when set, relocates all
// of them (the tests point it at a temporary folder).
#include <QString>

namespace VantorFolders {

// Per-user data folder ($VANTOR_HOME/ or $XDG_DATA_HOME/Pelidor/Vantor6/),
// with a trailing '/'. Created when missing.
QString programFolder();

// Folder of the settings database ($VANTOR_HOME/ or
// $XDG_CONFIG_HOME/Pelidor/Vantor6/), with a trailing '/'. Created when missing.
QString configFolder();

// Private temporary folder of this user (mode 0700), with a trailing '/'.
QString tempFolder();

// The shipped data files: $VANTOR_DATA_DIR, else <exe>/../share/vantor,
// else the source tree's data/. With a trailing '/'.
QString dataSourceFolder();

// Copies every shipped file that the program folder lacks into it; files
// already there are left alone.
void seedProgramFolder();

} // namespace VantorFolders
