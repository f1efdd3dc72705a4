/*
 * Tests the active-document adapter reached as MDI->ActiveDocument, which sends selection, caret
 * and editing calls to whichever document the window's panes show. Each test starts from one
 * plain-text document holding "one two three", made through the manager. The tests cover two panes
 * sharing one buffer with separate selections, positions counted in UTF-16 units, wrapping a
 * selection in tags, caret moves, line selection, text-change callbacks reaching only the shown
 * document, calls made while detached, and the lexer following the kind of the shown document.
 */
#include "DocumentTestHost.h"
#include "uDefinitions.h"

#include <QTest>
#include <gtest/gtest.h>

#include <Qsci/qscilexer.h>

namespace {

class ActiveDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(MDI->NewDocument(dtText));
        doc = MDI->Documents->GetDocument(0);
        doc->SetText(QStringLiteral("one two three"));
    }
    // The adapter holds whatever document was last shown, so tests change it by switching
    // documents through MDI.
    TVTActiveDocument &active() { return *MDI->ActiveDocument; }

    ManagerFixture f;
    TVTDocument *doc = nullptr;
};

TEST_F(ActiveDocumentTest, TwoPanesShareOneBuffer)
{
    TestDocumentWindow &w = *f.main.window;
    w.pane1.show();
    w.pane2.show();
    // Pane 2 becomes the active pane, so adapter calls act on its selection.
    w.activate(&w.pane2);
    ASSERT_EQ(w.pane1.GetDocument(), w.pane2.GetDocument());

    // Typing in pane 2 shows in pane 1 and lands in the document.
    active().SelectRange(3, 0);
    QTest::keyClicks(&w.pane2, QStringLiteral("XY"));
    EXPECT_EQ(doc->GetText(), QStringLiteral("oneXY two three"));
    EXPECT_EQ(w.pane1.text(), doc->GetText());
    EXPECT_EQ(doc->GetUndoCount(), 2); // the set-up text, then the typing in one unit
    EXPECT_EQ(doc->GetUndoDescription(0), QStringLiteral("Typing"));

    // An edit through the document shows in both panes; undo from pane 1.
    doc->InsertText(0, QStringLiteral(">"));
    EXPECT_EQ(w.pane2.text(), QStringLiteral(">oneXY two three"));
    // Two undos remove the ">" and then the typing unit, leaving the set-up text.
    w.pane1.undo();
    w.pane1.undo();
    EXPECT_EQ(w.pane2.text(), QStringLiteral("one two three"));
    // The edits must have told the window to mark itself dirty at least once.
    EXPECT_GT(w.markDirtyCalls, 0);

    // Each pane keeps its own selection.
    w.pane1.GetSelectionInterface()->SetSelection(0, 3, true);
    w.pane2.GetSelectionInterface()->SetSelection(4, 7, true);
    EXPECT_EQ(w.pane1.selectedText(), QStringLiteral("one"));
    EXPECT_EQ(active().GetSelText(), QStringLiteral("two"));
}

TEST_F(ActiveDocumentTest, PositionsAreCharactersInNonLatinText)
{
    doc->SetText(QStringLiteral("\u65E5\u672C\u8A9E \U0001F600 \u0416\u0416"));
    // The emoji counts two (UTF-16 units, as QString does).
    active().SelectRange(7, 2);
    EXPECT_EQ(active().GetSelStart(), 7);
    EXPECT_EQ(active().GetSelLength(), 2);
    EXPECT_EQ(active().GetSelText(), QStringLiteral("\u0416\u0416"));
    active().SetSelText(QStringLiteral("\u00E9"));
    EXPECT_EQ(doc->GetText(), QStringLiteral("\u65E5\u672C\u8A9E \U0001F600 \u00E9"));
}

// The selection to set, the overwrite flag passed to InsertContainer, and the text and selection
// expected afterwards.
struct ContainerCase
{
    const char *name;
    int selStart;
    int selLength;
    bool overwrite;
    const char *text;
    int expectStart;
    int expectLength;
};

class InsertContainer : public ActiveDocumentTest, public ::testing::WithParamInterface<ContainerCase> {};

TEST_P(InsertContainer, WrapsTheSelection)
{
    const ContainerCase &c = GetParam();
    active().SelectRange(c.selStart, c.selLength);
    // With false the old selection stays inside the tags: 4, 3 becomes 7, 3, shifted by the 3
    // characters of "<b>". With true the whole new text is selected, 3 + 3 + 4 = 10 characters
    // from 4.
    active().InsertContainer(QStringLiteral("<b>"), QStringLiteral("</b>"), c.overwrite);
    EXPECT_EQ(doc->GetText().toStdString(), c.text);
    EXPECT_EQ(active().GetSelStart(), c.expectStart);
    EXPECT_EQ(active().GetSelLength(), c.expectLength);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertContainer,
    ::testing::Values(
        // The word stays selected between the tags.
        ContainerCase{"keep_word_selected", 4, 3, false, "one <b>two</b> three", 7, 3},
        // The whole new text is selected.
        ContainerCase{"select_all_new_text", 4, 3, true, "one <b>two</b> three", 4, 10},
        // Nothing selected: the caret stays where the editor left it.
        ContainerCase{"empty_selection", 4, 0, true, "one <b></b>two three", 4, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ActiveDocumentTest, InsertTextBeforeOrOverTheSelection)
{
    active().SelectRange(4, 3);
    // With false the text goes before the selection and the selected word is kept; with true it
    // replaces the selection, so "one" becomes "1".
    active().InsertText(QStringLiteral("[x]"), false);
    EXPECT_EQ(doc->GetText(), QStringLiteral("one [x]two three"));
    active().SelectRange(0, 3);
    active().InsertText(QStringLiteral("1"), true);
    EXPECT_EQ(doc->GetText(), QStringLiteral("1 [x]two three"));
}

TEST_F(ActiveDocumentTest, CaretMovesAndExtends)
{
    active().SelectRange(0, 0);
    // Word right from 0 lands on 4, the start of "two"; extending selects "two " (4 characters),
    // and one more right makes 5. DocEnd moves to 13, the text length, and an extended LineStart
    // selects back to 0.
    active().CursorWordRight(false);
    EXPECT_EQ(active().GetSelStart(), 4);
    EXPECT_EQ(active().GetSelLength(), 0);
    active().CursorWordRight(true);
    EXPECT_EQ(active().GetSelStart(), 4);
    EXPECT_EQ(active().GetSelLength(), 4);
    active().CursorRight(true);
    EXPECT_EQ(active().GetSelLength(), 5);
    active().CursorDocEnd(false);
    EXPECT_EQ(active().GetSelStart(), 13);
    active().CursorLineStart(true);
    EXPECT_EQ(active().GetSelText(), QStringLiteral("one two three"));
    active().SelectAll();
    EXPECT_EQ(active().GetSelLength(), 13);
}

TEST_F(ActiveDocumentTest, SelectLineSelectsTheLineText)
{
    // Lines split on CRLF, and a line selection leaves out the line break. "third" starts at 20 (5
    // + 2 + 11 + 2), so offset 21 lies inside it.
    doc->SetText(QStringLiteral("first\r\nsecond line\r\nthird"));
    active().SelectLine(1);
    EXPECT_EQ(active().GetSelText(), QStringLiteral("second line"));
    active().SelectRange(21, 0);
    active().SelectCurrentLine();
    EXPECT_EQ(active().GetSelText(), QStringLiteral("third"));
}

TEST_F(ActiveDocumentTest, TextChangesReachOnlyTheShownDocument)
{
    // The new document becomes the shown one, which leaves doc hidden.
    ASSERT_TRUE(MDI->NewDocument(dtText));
    TVTDocument *shown = MDI->Documents->GetDocument(1);
    ASSERT_EQ(active().GetDocument(), shown);
    int shownCalls = 0, hiddenCalls = 0;
    shown->SetOnTextChanged([&](int, int, int, int) { ++shownCalls; });
    doc->SetOnTextChanged([&](int, int, int, int) { ++hiddenCalls; });
    doc->SetDirty(false);
    // An edit to the hidden document still marks it dirty, but its callback is not called.
    doc->InsertText(0, QStringLiteral("x"));
    shown->InsertText(0, QStringLiteral("y"));
    EXPECT_EQ(hiddenCalls, 0);
    EXPECT_TRUE(doc->GetDirty());
    EXPECT_EQ(shownCalls, 1);
}

TEST_F(ActiveDocumentTest, DetachedOrWithoutDocumentsNothingHappens)
{
    // While detached, reads give empty results and writes are dropped without reaching doc.
    active().DetachDocument();
    EXPECT_FALSE(active().HasDocument());
    EXPECT_EQ(active().GetSelText(), QString());
    active().SetSelText(QStringLiteral("lost"));
    active().InsertText(QStringLiteral("lost"), true);
    active().SelectLine(0);
    EXPECT_EQ(doc->GetText(), QStringLiteral("one two three"));
    // Starting both at 7 shows that GetScrollPosition writes zeros instead of leaving its outputs
    // as they were.
    int h = 7, v = 7;
    active().GetScrollPosition(h, v);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(v, 0);
}

TEST_F(ActiveDocumentTest, ColouringFollowsTheDocument)
{
    TestDocumentWindow &w = *f.main.window;
    // A plain-text document gets no lexer; an HTML document installs a lexer and a colour-request
    // hook on the pane.
    EXPECT_EQ(w.pane1.lexer(), nullptr); // plain text: no colouring
    ASSERT_TRUE(MDI->NewDocument(dtHTML));
    ASSERT_NE(w.pane1.lexer(), nullptr);
    ASSERT_NE(w.pane1.GetColorRequest(), nullptr);
    TVTDocument *html = MDI->Documents->GetDocument(1);
    vantor::SyntaxColorStyle style;
    // Class 4 of the document is changed, and ApplyColorStyles pushes it to the lexer, where it
    // lands on style 9. Switching back to the text document removes both the lexer and the hook.
    ASSERT_TRUE(html->GetColorStyle(4, style));
    style.color = 0x00FF00;
    html->SetColorStyle(4, style);
    html->ApplyColorStyles();
    EXPECT_EQ(w.pane1.lexer()->color(9), QColor(0, 255, 0)); // HTML comments
    MDI->SwitchTo(0);
    EXPECT_EQ(w.pane1.lexer(), nullptr);
    EXPECT_EQ(w.pane1.GetColorRequest(), nullptr);
}

} // namespace
