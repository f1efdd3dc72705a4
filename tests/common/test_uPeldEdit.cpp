/*
 * Exercises TPeldEdit, a line edit that filters typed keys by numeric, maximum and
 * allowed-character rules, stores its text in a registry value (scrambled when it shows a
 * password), applies its minimum when it loses focus, and can place a browse button next to
 * itself. Each table row uses a fresh edit, so no state carries over between rows.
 */
#include "uPeldEdit.h"

#include "UiServicesStandIn.h"
#include "uGeneralHelpers.h"
#include "uRegistry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// A separate key from the combo tests, so the two suites do not overwrite each other's values.
const QString kKey = QStringLiteral("\\Software\\Pelidor\\Vantor6\\Config\\Edit");

void leave(QWidget &w)
{
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(&w, &out);
}
}

// Worked rows: with Max 255 and caret at the end of "25", typing 6 would make 256 and is refused,
// while 5 gives 255. A selection is replaced by the typed key, so "123" with 2 and 3 selected plus
// 4 gives "14". Max 0 imposes no bound, numeric mode drops 'x' and '.', and AllowChars matches
// case exactly here ("aBc" gives "ac").
TEST(PeldEdit, TypingFollowsTheBoxRules)
{
    const struct
    {
        bool numeric;
        int max;
        const char *allow;
        const char *text;
        int selStart, selLength;
        const char *typed;
        const char *result;
    } cases[] = {
        {true, 255, "", "25", -1, 0, "6", "25"},
        {true, 255, "", "25", -1, 0, "5", "255"},
        {true, 255, "", "123", 0, 3, "7", "7"},
        {true, 255, "", "123", 1, 2, "4", "14"},
        {false, 255, "", "", -1, 0, "999", "999"},
        {false, 0, "abc", "", -1, 0, "aBc", "ac"},
        {true, 0, "", "1", -1, 0, "2x.3", "123"},
    };
    for (const auto &c : cases) {
        TPeldEdit edit;
        edit.NumericOnly = c.numeric;
        edit.Max = c.max;
        edit.AllowChars = QLatin1String(c.allow);
        edit.setText(QLatin1String(c.text));
        // A selStart of -1 means no selection, leaving the caret where setText put it, at the end.
        if (c.selStart >= 0)
            edit.setSelection(c.selStart, c.selLength);
        QTest::keyClicks(&edit, QLatin1String(c.typed));
        EXPECT_EQ(edit.text(), QLatin1String(c.result)) << c.text << " + " << c.typed;
    }
}

// Turning decimals on keeps a nonzero DecimalPlaces, turning them off sets it to 0, and turning
// them on again from 0 gives 2. GetIntValue returns 0 for empty or non-integer text. An empty
// registry path stays empty, and any other path gets a leading backslash.
TEST(PeldEdit, DecimalSetterAndIntValue)
{
    TPeldEdit edit;
    edit.DecimalPlaces = 3;
    edit.SetAllowDecimal(true);
    EXPECT_EQ(edit.DecimalPlaces, 3);
    edit.SetAllowDecimal(false);
    EXPECT_EQ(edit.DecimalPlaces, 0);
    edit.SetAllowDecimal(true);
    EXPECT_EQ(edit.DecimalPlaces, 2);
    for (const auto &[text, value] : {std::pair{"42", 42}, {"", 0}, {"4x", 0}, {"-3", -3}}) {
        edit.setText(QLatin1String(text));
        EXPECT_EQ(edit.GetIntValue(), value) << text;
    }
    edit.SetRegPath(QString());
    EXPECT_EQ(edit.RegPath(), QString());
    edit.SetRegPath(QStringLiteral("A\\B"));
    EXPECT_EQ(edit.RegPath(), QStringLiteral("\\A\\B"));
}

// In password mode the stored value equals ScrambleString with key "ENC" rather than the text. The
// second edit must also be in password mode before Loaded() for the text to come back readable.
TEST(PeldEdit, MaskedTextIsStoredScrambled)
{
    {
        TPeldEdit edit;
        edit.RegStore = true;
        edit.SetRegPath(kKey);
        edit.SetRegValue(QStringLiteral("Password"));
        edit.setEchoMode(QLineEdit::Password);
        edit.setText(QStringLiteral("s3cret"));
        edit.WriteToRegistry();
    }
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    const QString raw = reg.ReadString(QStringLiteral("Password"));
    EXPECT_NE(raw, QStringLiteral("s3cret"));
    EXPECT_EQ(raw, ScrambleString(QStringLiteral("s3cret"), QStringLiteral("ENC")));
    TPeldEdit again;
    again.RegStore = true;
    again.SetRegPath(kKey);
    again.SetRegValue(QStringLiteral("Password"));
    again.setEchoMode(QLineEdit::Password);
    again.Loaded();
    EXPECT_EQ(again.text(), QStringLiteral("s3cret"));
}

// On exit, "3" below Min 5 is raised to "5" and written because of seOnExit. Non-numeric text is
// kept and produces one error message, and writing with a blank registry path appends the internal
// error.
TEST(PeldEdit, LeavingAppliesMinimumAndReportsBadNumbers)
{
    TUiServicesStandIn ui;
    TPeldEdit edit;
    edit.Min = 5;
    edit.RegStore = true;
    edit.Options = seOnExit;
    edit.SetRegPath(kKey);
    edit.SetRegValue(QStringLiteral("Count"));
    edit.setText(QStringLiteral("3"));
    leave(edit);
    EXPECT_EQ(edit.text(), QStringLiteral("5"));
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(kKey, false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Count")), QStringLiteral("5"));
    edit.setText(QStringLiteral("abc"));
    leave(edit);
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    ASSERT_EQ(ui.errors.size(), 1);
    EXPECT_EQ(ui.errors.first(), QStringLiteral("'abc' is not a valid integer value"));

    TPeldEdit blank;
    blank.WriteToRegistry();
    EXPECT_EQ(ui.errors.last(), QStringLiteral("TPeldEdit Internal Error : WriteToRegistry called while sRegPath was blank !"));
}

// The button is a child of the edit's parent, placed to the right at x 10 + 150 = 160 with width
// 24, keeping the edit's y and height of 22. Moving the edit to (30, 40) moves it to x 180,
// disabling the edit disables it, and switching the browser off deletes it.
TEST(PeldEdit, BrowseButtonFollowsTheBox)
{
    QWidget form;
    TPeldEdit edit(&form);
    edit.setGeometry(10, 20, 150, 22);
    edit.SetFileBrowser(true);
    form.show();
    QToolButton *button = edit.BrowseButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), &form);
    EXPECT_EQ(button->geometry(), QRect(160, 20, 24, 22));
    edit.move(30, 40);
    EXPECT_EQ(button->geometry(), QRect(180, 40, 24, 22));
    edit.setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    edit.SetFileBrowser(false);
    EXPECT_EQ(edit.BrowseButton(), nullptr);
    EXPECT_TRUE(form.findChildren<QToolButton *>().isEmpty());
}
