/*
 * Tests a text editor widget placed in a plain form that also owns a Ctrl+K shortcut action.
 * EditorHostTest builds the form, binds a shared undo manager to a text buffer, shows the window
 * and waits until it is active, since the key clicks and the shortcut depend on an active, focused
 * window. The tests check that the OnPreTranslateKey hook sees keys first and can swallow them,
 * shortcut keys included, that the hook runs only while a document is set, and that integer
 * properties are read and written by dispatch id.
 */
#include "PelidorTextEditorLib_TLB.h"
#include "uTextBuffer.h"

#include <QAction>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class EditorHostTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The undo manager is bound before any typing, so typed edits and their descriptions are
        // recorded.
        buffer.setUndoManager(&undo);
        auto *layout = new QVBoxLayout(&form);
        editor = new TGenericTextEditor(&form);
        layout->addWidget(editor);
        shortcut = new QAction(&form);
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        form.addAction(shortcut);
        QObject::connect(shortcut, &QAction::triggered, [this] { ++shortcutFired; });
        form.show();
        editor->setFocus();
        form.activateWindow();
        // Waits up to 10 seconds for the form to become the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form, 10000));
    }

    vantor::TextBuffer buffer;
    vantor::UndoManager undo;
    QWidget form;
    TGenericTextEditor *editor = nullptr;
    QAction *shortcut = nullptr;
    int shortcutFired = 0;
};

TEST_F(EditorHostTest, AHandledKeyReachesNeitherControlNorShortcuts)
{
    editor->SetDocument(&buffer);
    QList<int> seen;
    editor->OnPreTranslateKey = [&](QKeyEvent *msg, bool &handled) {
        // Both the press and the shortcut-override event are recorded, since a shortcut is decided
        // at the override stage.
        if (msg->type() == QEvent::KeyPress || msg->type() == QEvent::ShortcutOverride)
            seen.append(msg->key());
        // Handling K keeps Ctrl+K from the form's shortcut, and handling Q keeps it out of the
        // buffer; A is let through and typed.
        handled = msg->key() == Qt::Key_K || msg->key() == Qt::Key_Q;
    };
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(shortcutFired, 0);
    QTest::keyClick(editor, Qt::Key_Q);
    QTest::keyClick(editor, Qt::Key_A);
    EXPECT_EQ(buffer.text(), QStringLiteral("a"));
    EXPECT_TRUE(seen.contains(Qt::Key_K));
    EXPECT_TRUE(seen.contains(Qt::Key_A));
}

TEST_F(EditorHostTest, WithoutAHookTheControlAndShortcutsWork)
{
    editor->SetDocument(&buffer);
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(shortcutFired, 1);
    QTest::keyClicks(editor, QStringLiteral("ab"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    EXPECT_EQ(buffer.text(), QStringLiteral("a"));
    // Index 0 is the most recent undo unit, here the Backspace.
    EXPECT_EQ(undo.undoDescription(0), QStringLiteral("Delete"));
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(buffer.text(), QStringLiteral("ab"));
    QTest::keyClick(editor, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(buffer.text(), QStringLiteral("a"));
}

TEST_F(EditorHostTest, WithoutADocumentTheHookIsNotCalled)
{
    int calls = 0;
    editor->OnPreTranslateKey = [&](QKeyEvent *, bool &handled) {
        ++calls;
        handled = true;
    };
    // No SetDocument here, so the hook stays silent and the shortcut fires as usual.
    QTest::keyClick(editor, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(shortcutFired, 1);
}

TEST_F(EditorHostTest, PropertiesByDispatchId)
{
    editor->SetDocument(&buffer);
    editor->SetIntegerProp(dispTabSize, 3);
    editor->SetIntegerProp(dispWordWrap, 1);
    editor->SetIntegerProp(dispReadOnly, 1);
    editor->SetIntegerProp(dispGutterWidth, 25);
    editor->SetIntegerProp(dispDimWhitespace, 1);
    EXPECT_EQ(editor->tabWidth(), 3);
    EXPECT_EQ(editor->wrapMode(), QsciScintilla::WrapWord);
    EXPECT_TRUE(editor->isReadOnly());
    EXPECT_EQ(editor->GetIntegerProp(dispGutterWidth), 25);
    EXPECT_EQ(editor->GetIntegerProp(dispDimWhitespace), 1);
    QTest::keyClick(editor, Qt::Key_A);
    EXPECT_EQ(buffer.text(), QString()); // read only for the user...
    buffer.insert(0, QStringLiteral("set")); // ...not for the program
    EXPECT_EQ(buffer.text(), QStringLiteral("set"));
    EXPECT_TRUE(editor->isReadOnly());
    bool overType = false;
    QObject::connect(editor, &TGenericTextEditor::OnOverTypeChange, [&](bool on) { overType = on; });
    // Setting the overtype property emits OnOverTypeChange with the new state.
    editor->SetIntegerProp(dispOverType, 1);
    EXPECT_TRUE(overType);
}

} // namespace
