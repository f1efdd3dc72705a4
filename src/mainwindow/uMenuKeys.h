#pragma once
// The frame's command keys, as the command buttons' hints name them ("Save
// (Ctrl+S)"). A key goes on the action of the same command: the menu entry,
// which then shows it, or, for a button without a menu entry, an action of
// the frame itself. The document window's own keys (Shift+Enter,
// Ctrl+Shift+Space, F3, Ctrl+Tab) belong to its key filter.
struct TMenuKey
{
    const char *Action; // object name of the action
    const char *Keys;   // in QKeySequence's portable form
};

inline constexpr TMenuKey MenuKeys[] = {
    {"buttNew", "Ctrl+N"},
    {"mnuFileOpen", "Ctrl+O"},
    {"mnuFileSave", "Ctrl+S"},
    {"mnuEditUndo", "Ctrl+Z"},
    {"mnuEditRedo", "Ctrl+Y"},
    {"mnuEditCut", "Ctrl+X"},
    {"mnuEditCopy", "Ctrl+C"},
    {"mnuEditPaste", "Ctrl+V"},
    {"mnuEditFind", "Ctrl+F"},
    {"mnuEditReplace", "Ctrl+R"},
    {"mnuEditSpell", "F7"},
    {"mnuFormatFont", "F2"},
    {"mnuFormatBold", "Ctrl+B"},
    {"mnuFormatItalic", "Ctrl+I"},
    {"mnuFormatUnderline", "Ctrl+U"},
    {"buttInsertParagraph", "Alt+Return"},
};
