/*
 * Moves settings from an older version's registry tree into the current product key on a start
 * after an upgrade, or marks a first run when no settings exist. Every step works through one
 * shared registry object, so each helper opens the key it needs before reading or writing, and
 * relative names resolve against whatever key was opened last. The calls run in a fixed chain:
 * MigrateOldSettings, then CopyOldVersionTree, UpgradeToolbarButtons and AddDefaultToolbars.
 * Toolbar buttons are renumbered by moving registry keys, so the stored TotalButtons count and the
 * Button0 to ButtonN-1 keys stay in step.
 */
#include "uMigrate.h"
#include "uFailures.h"

#include "uDefinitions.h"
#include "uVantorReg.h"

#include <QStringList>

#include <functional>

namespace {

// The one shared registry object; callers reopen their key before use, since any helper may have
// moved its current key.
TVantorReg *reg()
{
    return EnsureVantorReg();
}

QString productRoot()
{
    // Absolute path of the product's key, built from ProductKeyName; the leading backslash makes
    // it resolve from the root whatever key is current.
    return QStringLiteral("\\Software\\Pelidor\\") + ProductKeyName;
}

QString toolbarPath(int n)
{
    // For example n = 3 gives the product path followed by "\Config\Toolbars\Toolbar3"; toolbars
    // are numbered from 1.
    return productRoot() + QStringLiteral("\\Config\\Toolbars\\Toolbar%1").arg(n);
}

QString buttonName(int m)
{
    // Button keys are numbered from 0, so m = 2 names "Button2", the third button.
    return QStringLiteral("Button%1").arg(m);
}

// Written as a Type value to mark a separator, and passed in insertAfter's entry list to ask for
// one.
const QString separatorEntry = QStringLiteral("SEP");

// Every occurrence of Find (any case) replaced, left to right; replaced text
// is never searched again.
QString replaceAllText(const QString &text, const QString &find, const QString &replaceWith)
{
    // An empty Find would match at every position without advancing, so the text comes back
    // unchanged.
    if (find.isEmpty())
        return text;
    QString result;
    qsizetype from = 0;
    // Searching resumes after each match. For example "\old" replaced by "\New" in "\A\OLD\Cfg"
    // gives "\A\New\Cfg": the match ignores case, but the replacement is inserted as given.
    for (qsizetype at = text.indexOf(find, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(find, from, Qt::CaseInsensitive)) {
        result += text.mid(from, at - from) + replaceWith;
        from = at + find.size();
    }
    return result + text.mid(from);
}

// Adds Key and then, depth first, the path of every key below it. The
// registry object's current key is opened again at the end.
bool listRegistryKeys(TRegistry &registry, const QString &key, QStringList &list)
{
    // The current key is kept as an absolute path, so it can be reopened after the walk has moved
    // the registry object through the tree.
    const bool hadKey = registry.HasCurrentKey();
    const QString previous = QLatin1Char('\\') + registry.CurrentPath();
    list.append(key);
    // walk returns whether Path opened and has sub-keys; parents are listed before their children.
    // The names are read before recursing, so reopening child keys does not disturb the loop.
    std::function<bool(const QString &)> walk = [&](const QString &path) {
        if (!registry.OpenKey(path, false))
            return false;
        const QStringList names = registry.GetKeyNames();
        for (const QString &name : names) {
            const QString child = path + QLatin1Char('\\') + name;
            list.append(child);
            walk(child);
        }
        return !names.isEmpty();
    };
    // Key itself is listed even when it cannot be opened; the result is then false.
    const bool hasSubKeys = walk(key);
    if (hadKey)
        registry.OpenKey(previous, false);
    else
        registry.CloseKey();
    return hasSubKeys;
}

int readToolbarInteger(const QString &value, int fallback)
{
    // Without the toolbar key nothing is read and Fallback comes back, e.g. -1 for a missing
    // TotalToolbars.
    if (!OpenProductKey(reg(), QStringLiteral("Config\\Toolbars"), false))
        return fallback;
    return ReadRegInteger(value, fallback);
}

void writeToolbarInteger(const QString &value, int number)
{
    // Creates the toolbar key when missing, so the value is written even on a fresh tree.
    if (OpenProductKey(reg(), QStringLiteral("Config\\Toolbars"), true))
        reg()->WriteInteger(value, number);
}

QString readString(const QString &name)
{
    try {
        // Reads from whatever key is current. A missing value, or a read that raises
        // ERegistryException, gives an empty string, so caption comparisons simply fail.
        return reg()->ValueExists(name) ? reg()->ReadString(name) : QString();
    } catch (const ERegistryException &) {
        return QString();
    }
}

// Inserts the entries one after the other after button P; returns the new total.
int insertAfter(const QString &toolbarKey, int p, int total, const QStringList &entries)
{
    // Each entry first shifts the buttons after P up by one and then takes slot P+1, so the
    // entries land in list order. Example: P = 2, Total = 5 and three entries fill Button3,
    // Button4 and Button5, and 8 is returned.
    for (const QString &entry : entries) {
        ShiftToolbarButtonsUp(toolbarKey, p, total);
        ++total;
        ++p;
        // Slot P is at this point a copy of the button before it (see ShiftToolbarButtonsUp). Only
        // the values written below change, and if the key cannot be opened the copy stays.
        if (!reg()->OpenKey(toolbarKey + QLatin1Char('\\') + buttonName(p), true))
            continue;
        if (entry == separatorEntry) {
            reg()->WriteString(QStringLiteral("Type"), separatorEntry);
        } else {
            reg()->WriteString(QStringLiteral("Caption"), entry);
            reg()->WriteString(QStringLiteral("Type"), ButtonTypeDefined);
        }
    }
    return total;
}

struct DefaultToolbar
{
    // The ten values match toolbarValueNames by position; the buttons are captions, written as
    // Button0, Button1 and so on.
    const char *values[10]; // Caption, DockedTo, DockPos, DockRow, FloatBottom,
                            // FloatLeft, FloatRight, FloatRightX, FloatTop, Visible
    std::initializer_list<const char *> buttons;
};

const char *const toolbarValueNames[10] = {"Caption",   "DockedTo",  "DockPos",    "DockRow",
                                           "FloatBottom", "FloatLeft", "FloatRight", "FloatRightX",
                                           "FloatTop",  "Visible"};

} // namespace

void MigrateOldSettings()
{
    try {
        // An existing SyntaxFiles key under the product key means settings are already present,
        // and nothing is migrated.
        if (OpenProductKey(reg(), QStringLiteral("SyntaxFiles"), false)) {
            FirstRun = false;
            return;
        }
        // Closing the key makes the following relative paths resolve from the registry root rather
        // than from the product key.
        reg()->CloseKey();
        // The version-5 tree is tried before the unnumbered one, so when both exist only the newer
        // one is copied.
        if (reg()->OpenKey(QStringLiteral("Software\\Pelidor\\Vantor5\\SyntaxFiles"), false)) {
            CopyOldVersionTree(true);
            return;
        }
        if (reg()->OpenKey(QStringLiteral("Software\\Pelidor\\Vantor\\SyntaxFiles"), false)) {
            CopyOldVersionTree(false);
            return;
        }
        // No settings exist anywhere, so this is a first run. An empty syntax.bin value is written
        // so that the SyntaxFiles key exists and the next start takes the first branch.
        FirstRun = true;
        OpenProductKey(reg(), QString(), true);
        if (reg()->OpenKey(QStringLiteral("SyntaxFiles"), true))
            reg()->WriteString(QStringLiteral("syntax.bin"), QString());
    } catch (...) {
        // The program starts with whatever was written.
    }
}

void CopyOldVersionTree(bool FromVersion5)
{
    // The old tree's root, and the path segment that replaceAllText swaps for the current product
    // key name.
    const QString oldRoot = FromVersion5 ? QStringLiteral("\\Software\\Pelidor\\Vantor5")
                                         : QStringLiteral("\\Software\\Pelidor\\Vantor");
    const QString oldWord = FromVersion5 ? QStringLiteral("\\Vantor5") : QStringLiteral("\\Vantor");
    try {
        // A separate registry object lists the keys, so the shared object's current key is not
        // disturbed by the walk.
        TRegistry lister(HKEY_CURRENT_USER);
        QStringList keys;
        listRegistryKeys(lister, oldRoot, keys);
        const QString newWord = QLatin1Char('\\') + ProductKeyName;
        // Keys are copied, parent before child, because MoveKey is given false; each path gets
        // ProductKeyName in place of the old segment. The old tree stays as it was.
        for (const QString &path : std::as_const(keys))
            reg()->MoveKey(path, replaceAllText(path, oldWord, newWord), false);
    } catch (...) {
        ReportFailure(QStringLiteral("CopyOldVersionTree"), CurrentExceptionText());
    }
    // Runs even when copying failed, so whatever toolbars exist under the product key are still
    // upgraded and the defaults appended.
    UpgradeToolbarButtons();
}

void UpgradeToolbarButtons()
{
    // Without a stored count the fallback -1 makes the loop run zero times.
    const int toolbars = readToolbarInteger(QStringLiteral("TotalToolbars"), -1);
    for (int n = 1; n <= toolbars; ++n) {
        try {
            const QString key = toolbarPath(n);
            if (!reg()->OpenKey(key, false))
                continue;
            int total = -1;
            // A missing TotalButtons leaves total at -1, so that toolbar's buttons are not walked.
            try {
                total = reg()->ReadInteger(QStringLiteral("TotalButtons"));
            } catch (const ERegistryException &) {
            }
            // m is the button being looked at. Each branch moves it past that button and whatever
            // was inserted after it; e.g. "Open" at m = 2 puts three entries at 3 to 5, and m
            // becomes 6.
            int m = 0;
            while (m <= total - 1) {
                // A missing button key is skipped without changing the count.
                if (!reg()->OpenKey(key + QLatin1Char('\\') + buttonName(m), false)) {
                    ++m;
                    continue;
                }
                const QString caption = readString(QStringLiteral("Caption"));
                if (caption == QLatin1String("New")) {
                    total = insertAfter(key, m, total, {QStringLiteral("NewDown")});
                    m += 2;
                } else if (caption == QLatin1String("Open")) {
                    total = insertAfter(key, m, total,
                                        {separatorEntry, QStringLiteral("ImportText"), separatorEntry});
                    m += 4;
                } else if (caption == QLatin1String("SaveAs")) {
                    total = insertAfter(key, m, total, {QStringLiteral("SaveAll")});
                    m += 2;
                } else if (caption == QLatin1String("Thes")) {
                    total = insertAfter(key, m, total, {separatorEntry, QStringLiteral("Accessibility")});
                    m += 3;
                } else if (caption == QLatin1String("CloseWebsite")) {
                    total = insertAfter(key, m, total,
                                        {separatorEntry, QStringLiteral("CloseAll"), QStringLiteral("Close")});
                    m += 4;
                } else if (caption == QLatin1String("Form") || caption == QLatin1String("Frame")) {
                    RemoveToolbarButton(key, m, total);
                    --total;
                } else if (caption == QLatin1String("Table")) {
                    RemoveToolbarButton(key, m, total);
                    --total;
                    // If a separator followed the removed Table button, it now sits at index m and
                    // is removed as well.
                    if (reg()->OpenKey(key + QLatin1Char('\\') + buttonName(m), false)
                        && readString(QStringLiteral("Type")) == separatorEntry) {
                        RemoveToolbarButton(key, m, total);
                        --total;
                    }
                } else {
                    ++m;
                }
            }
        } catch (...) {
            // A failure ends work on the current toolbar only; the following toolbars are still
            // upgraded.
            ReportFailure(QStringLiteral("UpgradeToolbarButtons"), CurrentExceptionText());
        }
    }
    // Runs after the loop, so the toolbars it appends are never edited by it.
    AddDefaultToolbars();
}

void AddDefaultToolbars()
{
    static const DefaultToolbar toolbars[] = {
        {{"Table Toolbar", "dockToolbar", "0", "0", "90", "541", "621", "0", "198", "1"},
         {"Table", "QTable", "TableTag", "TableRow", "TableDataCell"}},
        {{"Frame Toolbar", "dockToolbar", "0", "0", "90", "541", "621", "0", "198", "1"},
         {"Frame", "FrameSetTag", "FrameTag", "NoFrames"}},
        {{"Form Toolbar", "dockToolbar", "0", "0", "90", "541", "621", "0", "198", "1"},
         {"Form", "CheckBox", "TextBox", "Hidden", "Password", "Radio", "Reset", "Submit", "TextArea",
          "FormList", "FormImage"}},
        {{"View", "d97Top", "80", "1", "200", "0", "500", "0", "0", "1"},
         {"Resources", "RPanelsDown", "Pavix", "PavixRuler"}},
    };
    try {
        // Toolbars are numbered from 1, also when no count was stored yet.
        int total = qMax(0, readToolbarInteger(QStringLiteral("TotalToolbars"), -1));
        // Example: with TotalToolbars 5 the four definitions become Toolbar6 to Toolbar9 and the
        // stored count ends at 9.
        for (const DefaultToolbar &toolbar : toolbars) {
            const int n = total + 1;
            const QString key = toolbarPath(n);
            try {
                if (!reg()->OpenKey(key, true))
                    continue;
                for (int i = 0; i < 10; ++i)
                    reg()->WriteString(QString::fromLatin1(toolbarValueNames[i]),
                                       QString::fromLatin1(toolbar.values[i]));
                int k = 0;
                // Buttons are numbered from 0, matching the walk in UpgradeToolbarButtons.
                for (const char *id : toolbar.buttons) {
                    if (reg()->OpenKey(key + QLatin1Char('\\') + buttonName(k), true)) {
                        reg()->WriteString(QStringLiteral("Caption"), QString::fromLatin1(id));
                        reg()->WriteString(QStringLiteral("Type"), ButtonTypeDefined);
                    }
                    ++k;
                }
                // Writing the buttons left the current key on the last button, so the toolbar key
                // is opened again for TotalButtons.
                if (!reg()->OpenKey(key, true))
                    continue;
                reg()->WriteInteger(QStringLiteral("TotalButtons"), k);
            } catch (const ERegistryException &) {
                // A definition that could not be written is not counted, so
                // the next one takes its number and no gap is left.
                continue;
            }
            // The count is stored after each toolbar, so a later failure still leaves it matching
            // the toolbars written.
            total = n;
            writeToolbarInteger(QStringLiteral("TotalToolbars"), total);
        }
        const int tabToolbars = readToolbarInteger(QStringLiteral("TabToolbarCount"), 0);
        // The tab toolbar count is raised only when a positive one was already stored.
        if (tabToolbars > 0)
            writeToolbarInteger(QStringLiteral("TabToolbarCount"), tabToolbars + 3);
        writeToolbarInteger(QStringLiteral("TabToolbarPosition"), 388);
    } catch (...) {
        ReportFailure(QStringLiteral("AddDefaultToolbars"), CurrentExceptionText());
    }
}

void ShiftToolbarButtonsUp(const QString &ToolbarKey, int Index, int Total)
{
    // The button names below are relative to ToolbarKey, so it must be the current key.
    if (!reg()->OpenKey(ToolbarKey, true))
        return;
    // The count is raised first, so it already covers the new slot.
    reg()->WriteInteger(QStringLiteral("TotalButtons"), Total + 1);
    // Moves run from the top down, so no button is overwritten before it has moved. For example
    // Index = 1, Total = 4 moves Button3 to Button4 and Button2 to Button3, then copies Button1 to
    // Button2.
    for (int n = Total; n >= Index + 2; --n)
        reg()->MoveKey(buttonName(n - 1), buttonName(n), true);
    reg()->MoveKey(buttonName(Index), buttonName(Index + 1), false);
}

void RemoveToolbarButton(const QString &ToolbarKey, int Index, int Total)
{
    if (!reg()->OpenKey(ToolbarKey, true))
        return;
    reg()->WriteInteger(QStringLiteral("TotalButtons"), Total - 1);
    reg()->DeleteKey(buttonName(Index));
    // Moves run from the bottom up, each into the slot just vacated. For example Index = 1, Total
    // = 4 deletes Button1, moves Button2 and Button3 down to Button1 and Button2, and stores 3.
    for (int n = Index; n + 1 <= Total - 1; ++n)
        reg()->MoveKey(buttonName(n + 1), buttonName(n), true);
}
