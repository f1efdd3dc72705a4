/*
 * Builds and runs the form controls of a previewed page. Each control reads its name and value
 * from tag attributes, sizes itself from the width and height of an "A" in the list's preformatted
 * font, and produces name=value submission entries. AddFormControlTo picks the control class from
 * the tag and its type attribute, hands ownership to the form, creates the window and then resets
 * the control to its initial state. ThtmlForm owns its controls, resets them all, gathers entries
 * by asking each control for entry 0, 1, 2… until it returns false, and keeps radio buttons that
 * share a name exclusive.
 */
#include "ThtmlForm.h"

#include <Qt>

// ---- TFormControlObj ------------------------------------------------------

TFormControlObj::TFormControlObj(TSectionList *list, int pos, ThtmlForm *form, const TAttributeList &attrs)
    : Pos(pos), MasterList(list), MyForm(form)
{
    // If Value or Name appears more than once, the later one wins; all other attribute codes are
    // left to the subclass constructors.
    for (int i = 0; i < attrs.Count(); ++i) {
        const TAttribute &a = attrs[i];
        if (a.AttrCode == ValueSy)
            Value = a.StrValue;
        else if (a.AttrCode == NameSy)
            Name = a.StrValue;
    }
}

TFormControlObj::~TFormControlObj() = default;

void TFormControlObj::CreateWindow()
{
    // Hidden controls get no window, and a second call keeps the existing one, so every window
    // call below first checks TheControl for null.
    if (!IsHidden() && !TheControl)
        TheControl = MasterList->Host().CreateFormWindow(*this);
}

void TFormControlObj::PlaceAt(int x, int y)
{
    // Placed is set even when there is no window, so a hidden control is still marked as
    // positioned.
    Placed = true;
    if (!TheControl)
        return;
    TheControl->SetBounds(x, y, FWidth, FHeight);
    TheControl->Show();
}

void TFormControlObj::HideWindow()
{
    if (TheControl)
        TheControl->Hide();
}

void TFormControlObj::NotifyChanged()
{
    if (TheControl)
        TheControl->StateChanged();
}

void TFormControlObj::MeasureA(RenderCanvas &canvas, int &w, int &h) const
{
    // Measurement always uses size 10 of the list's preformatted font, not the section's font, so
    // control sizes do not follow the surrounding text size.
    TFontSpec f;
    f.Name = MasterList->PreFontName;
    f.Size = 10;
    canvas.SetFont(f);
    // The width of one "A" is the character unit that SIZE, COLS and option lengths are multiplied
    // by.
    w = canvas.TextWidth(u"A");
    h = canvas.Metrics().Height;
}

// ---- edit -----------------------------------------------------------------

TEditFormControlObj::TEditFormControlObj(TSectionList *list, int pos, ThtmlForm *form, const TAttributeList &attrs,
                                         bool password)
    : TFormControlObj(list, pos, form, attrs), Password(password)
{
    // Only positive SIZE and MAXLENGTH take effect; zero or negative values keep the member
    // defaults.
    for (int i = 0; i < attrs.Count(); ++i) {
        const TAttribute &a = attrs[i];
        if (a.AttrCode == SizeSy && a.NumValue > 0)
            EditSize = a.NumValue;
        else if (a.AttrCode == MaxLengthSy && a.NumValue > 0)
            MaxLength = a.NumValue;
    }
    // Text starts as the VALUE attribute, and ResetToValue restores that same value later.
    Text = Value;
}

void TEditFormControlObj::ResetToValue()
{
    Text = Value;
    NotifyChanged();
}

bool TEditFormControlObj::GetSubmission(int index, QString &entry)
{
    // An edit box yields exactly one entry, index 0, so index 1 ends the form's loop; an empty
    // Text still gives "name=", which is not dropped.
    if (index != 0)
        return false;
    entry = Name + QLatin1Char('=') + Text;
    return true;
}

void TEditFormControlObj::SetHeightWidth(RenderCanvas &canvas)
{
    int w = 0;
    int h = 0;
    MeasureA(canvas, w, h);
    // Height is fixed at 20 pixels whatever the font; width is EditSize characters plus 5, e.g. an
    // "A" of 7 pixels and size 20 gives 145.
    FHeight = 20;
    FWidth = w * EditSize + 5;
}

// ---- buttons --------------------------------------------------------------

TButtonFormControlObj::TButtonFormControlObj(TSectionList *list, int pos, ThtmlForm *form,
                                             const TAttributeList &attrs, Kind kind)
    : TFormControlObj(list, pos, form, attrs), ButtonKind(kind)
{
    // Only a submit button gets a default caption when VALUE is empty, so a reset button without a
    // value has an empty caption.
    Caption = Value;
    if (kind == Submit && Caption.isEmpty())
        Caption = QStringLiteral("Submit");
}

void TButtonFormControlObj::SetHeightWidth(RenderCanvas &canvas)
{
    int w = 0;
    int h = 0;
    MeasureA(canvas, w, h);
    FHeight = h + 8;
    // The caption is measured in the font MeasureA just set on the canvas, plus 20 pixels of
    // padding.
    FWidth = canvas.TextWidth(Caption) + 20;
}

void TButtonFormControlObj::Press()
{
    // Reset restores every control of the form and submits nothing.
    if (ButtonKind == Reset) {
        MyForm->ResetControls();
        return;
    }
    // A named button adds its own name=value after all the controls' entries; an unnamed one
    // submits only the controls' entries.
    if (!Name.isEmpty()) {
        const QString extra = Name + QLatin1Char('=') + Value;
        MyForm->SubmitTheForm(&extra);
    } else {
        MyForm->SubmitTheForm(nullptr);
    }
}

// ---- check box and radio button -------------------------------------------

TCheckBoxFormControlObj::TCheckBoxFormControlObj(TSectionList *list, int pos, ThtmlForm *form,
                                                 const TAttributeList &attrs)
    : TFormControlObj(list, pos, form, attrs)
{
    BaseLine = true;
    // A check box without VALUE submits "On" when checked.
    if (Value.isEmpty())
        Value = QStringLiteral("On");
    // IsChecked keeps the initial CHECKED state for ResetToValue, while Checked follows the user.
    IsChecked = attrs.FindAttribute(CheckedSy) != nullptr;
    Checked = IsChecked;
}

void TCheckBoxFormControlObj::ResetToValue()
{
    Checked = IsChecked;
    NotifyChanged();
}

bool TCheckBoxFormControlObj::GetSubmission(int index, QString &entry)
{
    if (index != 0)
        return false;
    // An unchecked box gives an empty entry, which SubmitTheForm drops, but it still returns true
    // so index 0 is consumed.
    entry = Checked ? Name + QLatin1Char('=') + Value : QString();
    return true;
}

void TCheckBoxFormControlObj::SetHeightWidth(RenderCanvas &canvas)
{
    Q_UNUSED(canvas);
    FHeight = 13;
    FWidth = 13;
}

TRadioButtonFormControlObj::TRadioButtonFormControlObj(TSectionList *list, int pos, ThtmlForm *form,
                                                       const TAttributeList &attrs)
    : TFormControlObj(list, pos, form, attrs)
{
    BaseLine = true;
    IsChecked = attrs.FindAttribute(CheckedSy) != nullptr;
    Checked = IsChecked;
}

void TRadioButtonFormControlObj::ResetToValue()
{
    Checked = IsChecked;
    NotifyChanged();
}

bool TRadioButtonFormControlObj::GetSubmission(int index, QString &entry)
{
    if (index != 0)
        return false;
    entry = Checked ? Name + QLatin1Char('=') + Value : QString();
    return true;
}

void TRadioButtonFormControlObj::SetHeightWidth(RenderCanvas &canvas)
{
    Q_UNUSED(canvas);
    FHeight = 14;
    FWidth = 13;
}

void TRadioButtonFormControlObj::Click()
{
    // The clicked button is checked before RadioClick, which skips it and unchecks only the others
    // of the same name.
    Checked = true;
    MyForm->RadioClick(this);
    NotifyChanged();
}

bool THiddenFormControlObj::GetSubmission(int index, QString &entry)
{
    if (index != 0)
        return false;
    // Hidden controls submit their name and value every time, even when Value is empty.
    entry = Name + QLatin1Char('=') + Value;
    return true;
}

// ---- select lists ---------------------------------------------------------

TSelectFormControlObj::TSelectFormControlObj(TSectionList *list, int pos, ThtmlForm *form,
                                             const TAttributeList &attrs)
    : TFormControlObj(list, pos, form, attrs)
{
    for (int i = 0; i < attrs.Count(); ++i) {
        const TAttribute &a = attrs[i];
        // SIZE is stored as given, zero or negative included; the mere presence of MULTIPLE turns
        // on multiple selection.
        if (a.AttrCode == SizeSy)
            SelectSize = a.NumValue;
        else if (a.AttrCode == MultipleSy)
            Multiple = true;
    }
}

void TSelectFormControlObj::AddOption(const QString &text, const QString &value, bool selected)
{
    // Texts, Options and SelState grow in step, so one index addresses an option's text, value and
    // selection.
    Texts << text;
    Options.push_back({value, selected});
    SelState.push_back(false);
    // LongestOption counts characters; SetHeightWidth multiplies it by the width of "A".
    LongestOption = std::max(LongestOption, int(text.size()));
}

QString TSelectFormControlObj::OptionValue(int i) const
{
    const QString &v = Options[size_t(i)].Value;
    // An option with an empty value submits its displayed text instead.
    return v.isEmpty() ? Texts[i] : v;
}

void TListBoxFormControlObj::ResetToValue()
{
    const int n = int(Options.size());
    // All selections are cleared first and then rebuilt from the options' selected flags.
    SelState.assign(size_t(n), false);
    ItemIndex = -1;
    // With multiple selection every flagged option is selected and ItemIndex just points at the
    // first row; flags false, true, true select rows 1 and 2 while ItemIndex is 0.
    if (Multiple) {
        for (int i = 0; i < n; ++i)
            SelState[size_t(i)] = Options[size_t(i)].Selected;
        ItemIndex = n > 0 ? 0 : -1;
    } else {
        // In single mode the last flagged option wins; with none flagged the first is chosen, so a
        // non-empty list always has exactly one selection.
        for (int i = 0; i < n; ++i)
            if (Options[size_t(i)].Selected)
                ItemIndex = i;
        if (ItemIndex < 0 && n > 0)
            ItemIndex = 0;
        if (ItemIndex >= 0)
            SelState[size_t(ItemIndex)] = true;
    }
    TopIndex = 0;
    NotifyChanged();
}

bool TListBoxFormControlObj::GetSubmission(int index, QString &entry)
{
    // Entry index counts the selected options.
    int k = 0;
    // With rows 1 and 3 selected, index 0 gives row 1, index 1 gives row 3, and index 2 returns
    // false and ends the form's loop.
    for (int i = 0; i < int(Options.size()); ++i) {
        if (!SelState[size_t(i)])
            continue;
        if (k == index) {
            entry = Name + QLatin1Char('=') + OptionValue(i);
            return true;
        }
        ++k;
    }
    return false;
}

void TListBoxFormControlObj::SetHeightWidth(RenderCanvas &canvas)
{
    int w = 0;
    int h = 0;
    MeasureA(canvas, w, h);
    // Rows come from SIZE when positive, else from the option count clamped to 1..8; 12 options
    // and no SIZE show 8 rows.
    const int rows = SelectSize > 0 ? SelectSize : std::clamp(int(Options.size()), 1, 8);
    FHeight = rows * h + 4;
    // With an "A" of 7 pixels and a 10-character longest option this is 89, or 105 once the scroll
    // bar is added.
    FWidth = w * LongestOption + 15 + 4;
    // The scroll bar of a list longer than its rows stands beside the text.
    if (int(Options.size()) > rows)
        FWidth += 16;
}

void TComboFormControlObj::ResetToValue()
{
    const int n = int(Options.size());
    ItemIndex = -1;
    // The same last-flagged-wins rule as the list box, but a combo keeps no SelState and submits
    // only ItemIndex.
    for (int i = 0; i < n; ++i)
        if (Options[size_t(i)].Selected)
            ItemIndex = i;
    if (ItemIndex < 0 && n > 0)
        ItemIndex = 0;
    NotifyChanged();
}

bool TComboFormControlObj::GetSubmission(int index, QString &entry)
{
    if (index != 0)
        return false;
    // For an empty option list ItemIndex stays -1, giving an empty entry that the form drops.
    entry = ItemIndex >= 0 && ItemIndex < int(Options.size()) ? Name + QLatin1Char('=') + OptionValue(ItemIndex)
                                                              : QString();
    return true;
}

void TComboFormControlObj::SetHeightWidth(RenderCanvas &canvas)
{
    int w = 0;
    int h = 0;
    MeasureA(canvas, w, h);
    FHeight = h + 8;
    // The extra 30 pixels leave room for the drop-down button beside the text.
    FWidth = w * LongestOption + 30 + 4;
}

// ---- text area ------------------------------------------------------------

TTextAreaFormControlObj::TTextAreaFormControlObj(TSectionList *list, int pos, ThtmlForm *form,
                                                 const TAttributeList &attrs)
    : TFormControlObj(list, pos, form, attrs)
{
    for (int i = 0; i < attrs.Count(); ++i) {
        const TAttribute &a = attrs[i];
        // Non-positive ROWS and COLS keep the defaults.
        if (a.AttrCode == RowsSy && a.NumValue > 0)
            Rows = a.NumValue;
        else if (a.AttrCode == ColsSy && a.NumValue > 0)
            Cols = a.NumValue;
    }
}

void TTextAreaFormControlObj::ResetToValue()
{
    // Text is rebuilt from Lines joined with newlines.
    Text = Lines.join(QLatin1Char('\n'));
    NotifyChanged();
}

bool TTextAreaFormControlObj::GetSubmission(int index, QString &entry)
{
    // Each line becomes its own entry under the same name; an empty text gives no entries at all,
    // since index 0 already returns false.
    const QStringList lines = Text.isEmpty() ? QStringList() : Text.split(QLatin1Char('\n'));
    if (index >= lines.size())
        return false;
    entry = Name + QLatin1Char('=') + lines[index];
    return true;
}

void TTextAreaFormControlObj::SetHeightWidth(RenderCanvas &canvas)
{
    int w = 0;
    int h = 0;
    MeasureA(canvas, w, h);
    // Client area plus frame and both scroll bars.
    FHeight = h * Rows + 5 + 4 + 16;
    FWidth = w * Cols + 5 + 4 + 16;
}

// ---- ThtmlForm ------------------------------------------------------------

ThtmlForm::ThtmlForm(TSectionList *list, const TAttributeList *attrs) : MasterList(list)
{
    if (attrs) {
        for (int i = 0; i < attrs->Count(); ++i) {
            const TAttribute &a = (*attrs)[i];
            if (a.AttrCode == MethodSy)
                Method = a.StrValue.left(4);
            else if (a.AttrCode == ActionSy)
                Action = a.StrValue;
        }
    }
}

void ThtmlForm::InsertControl(std::unique_ptr<TFormControlObj> control)
{
    // NonHiddenCount drives the Enter-key rule in ControlKeyDown.
    if (!control->IsHidden())
        ++NonHiddenCount;
    ControlList.push_back(std::move(control));
}

void ThtmlForm::ResetControls()
{
    for (auto &c : ControlList)
        c->ResetToValue();
}

void ThtmlForm::SubmitTheForm(const QString *extra)
{
    // Without a SubmitForm callback nothing is gathered.
    if (!MasterList->SubmitForm)
        return;
    QStringList results;
    for (auto &c : ControlList) {
        QString entry;
        // Each control is asked for entries 0, 1, 2… until it returns false; entry is cleared
        // after each call, so a call that sets nothing adds nothing.
        for (int i = 0; c->GetSubmission(i, entry); ++i) {
            if (!entry.isEmpty())
                results << entry;
            entry.clear();
        }
    }
    // The pressed button's pair always comes last.
    if (extra)
        results << *extra;
    MasterList->SubmitForm(Action, Method, results);
}

void ThtmlForm::RadioClick(TRadioButtonFormControlObj *radio)
{
    // Unnamed radio buttons form no group, so clicking one never unchecks another.
    if (radio->Name.isEmpty())
        return;
    for (auto &c : ControlList) {
        auto *other = dynamic_cast<TRadioButtonFormControlObj *>(c.get());
        // Names compare case-insensitively, so "Color" and "color" form one group.
        if (other && other != radio && other->Name.compare(radio->Name, Qt::CaseInsensitive) == 0 && other->Checked) {
            other->Checked = false;
            other->NotifyChanged();
        }
    }
}

void ThtmlForm::ControlKeyDown(TFormControlObj *sender, int key)
{
    // Enter submits only from an edit box in a form with exactly one non-hidden control; any other
    // Enter returns without effect.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (dynamic_cast<TEditFormControlObj *>(sender) && NonHiddenCount == 1)
            SubmitTheForm(nullptr);
        return;
    }
    // Paging keys are passed to the host so it can scroll the page.
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End || key == Qt::Key_Home)
        MasterList->Host().PostScrollKey(key);
}

TFormControlObj *AddFormControlTo(ThtmlForm *form, TokenKind tag, TSectionList *list, int pos,
                                  const TAttributeList &attrs)
{
    std::unique_ptr<TFormControlObj> c;
    if (tag == INPUTSy) {
        const TAttribute *t = attrs.FindAttribute(TypeSy);
        // The type is cut to 20 characters and lower-cased, so "Submit" matches; a missing or
        // unknown type gives a plain edit box.
        const QString type = t ? t->StrValue.left(20).toLower() : QString();
        if (type == QLatin1String("password"))
            c = std::make_unique<TEditFormControlObj>(list, pos, form, attrs, true);
        else if (type == QLatin1String("submit"))
            c = std::make_unique<TButtonFormControlObj>(list, pos, form, attrs, TButtonFormControlObj::Submit);
        else if (type == QLatin1String("reset"))
            c = std::make_unique<TButtonFormControlObj>(list, pos, form, attrs, TButtonFormControlObj::Reset);
        else if (type == QLatin1String("image"))
            c = std::make_unique<TImageFormControlObj>(list, pos, form, attrs);
        else if (type == QLatin1String("checkbox"))
            c = std::make_unique<TCheckBoxFormControlObj>(list, pos, form, attrs);
        else if (type == QLatin1String("radio"))
            c = std::make_unique<TRadioButtonFormControlObj>(list, pos, form, attrs);
        else if (type == QLatin1String("hidden"))
            c = std::make_unique<THiddenFormControlObj>(list, pos, form, attrs);
        else
            c = std::make_unique<TEditFormControlObj>(list, pos, form, attrs, false);
    } else if (tag == SELECTSy) {
        const TAttribute *size = attrs.FindAttribute(SizeSy);
        // MULTIPLE or a SIZE above 1 gives a list box; otherwise a drop-down combo.
        if (attrs.FindAttribute(MultipleSy) || (size && size->NumValue > 1))
            c = std::make_unique<TListBoxFormControlObj>(list, pos, form, attrs);
        else
            c = std::make_unique<TComboFormControlObj>(list, pos, form, attrs);
    } else if (tag == TEXTAREASy) {
        c = std::make_unique<TTextAreaFormControlObj>(list, pos, form, attrs);
    } else {
        // Any other tag makes no control and leaves the form unchanged.
        return nullptr;
    }
    // The raw pointer is taken before the move, because the form owns the control afterwards.
    TFormControlObj *p = c.get();
    form->InsertControl(std::move(c));
    // The window is created after the control joins the form, and ResetToValue runs last so the
    // new window receives the initial state through NotifyChanged.
    p->CreateWindow();
    p->ResetToValue();
    return p;
}
