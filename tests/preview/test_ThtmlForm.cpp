/*
 * Checks the HTML form model: which control class each tag creates, what a submission sends, radio
 * grouping, the Enter and scroll keys, control sizes, and real widgets kept in step with the
 * model. Each test runs twice through the bool parameter, once with no window controls and once
 * with Qt widgets parented to a hidden panel. attrsOf parses one tag, add hands its token kind and
 * attributes to AddFormControlTo, and the TSectionList's SubmitForm callback is replaced so each
 * submission is recorded as one "action|method|fields" string.
 */
#include "ThtmlForm.h"

#include "FixedCanvas.h"
#include "FormWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Reads a single token from the tag text; Start must run before NextToken. The token kind is
// written only when a pointer is given.
TAttributeList attrsOf(const QString &tag, TokenKind *kind = nullptr)
{
    THtmlReader r;
    r.SetSourceText(tag);
    r.Start();
    r.NextToken();
    if (kind)
        *kind = r.Token;
    return r.Attributes;
}

// A paint panel that makes real widgets for the controls.
class PanelHost : public TRenderHost
{
public:
    QWidget panel;
    QList<int> keys;
    bool widgets = true;
    // With widgets off this returns nullptr, so the controls work without windows. Otherwise each
    // widget's parent is the panel, which is how widget<> later finds it among the panel's
    // children.
    std::unique_ptr<TFormWindowControl> CreateFormWindow(TFormControlObj &c) override
    {
        return widgets ? CreateFormWidget(c, &panel) : nullptr;
    }
    // Keys the form passes on are recorded here for EnterSubmitsOnlyASingleField.
    void PostScrollKey(int key) override { keys << key; }
};

class FormTest : public ::testing::TestWithParam<bool>
{
protected:
    // list is declared after host, so host is already constructed when its address is handed to
    // the list.
    FormTest() : list(&host)
    {
        host.widgets = GetParam();
        // The results are joined with '&' and placed after the action and method, with '|' between
        // the three parts.
        list.SubmitForm = [this](const QString &action, const QString &method, const QStringList &results) {
            submits << QStringList{action, method, results.join('&')}.join('|');
        };
    }

    ThtmlForm *newForm(const QString &tag = QString())
    {
        // With no tag, "<form>" is still parsed but the form gets null attributes. SelectKinds
        // expects such a form to have method "Get" and an empty action.
        TAttributeList a = attrsOf(tag.isEmpty() ? "<form>" : tag);
        // The form is owned by the list's htmlFormList, so the returned pointer lives as long as
        // the fixture.
        list.htmlFormList.push_back(std::make_unique<ThtmlForm>(&list, tag.isEmpty() ? nullptr : &a));
        return list.htmlFormList.back().get();
    }

    TFormControlObj *add(ThtmlForm *form, const QString &tag)
    {
        TokenKind kind = EndOfInput;
        const TAttributeList a = attrsOf(tag, &kind);
        // Creates the control from the parsed kind and attributes, at position 0.
        return AddFormControlTo(form, kind, &list, 0, a);
    }

    template <class W>
    W *widget(TFormControlObj *c)
    {
        if (!host.widgets)
            return nullptr;
        for (QObject *o : host.panel.children()) {
            auto *w = qobject_cast<W *>(o);
            if (!w)
                continue;
            if (w->property("probe").toBool())
                continue;
            w->setProperty("probe", true);
            Q_UNUSED(c);
            return w;
        }
        return nullptr;
    }

    PanelHost host;
    TSectionList list;
    QStringList submits;
};

TEST_P(FormTest, SubmissionEntries)
{
    ThtmlForm *f = newForm("<form action=go.cgi method=post>");
    // The checkbox starts checked because of its CHECKED attribute.
    auto *box = static_cast<TCheckBoxFormControlObj *>(add(f, "<input type=checkbox name=c checked>"));
    add(f, "<input type=checkbox name=off>");
    add(f, "<input type=hidden name=h value=1>");
    add(f, "<input name=t value=\"a b\">");
    auto *sel = static_cast<TSelectFormControlObj *>(add(f, "<select name=s>"));
    sel->AddOption("One", "", false);
    sel->AddOption("Two", "2", true);
    // ResetToValue is called after the options are added, and the submission then holds the
    // options flagged true.
    sel->ResetToValue();
    auto *multi = static_cast<TSelectFormControlObj *>(add(f, "<select name=m multiple>"));
    multi->AddOption("x", "", true);
    multi->AddOption("y", "", false);
    multi->AddOption("z", "Z", true);
    multi->ResetToValue();
    auto *area = static_cast<TTextAreaFormControlObj *>(add(f, "<textarea name=ta>"));
    area->AddLine("l1");
    area->AddLine("l2");
    area->AddLine("l3");
    area->ResetToValue();
    auto *submit = static_cast<TButtonFormControlObj *>(add(f, "<input type=submit name=go value=Now>"));
    EXPECT_TRUE(box->Checked);

    submit->Press();
    ASSERT_EQ(submits.size(), 1);
    // Expected entries: the unchecked box is left out; the checked one sends "On"; the text value
    // keeps its space as is. Options send their value, or their text when the value is empty
    // ("x"). Each textarea line is a separate entry, and the pressed submit button adds its own
    // name and value last.
    EXPECT_EQ(submits[0], "go.cgi|post|c=On&h=1&t=a b&s=2&m=x&m=Z&ta=l1&ta=l2&ta=l3&go=Now");
}

TEST_P(FormTest, SelectKinds)
{
    ThtmlForm *f = newForm();
    // A size of 1 gives a combo box, while MULTIPLE or a larger size gives a list box. An unknown
    // input type falls back to an edit field.
    EXPECT_NE(dynamic_cast<TComboFormControlObj *>(add(f, "<select size=1>")), nullptr);
    EXPECT_NE(dynamic_cast<TListBoxFormControlObj *>(add(f, "<select multiple>")), nullptr);
    EXPECT_NE(dynamic_cast<TListBoxFormControlObj *>(add(f, "<select size=3>")), nullptr);
    EXPECT_NE(dynamic_cast<TEditFormControlObj *>(add(f, "<input type=Weird>")), nullptr);
    auto *reset = static_cast<TButtonFormControlObj *>(add(f, "<input type=reset>"));
    // A reset button with no VALUE has an empty caption; a submit button defaults to "Submit".
    EXPECT_EQ(reset->Caption, "");
    auto *submit = static_cast<TButtonFormControlObj *>(add(f, "<input type=submit>"));
    EXPECT_EQ(submit->Caption, "Submit");
    EXPECT_EQ(f->Method, "Get");
    EXPECT_EQ(f->Action, "");
}

TEST_P(FormTest, RadioGroupsByNameWithinAForm)
{
    ThtmlForm *f1 = newForm();
    ThtmlForm *f2 = newForm();
    auto *a = static_cast<TRadioButtonFormControlObj *>(add(f1, "<input type=radio name=A value=1 checked>"));
    // "A" and "a" are the same group, so clicking b unchecks a. A radio of the same name in
    // another form keeps its state.
    auto *b = static_cast<TRadioButtonFormControlObj *>(add(f1, "<input type=radio name=a value=2>"));
    auto *other = static_cast<TRadioButtonFormControlObj *>(add(f2, "<input type=radio name=A value=3 checked>"));
    b->Click();
    EXPECT_FALSE(a->Checked);
    EXPECT_TRUE(b->Checked);
    EXPECT_TRUE(other->Checked);
    // ResetControls restores the CHECKED state each radio was created with.
    f1->ResetControls();
    EXPECT_TRUE(a->Checked);
    EXPECT_FALSE(b->Checked);
}

TEST_P(FormTest, EnterSubmitsOnlyASingleField)
{
    ThtmlForm *one = newForm("<form action=one>");
    add(one, "<input type=hidden name=h value=x>");
    auto *field = add(one, "<input name=q value=v>");
    // The hidden field does not count as a field, so the lone text field's Enter submits the form,
    // with the hidden value included.
    one->ControlKeyDown(field, Qt::Key_Return);
    ASSERT_EQ(submits.size(), 1);
    EXPECT_EQ(submits[0], "one|Get|h=x&q=v");

    ThtmlForm *two = newForm("<form action=two>");
    auto *f1 = add(two, "<input name=a>");
    add(two, "<input name=b>");
    // With two text fields Enter submits nothing. PageDown is handed to the host's PostScrollKey
    // instead.
    two->ControlKeyDown(f1, Qt::Key_Return);
    EXPECT_EQ(submits.size(), 1);
    two->ControlKeyDown(f1, Qt::Key_PageDown);
    EXPECT_EQ(host.keys, QList<int>{Qt::Key_PageDown});
}

TEST_P(FormTest, Sizes)
{
    ThtmlForm *f = newForm();
    FixedCanvas canvas;  // 10 points: "A" is 6 wide, 16 high
    // Widths and heights from a 6 by 16 character: default input 6 * 20 + 5 = 125 by 20; SIZE=5
    // gives 35; "Go" button 12 + 20 = 32 by 24; a 2 by 10 textarea is 85 by 57. A 4-row list box
    // is 68 high, SIZE=0 MULTIPLE counts as one row (20 high), and a plain select is a 52 by 24
    // combo.
    const struct { const char *tag; int w; int h; } cases[] = {
        {"<input>", 6 * 20 + 5, 20},
        {"<input size=5>", 6 * 5 + 5, 20},
        {"<input type=checkbox>", 13, 13},
        {"<input type=radio>", 13, 14},
        {"<input type=submit value=Go>", 2 * 6 + 20, 24},
        {"<textarea rows=2 cols=10>", 6 * 10 + 5 + 20, 16 * 2 + 5 + 20},
        {"<select size=4>", 6 * 3 + 15 + 4, 4 * 16 + 4},
        {"<select size=0 multiple>", 6 * 3 + 15 + 4, 1 * 16 + 4},
        {"<select>", 6 * 3 + 30 + 4, 24},
    };
    for (const auto &c : cases) {
        TFormControlObj *ctl = add(f, QString::fromLatin1(c.tag));
        // FWidth and FHeight are only read after SetHeightWidth has measured with the canvas.
        ctl->SetHeightWidth(canvas);
        EXPECT_EQ(ctl->FWidth, c.w) << c.tag;
        EXPECT_EQ(ctl->FHeight, c.h) << c.tag;
    }
}

TEST_P(FormTest, WidgetsShowAndChangeTheValues)
{
    // Runs only with widgets, since it drives the Qt widgets directly.
    if (!GetParam())
        GTEST_SKIP() << "window controls only";
    ThtmlForm *f = newForm("<form action=w>");
    auto *edit = add(f, "<input name=t value=start>");
    auto *box = add(f, "<input type=checkbox name=c>");
    auto *combo = static_cast<TSelectFormControlObj *>(add(f, "<select name=s>"));
    combo->AddOption("a", "", false);
    combo->AddOption("b", "", false);
    combo->ResetToValue();
    auto *area = static_cast<TTextAreaFormControlObj *>(add(f, "<textarea name=x>"));
    area->AddLine("one");
    area->ResetToValue();
    auto *reset = add(f, "<input type=reset value=Clear>");
    add(f, "<input type=submit>");

    auto *le = widget<QLineEdit>(edit);
    auto *cb = widget<QCheckBox>(box);
    auto *co = widget<QComboBox>(combo);
    auto *te = widget<QPlainTextEdit>(area);
    ASSERT_TRUE(le && cb && co && te);
    EXPECT_EQ(le->text(), "start");
    EXPECT_EQ(co->count(), 2);
    EXPECT_EQ(te->toPlainText(), "one");
    // The panel has not been shown, so the edit is not yet visible.
    EXPECT_FALSE(le->isVisible());

    le->setText("typed");
    cb->setChecked(true);
    co->setCurrentIndex(1);
    te->setPlainText("one\ntwo");
    // The submission reads the values typed into the widgets. The textarea's two lines become two
    // x entries, and combo index 1 sends "b".
    f->SubmitTheForm(nullptr);
    ASSERT_EQ(submits.size(), 1);
    EXPECT_EQ(submits[0], "w|Get|t=typed&c=On&s=b&x=one&x=two");

    // The reset button puts every control back.
    QPushButton *resetButton = nullptr;
    // The reset button is found among the panel's push buttons by its caption "Clear".
    for (auto *b : host.panel.findChildren<QPushButton *>())
        if (b->text() == "Clear")
            resetButton = b;
    ASSERT_NE(resetButton, nullptr);
    Q_UNUSED(reset);
    // Clicking the widget restores each control's initial value: the text, the unchecked box,
    // combo index 0 and the single textarea line.
    resetButton->click();
    EXPECT_EQ(le->text(), "start");
    EXPECT_FALSE(cb->isChecked());
    EXPECT_EQ(co->currentIndex(), 0);
    EXPECT_EQ(te->toPlainText(), "one");

    // Placing shows a control where the paint put it; hiding takes it away.
    host.panel.show();
    // PlaceAt uses the control's FWidth and FHeight for the widget's size. The panel is shown
    // first because Qt reports a child visible only when its parents are.
    edit->FWidth = 50;
    edit->FHeight = 20;
    edit->PlaceAt(10, 30);
    EXPECT_TRUE(le->isVisible());
    EXPECT_EQ(le->geometry(), QRect(10, 30, 50, 20));
    edit->HideWindow();
    EXPECT_FALSE(le->isVisible());

    // Enter in the only field of a form submits it.
    ThtmlForm *single = newForm("<form action=s>");
    auto *only = add(single, "<input name=q>");
    auto *qe = widget<QLineEdit>(only);
    ASSERT_NE(qe, nullptr);
    // A real key event on the widget reaches the form. As the only field, it submits the form with
    // its empty value.
    QTest::keyClick(qe, Qt::Key_Return);
    ASSERT_EQ(submits.size(), 2);
    EXPECT_EQ(submits[1], "s|Get|q=");
}

// false runs every test without window controls; true runs them with Qt widgets.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindows, FormTest, ::testing::Values(false, true));

} // namespace
