#pragma once
// Forms of a page: each INPUT, SELECT and TEXTAREA is a control object that
// keeps its value here and is shown by a live window control on the view's
// paint panel. Submission hands action, method and name=value pairs to the
// view; nothing is sent anywhere from here.
#include "uhtmlsubs.h"

#include <QStringList>

class ThtmlForm;

class TFormControlObj
{
public:
    TFormControlObj(TSectionList *list, int pos, ThtmlForm *form, const TAttributeList &attrs);
    virtual ~TFormControlObj();

    int Pos;
    TSectionList *MasterList;
    ThtmlForm *MyForm;
    QString Value;
    QString Name;
    bool BaseLine = false;
    std::unique_ptr<TFormWindowControl> TheControl;
    bool Placed = false;
    int FHeight = 0;
    int FWidth = 0;

    virtual void ResetToValue() {}
    // The submission entry of the index; false when there are no more.
    virtual bool GetSubmission(int index, QString &entry)
    {
        Q_UNUSED(index); Q_UNUSED(entry);
        return false;
    }
    virtual void SetHeightWidth(RenderCanvas &canvas) { Q_UNUSED(canvas); }
    virtual bool IsHidden() const { return false; }

    // Asks the view for the window control; called once the object is complete.
    void CreateWindow();
    void PlaceAt(int x, int y);
    void HideWindow();
    void NotifyChanged();

protected:
    // Width and height of "A" in the fixed-pitch font at 10 points.
    void MeasureA(RenderCanvas &canvas, int &w, int &h) const;
};

class TEditFormControlObj : public TFormControlObj
{
public:
    TEditFormControlObj(TSectionList *list, int pos, ThtmlForm *form, const TAttributeList &attrs, bool password);
    bool Password;
    int EditSize = 20;
    int MaxLength = 0;
    QString Text;
    void ResetToValue() override;
    bool GetSubmission(int index, QString &entry) override;
    void SetHeightWidth(RenderCanvas &canvas) override;
};

class TButtonFormControlObj : public TFormControlObj
{
public:
    enum Kind { Submit, Reset, Image };
    TButtonFormControlObj(TSectionList *list, int pos, ThtmlForm *form, const TAttributeList &attrs, Kind kind);
    Kind ButtonKind;
    QString Caption;
    void SetHeightWidth(RenderCanvas &canvas) override;
    // The user pressed the button.
    void Press();
};

class TImageFormControlObj : public TButtonFormControlObj
{
public:
    TImageFormControlObj(TSectionList *list, int pos, ThtmlForm *form, const TAttributeList &attrs)
        : TButtonFormControlObj(list, pos, form, attrs, Image) {}
};

class TCheckBoxFormControlObj : public TFormControlObj
{
public:
    TCheckBoxFormControlObj(TSectionList *list, int pos, ThtmlForm *form, const TAttributeList &attrs);
    bool IsChecked = false;
    bool Checked = false;
    void ResetToValue() override;
    bool GetSubmission(int index, QString &entry) override;
    void SetHeightWidth(RenderCanvas &canvas) override;
};

class TRadioButtonFormControlObj : public TFormControlObj
{
public:
    TRadioButtonFormControlObj(TSectionList *list, int pos, ThtmlForm *form, const TAttributeList &attrs);
    bool IsChecked = false;
    bool Checked = false;
    void ResetToValue() override;
    bool GetSubmission(int index, QString &entry) override;
    void SetHeightWidth(RenderCanvas &canvas) override;
    // The user clicked the button.
    void Click();
};

class THiddenFormControlObj : public TFormControlObj
{
public:
    using TFormControlObj::TFormControlObj;
    bool GetSubmission(int index, QString &entry) override;
    bool IsHidden() const override { return true; }
};

struct TOptionObj
{
    QString Value;
    bool Selected = false;
};

// Shared by the list box and the drop-down list.
class TSelectFormControlObj : public TFormControlObj
{
public:
    TSelectFormControlObj(TSectionList *list, int pos, ThtmlForm *form, const TAttributeList &attrs);
    QStringList Texts;
    std::vector<TOptionObj> Options;
    int LongestOption = 3;
    int SelectSize = 0;   // SIZE when given
    bool Multiple = false;
    // Current state.
    std::vector<bool> SelState;
    int ItemIndex = -1;

    void AddOption(const QString &text, const QString &value, bool selected);
    QString OptionValue(int i) const;
};

class TListBoxFormControlObj : public TSelectFormControlObj
{
public:
    using TSelectFormControlObj::TSelectFormControlObj;
    int TopIndex = 0;
    void ResetToValue() override;
    bool GetSubmission(int index, QString &entry) override;
    void SetHeightWidth(RenderCanvas &canvas) override;
};

class TComboFormControlObj : public TSelectFormControlObj
{
public:
    using TSelectFormControlObj::TSelectFormControlObj;
    void ResetToValue() override;
    bool GetSubmission(int index, QString &entry) override;
    void SetHeightWidth(RenderCanvas &canvas) override;
};

class TTextAreaFormControlObj : public TFormControlObj
{
public:
    TTextAreaFormControlObj(TSectionList *list, int pos, ThtmlForm *form, const TAttributeList &attrs);
    QStringList Lines;
    int Rows = 5;
    int Cols = 30;
    QString Text;   // current text, lines joined with "\n"
    void AddLine(const QString &line) { Lines << line; }
    void ResetToValue() override;
    bool GetSubmission(int index, QString &entry) override;
    void SetHeightWidth(RenderCanvas &canvas) override;
};

class ThtmlForm
{
public:
    ThtmlForm(TSectionList *list, const TAttributeList *attrs);

    TSectionList *MasterList;
    QString Method = QStringLiteral("Get");
    QString Action;
    TFreeList<TFormControlObj> ControlList;
    int NonHiddenCount = 0;

    void InsertControl(std::unique_ptr<TFormControlObj> control);
    void ResetControls();
    void SubmitTheForm(const QString *extra);
    void RadioClick(TRadioButtonFormControlObj *radio);
    // A key pressed in a single-line edit or text area (Qt key code).
    void ControlKeyDown(TFormControlObj *sender, int key);
};

// The control object an INPUT, SELECT or TEXTAREA tag makes, joined to its
// form (and its window control made); none for an unknown tag.
TFormControlObj *AddFormControlTo(ThtmlForm *form, TokenKind tag, TSectionList *list, int pos,
                                  const TAttributeList &attrs);
