#pragma once
// Brings the settings of an older version over on the first start after an
// upgrade: copies the old tree under the current product key and brings its
// stored toolbars up to date. Marks the first run when no settings exist.
#include <QString>

// The whole migration; never raises. Sets FirstRun.
void MigrateOldSettings();

// Copies the previous version's tree ("Vantor5", or the unnumbered one when
// FromVersion5 is false), then upgrades the toolbars.
void CopyOldVersionTree(bool FromVersion5);
// Edits every stored toolbar for the commands added and retired since, then
// appends the default toolbars.
void UpgradeToolbarButtons();
// Appends the table, frame, form and view toolbars.
void AddDefaultToolbars();
// Makes room after button Index of the toolbar at ToolbarKey (absolute)
// holding Total buttons; button Index+1 starts as a copy of button Index.
void ShiftToolbarButtonsUp(const QString &ToolbarKey, int Index, int Total);
// Deletes button Index of the toolbar and closes the gap.
void RemoveToolbarButton(const QString &ToolbarKey, int Index, int Total);
