/*
 * Checks the table of routed commands that links menu items and toolbar buttons to operations on
 * the active document window. RouteCommand takes a command, the number of open documents and the
 * active window, and these tests see its effect through a recording window that logs every call it
 * receives. IsRuleMet and IsCommandEnabled decide from a TCommandContext, made by DocumentContext,
 * whether a menu item or button is on. Commands on the not-built-yet list stay off and carry a
 * hint, and smaller helpers map line-end names, new-document captions and template file names to
 * menu data.
 */
#include "uCommandRouting.h"
#include "uDefinitions.h"
#include "RecordingDocumentWindow.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The recording window with the selection and file the cases below expect.
class RecordingWindow : public RecordingDocumentWindow
{
public:
    // The selection x at start 7 appears in the expected calls: the table row wraps it as
    // <TR>x</TR> and the matching-tag search receives 7.
    RecordingWindow()
    {
        selection = QStringLiteral("x");
        selStart = 7;
        fileName = QStringLiteral("/a.htm");
    }
};

} // namespace

TEST(CommandRouting, EachCommandReachesTheActiveDocumentOnlyWhenOneIsOpen)
{
    struct Case { const char *name; QString call; };
    // Each expected value is the window's calls joined by " | ". The table conversion makes two
    // calls in order, and the clear entry ends in a space because it sets an empty selection text.
    const Case cases[] = {
        {"mnuFileSave", "Save"},
        {"mnuFileClose", "CloseWindow"},
        {"mnuEditPaste", "PasteFromClipboard"},
        {"mnuEditClear", "SetSelText "},
        {"mnuInsertImage", "InsertByKind 0"},
        {"mnuInsertLink", "InsertByKind 1"},
        {"buttInsertLine", "InsertByKind 6"},
        {"mnuFormatHeading3", "InsertHeading 3"},
        {"mnuFormatTagsUpper", "ConvertTagCase 1"},
        {"mnuFormatSelLower", "ConvertCase 0"},
        {"mnuFormatMac", "SetLineEndFormat 2"},
        {"buttFindMatching", "SelectMatchingTag 7"},
        {"mnuTableRow", "SetSelText <TR>x</TR>"},
        {"mnuFrameNoFrames", "SetSelText <NOFRAMES>x</NOFRAMES>"},
        {"mnuFormatSelTable", "TextToTable | SetSelText [x]"},
        {"mnuFormButton", "InsertFormButton"},
        {"mnuFrameWizard", "InsertFrameSet"},
    };
    for (const Case &c : cases) {
        const TRoutedCommand *command = FindRoutedCommand(QString::fromLatin1(c.name));
        ASSERT_NE(command, nullptr) << c.name;
        RecordingWindow window;
        // With no documents, or with a count but no window, routing must fail and leave the window
        // untouched.
        EXPECT_FALSE(RouteCommand(*command, 0, &window)) << c.name;
        EXPECT_FALSE(RouteCommand(*command, 1, nullptr)) << c.name;
        EXPECT_TRUE(window.calls.isEmpty()) << c.name;
        // One and two open documents must route alike, since only the active window receives the
        // call.
        for (int count : {1, 2}) {
            RecordingWindow active;
            EXPECT_TRUE(RouteCommand(*command, count, &active)) << c.name;
            EXPECT_EQ(active.calls.join(QStringLiteral(" | ")), c.call) << c.name;
        }
    }
}

TEST(CommandRouting, NamesAreUniqueAndEveryButtonIsBoundOnce)
{
    QSet<QString> names;
    QSet<int> buttons;
    for (const TRoutedCommand &command : RoutedCommands()) {
        EXPECT_FALSE(names.contains(QLatin1String(command.Name))) << command.Name;
        names.insert(QLatin1String(command.Name));
        // A command has a caption exactly when it sits in a menu.
        EXPECT_EQ(command.Menu == TCommandMenu::None, QLatin1String(command.Caption).isEmpty()) << command.Name;
        // A negative ButtonId means no toolbar button; any other must lie in [0, ButtonCount) and
        // be used by one command only.
        if (command.ButtonId >= 0) {
            EXPECT_LT(command.ButtonId, ButtonCount);
            EXPECT_FALSE(buttons.contains(command.ButtonId)) << command.Name;
            buttons.insert(command.ButtonId);
        }
    }
}

TEST(CommandEnabling, StateWithZeroOneAndTwoDocuments)
{
    struct Case {
        const char *name;
        bool menu[3];   // zero documents, one plain document, two with selection/clipboard/undo
        bool button[3];
    };
    // Accessibility turns off in the third context because that window is not HTML, and Redo stays
    // off in all three since no window can redo.
    const Case cases[] = {
        {"mnuFileSave", {false, true, true}, {false, false, true}}, // the button needs a change or no name
        {"mnuFileSaveAs", {false, true, true}, {false, true, true}},
        {"mnuEditCut", {false, false, true}, {false, false, true}},
        {"mnuEditPaste", {false, false, true}, {false, false, true}},
        {"mnuEditUndo", {false, false, true}, {false, false, true}},
        {"mnuEditRedo", {false, false, false}, {false, false, false}},
        {"mnuEditAccessibility", {false, true, false}, {false, true, false}},
        {"mnuFormatAbsRel", {false, false, true}, {false, false, true}},
        {"mnuFormatStripTags", {false, true, true}, {false, true, true}},
        {"mnuInsertImage", {false, true, true}, {false, true, true}},
    };
    RecordingWindow plain;
    RecordingWindow second;
    // The second window has a selection, undo history and changes, so commands needing any of
    // these are on only in the third context.
    second.selLength = 3;
    second.canUndo = true;
    second.modified = true;
    second.html = false; // a JavaScript document
    // The third flag is set for no documents and for two; the last flag is the one PreviewFrame
    // follows in the checks below.
    const TCommandContext contexts[3] = {
        DocumentContext(0, nullptr, true, false),
        DocumentContext(1, &plain, false, false),
        DocumentContext(2, &second, true, false),
    };
    for (const Case &c : cases) {
        const TRoutedCommand *command = FindRoutedCommand(QString::fromLatin1(c.name));
        ASSERT_NE(command, nullptr) << c.name;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(IsRuleMet(command->MenuRule, contexts[i]), c.menu[i]) << c.name << " menu " << i;
            EXPECT_EQ(IsRuleMet(command->ButtonRule, contexts[i]), c.button[i]) << c.name << " button " << i;
        }
    }
    // An untitled, unchanged document still offers Save.
    plain.fileName.clear();
    EXPECT_TRUE(IsRuleMet(TEnableRule::SaveNeeded, DocumentContext(1, &plain, false, false)));
    // The preview frame rule does not need a document: with one plain document and the last flag
    // clear it is off, with none and the flag set it is on.
    EXPECT_FALSE(IsRuleMet(TEnableRule::PreviewFrame, contexts[1]));
    EXPECT_TRUE(IsRuleMet(TEnableRule::PreviewFrame, DocumentContext(0, nullptr, false, true)));
}

TEST(CommandEnabling, LineEndIndicatorPicksTheFileFormatItem)
{
    // Names match regardless of case: WIN, unix and Mac give 0, 1 and 2, and an empty name gives
    // -1, meaning no item.
    EXPECT_EQ(LineEndFormatIndex(QStringLiteral("WIN")), 0);
    EXPECT_EQ(LineEndFormatIndex(QStringLiteral("unix")), 1);
    EXPECT_EQ(LineEndFormatIndex(QStringLiteral("Mac")), 2);
    EXPECT_EQ(LineEndFormatIndex(QString()), -1);
}

TEST(NewDocumentMenu, ItemCaptionsChooseTheDocumentKind)
{
    // Kinds count from 1 in the order of NewDocumentTypeNames; 0 is left for a caption that names
    // no kind.
    int kind = 1;
    for (const char *name : NewDocumentTypeNames)
        EXPECT_EQ(DocumentKindFromCaption(QStringLiteral("New ") + QLatin1String(name)), kind++) << name;
    EXPECT_EQ(DocumentKindFromCaption(QStringLiteral("New JAVASCRIPT File")), 3); // any case
    EXPECT_EQ(DocumentKindFromCaption(QStringLiteral("Other")), 0);
    // Only the last extension is removed, so my.page.tpl gives my.page.
    EXPECT_EQ(TemplateItemCaption(QStringLiteral("my.page.tpl")), QStringLiteral("my.page"));
    EXPECT_EQ(TemplateItemCaption(QStringLiteral("Normal.tpl")), QStringLiteral("Normal"));
}

// Each entry names the operation its call makes, so the not-built-yet list,
// which is kept by operation, speaks of the calls that really happen.
TEST(CommandRouting, EachEntryNamesTheOperationItCalls)
{
    for (const TRoutedCommand &command : RoutedCommands()) {
        RecordingWindow window;
        ASSERT_TRUE(RouteCommand(command, 1, &window)) << command.Name;
        ASSERT_FALSE(window.calls.isEmpty()) << command.Name;
        // The first word of the first call, such as InsertByKind from InsertByKind 0, must equal
        // the entry's Operation.
        EXPECT_EQ(window.calls.first().section(QLatin1Char(' '), 0, 0), QLatin1String(command.Operation))
            << command.Name;
    }
}

TEST(CommandRouting, TheNotBuiltYetListNamesOperationsThatExist)
{
    // LoadEditorSettings is accepted besides the operations that routed commands carry.
    QSet<QString> operations{QStringLiteral("LoadEditorSettings")};
    for (const TRoutedCommand &command : RoutedCommands())
        operations.insert(QLatin1String(command.Operation));
    const QStringList listed = NotBuiltYetOperations();
    // Equal set and list sizes mean no operation is listed twice.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
    for (const QString &name : listed)
        EXPECT_TRUE(operations.contains(name)) << name.toStdString();
}

TEST(CommandEnabling, ACommandNotBuiltYetStaysDisabledWithItsHint)
{
    struct Case { const char *name; bool notBuilt; const char *hint; };
    const Case cases[] = {
        {"mnuEditSpell", true, "Check Spelling is not available yet."},
        {"mnuInsertDateTime", false, ""},
        {"mnuInsertWinVersion", false, ""},
        {"buttFindMatching", true, "SelectMatchingTag is not available yet."},
        {"mnuFormatFont", true, "Font is not available yet."},
        {"mnuFormatBold", false, ""},
    };
    // A default context has no documents; a count of 1 is enough to meet the Document rule.
    TCommandContext context;
    context.DocumentCount = 1;
    for (const Case &c : cases) {
        const TRoutedCommand *command = FindRoutedCommand(QLatin1String(c.name));
        ASSERT_NE(command, nullptr) << c.name;
        EXPECT_EQ(IsNotBuiltYet(*command), c.notBuilt) << c.name;
        // A command not built yet stays off even when its rule is met.
        EXPECT_EQ(IsCommandEnabled(*command, TEnableRule::Document, context), !c.notBuilt) << c.name;
        EXPECT_FALSE(IsCommandEnabled(*command, TEnableRule::Document, TCommandContext())) << c.name;
        // The button's hint uses its operation name, SelectMatchingTag, while the menu entries'
        // hints read Check Spelling and Font.
        if (c.notBuilt) {
            EXPECT_EQ(NotBuiltYetHint(*command), QLatin1String(c.hint));
        }
    }
    const TRoutedCommand *dateTime = FindRoutedCommand(QStringLiteral("mnuInsertDateTime"));
    EXPECT_EQ(CommandCaptionText(*dateTime), QStringLiteral("Date & Time"));
}
