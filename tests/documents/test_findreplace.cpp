/*
 * These tests run TFindReplace against FakeHost, an IFindReplaceHost over a TStringSearchBuffer.
 * The host keeps the selection as start and length, edits the buffer through SetSelText, and
 * records every Inform and Confirm text. Confirm returns queued answers in order. SetTextBuffer
 * gives the searcher the same buffer the host edits. FindNext, ReplaceOne and ReplaceAll then act
 * only through the host's selection and message calls, so the tests check selStart, the buffer
 * text and the recorded messages. The dialog tests also drive the Find and Replace windows through
 * their fields, buttons and Alt mnemonics.
 */
#include "uFindReplace.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A document window over a string buffer that records the messages it shows.
class FakeHost : public IFindReplaceHost {
public:
    explicit FakeHost(const QString &text) : buffer(text) {}

    // The one buffer is both searched and edited, so a replacement is seen by every later search.
    TStringSearchBuffer buffer;
    int selStart = 0;
    int selLength = 0;
    QStringList messages;
    QList<bool> answers; // Confirm answers, in order
    int groups = 0;

    bool HasDocument() const override { return true; }
    int GetSelStart() const override { return selStart; }
    int GetSelEnd() const override { return selStart + selLength; }
    QString GetSelText() const override { return buffer.Read(selStart, selLength); }
    void SelectRange(int start, int length) override
    {
        selStart = start;
        selLength = length;
    }
    void SetSelText(const QString &text) override
    {
        buffer.Replace(selStart, selLength, text);
        // After a replacement the selection covers the new text at the same start, whatever its
        // length.
        selLength = int(text.size());
    }
    void Inform(const QString &text) override { messages << text; }
    bool Confirm(const QString &text) override
    {
        messages << text;
        // With no answer queued Confirm declines, so an unexpected wrap prompt stops the search
        // instead of wrapping.
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void ClearStatus() override {}
    // Counts undo groups; ReplaceAll is expected to open exactly one per run.
    void BeginUndoGroup(const QString &) override { ++groups; }
};

const QString Finished = QStringLiteral("Finished Searching Document.");
const QString Continue =
    QStringLiteral("The end of the document has been reached. Do you wish to continue searching from the beginning?");

} // namespace

TEST(FindReplace, RunFromStartNeverAsksToWrap)
{
    // The run starts at 0, with hits at 0 and 8. The third FindNext reaches the end, but a run
    // begun at the start has nothing to wrap into. So it reports Finished without the Continue
    // prompt, and Position returns to 0.
    FakeHost host(QStringLiteral("one two one"));
    TFindReplace fr(&host);
    fr.SetTextBuffer(&host.buffer);
    fr.ShowFind();
    fr.FindText = QStringLiteral("one");
    fr.FindNext();
    EXPECT_EQ(host.selStart, 0);
    fr.FindNext();
    EXPECT_EQ(host.selStart, 8);
    fr.FindNext();
    EXPECT_EQ(host.messages, QStringList{Finished});
    EXPECT_EQ(fr.Position, 0);
}

TEST(FindReplace, WrapsWhenToldAndStopsAtTheRunStart)
{
    FakeHost host(QStringLiteral("one two one two"));
    // Starting at 5, the first hit is at 8, the end prompts, and a yes wraps to 0. Once wrapped,
    // the next hit at 8 lies past the run's start at 5, so the search ends with Finished.
    host.selStart = 5;
    TFindReplace fr(&host);
    fr.SetTextBuffer(&host.buffer);
    fr.ShowFind();
    fr.FindText = QStringLiteral("one");
    fr.FindNext();
    EXPECT_EQ(host.selStart, 8);
    host.answers = {true};
    fr.FindNext(); // end reached: wrap to the beginning
    EXPECT_EQ(host.messages, QStringList{Continue});
    EXPECT_EQ(host.selStart, 0);
    EXPECT_TRUE(fr.Wrapped);
    fr.FindNext(); // the next hit lies beyond the run's start
    fr.FindNext();
    EXPECT_EQ(host.messages.last(), Finished);
}

TEST(FindReplace, SeedsTheFirstLineOfTheSelection)
{
    FakeHost host(QStringLiteral("first line\r\nsecond"));
    // The selection covers all 18 characters (10 + CR LF + 6). The dialog is seeded only up to the
    // first line break.
    host.selLength = 18;
    TFindReplace fr(&host);
    fr.ShowFind();
    EXPECT_EQ(fr.FindDialog()->FindText(), QStringLiteral("first line"));
    // The first call closes the dialog ShowFind opened and returns true. The second finds nothing
    // open.
    EXPECT_TRUE(fr.CloseFindIfOpen());
    EXPECT_FALSE(fr.CloseFindIfOpen());
}

TEST(FindReplace, ReplaceOneNeedsTheFindTextSelected)
{
    FakeHost host(QStringLiteral("cat dog cat"));
    TFindReplace fr(&host);
    fr.SetTextBuffer(&host.buffer);
    fr.ShowReplace();
    fr.FindText = QStringLiteral("cat");
    fr.ReplaceText = QStringLiteral("emu");
    host.SelectRange(4, 3); // "dog"
    // "dog" is not the find text, so nothing is replaced; the call only selects the occurrence
    // found, here the one at 0.
    fr.ReplaceOne();
    EXPECT_EQ(host.buffer.Text(), QStringLiteral("cat dog cat"));
    EXPECT_EQ(host.selStart, 0); // only the next occurrence is selected
    // Now "cat" at 0 is selected, so it becomes "emu" and the search moves on to the "cat" at 8.
    fr.ReplaceOne(); // "cat" selected now: replaced, then the search goes on
    EXPECT_EQ(host.buffer.Text(), QStringLiteral("emu dog cat"));
    EXPECT_EQ(host.selStart, 8);
}

TEST(FindReplace, ReplaceAllCountsAndHonoursCase)
{
    struct Case {
        const char *text;
        bool matchCase;
        const char *expected;
        const char *message;
    } cases[] = {
        {"Cat cat CAT", false, "dog dog dog", "3 replacements made."},
        {"Cat cat CAT", true, "Cat dog CAT", "1 replacements made."},
        {"nothing", false, "nothing", "0 replacements made."},
    };
    for (const Case &c : cases) {
        FakeHost host(QString::fromLatin1(c.text));
        TFindReplace fr(&host);
        fr.SetTextBuffer(&host.buffer);
        fr.FindText = QStringLiteral("cat");
        fr.ReplaceText = QStringLiteral("dog");
        fr.MatchCase = c.matchCase;
        fr.ReplaceAll();
        EXPECT_EQ(host.buffer.Text(), QString::fromLatin1(c.expected));
        EXPECT_EQ(host.messages, QStringList{QString::fromLatin1(c.message)});
        // Each run opens one undo group even when nothing is replaced, as the "nothing" case
        // shows.
        EXPECT_EQ(host.groups, 1);
    }
}

TEST(FindReplace, DialogButtonsDriveTheSearch)
{
    FakeHost host(QStringLiteral("a b a"));
    TFindReplace fr(&host);
    fr.SetTextBuffer(&host.buffer);
    fr.ShowReplace();
    TReplaceDialog *dlg = fr.ReplaceDialog();
    dlg->txtFind->setText(QStringLiteral("a"));
    dlg->txtReplace->setText(QStringLiteral("z"));
    dlg->chkWholeWord->setChecked(true);
    // Replace All takes the dialog's fields and check boxes into the TFindReplace settings, so
    // WholeWord is set afterwards. It replaces both whole-word "a" and then hides the dialog.
    dlg->btnReplaceAll->click();
    EXPECT_EQ(host.buffer.Text(), QStringLiteral("z b z"));
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(fr.WholeWord);
}

// The labels' letters are mnemonics: Alt+N and Alt+P move to their fields,
// and no label shows a literal ampersand.
TEST(FindReplace, LabelMnemonicsMoveToTheirFields)
{
    FakeHost host(QStringLiteral("text"));
    TFindReplace fr(&host);
    struct Case {
        TFindDialog *dialog;
        Qt::Key key;
        QLineEdit *field;
    };
    fr.ShowFind();
    // Both dialogs are opened before the table so each pointer it takes refers to an existing
    // dialog.
    fr.ShowReplace();
    const Case cases[] = {
        {fr.FindDialog(), Qt::Key_N, fr.FindDialog()->txtFind},
        {fr.ReplaceDialog(), Qt::Key_N, fr.ReplaceDialog()->txtFind},
        {fr.ReplaceDialog(), Qt::Key_P, fr.ReplaceDialog()->txtReplace},
    };
    for (const Case &c : cases) {
        for (QLabel *label : c.dialog->findChildren<QLabel *>())
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        c.dialog->show();
        c.dialog->activateWindow();
        // Key clicks reach only the active window, so the dialog must be active before the Alt key
        // is sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.dialog));
        // Focus starts on the check box so a move to the field can only come from the mnemonic.
        c.dialog->chkMatchCase->setFocus();
        QTest::keyClick(c.dialog->chkMatchCase, c.key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.field) << c.dialog->windowTitle().toStdString();
    }
}
