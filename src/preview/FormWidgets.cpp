/*
 * Builds a Qt widget for each form control of a rendered page and keeps the two in step. Widget
 * signals write the user's input back into the control's fields (Text, Checked, SelState,
 * ItemIndex). StateChanged pushes those fields into the widget under a QSignalBlocker, so the push
 * does not echo back. WidgetWindow owns the widget and keeps it hidden off-panel until SetBounds
 * and Show place it. KeyForwarder hands Enter and the paging keys of edits and text areas to the
 * form.
 */
#include "FormWidgets.h"

#include "QtRenderCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

QFont fixedFont(const TFormControlObj &c)
{
    // Uses the form's PreFontName at size 10, which MakeFont turns into 13 pixels.
    TFontSpec fontSpec;
    fontSpec.Name = c.MasterList->PreFontName;
    fontSpec.Size = 10;
    return QtRenderCanvas::MakeFont(fontSpec);
}

// Passes Enter and the scrolling keys of edits and text areas to the form.
class KeyForwarder : public QObject
{
public:
    KeyForwarder(TFormControlObj &control, QObject *parent) : QObject(parent), m_control(control) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // These keys go to the form first and are then swallowed, except Enter in a text area.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_PageUp || key == Qt::Key_PageDown
                || key == Qt::Key_Home || key == Qt::Key_End) {
                // Accepts the text area itself or a child of it, such as its viewport.
                const bool multiLine = qobject_cast<QPlainTextEdit *>(watched->parent()) != nullptr
                    || qobject_cast<QPlainTextEdit *>(watched) != nullptr;
                m_control.MyForm->ControlKeyDown(&m_control, key);
                // Enter still breaks the line in a text area.
                return !(multiLine && (key == Qt::Key_Return || key == Qt::Key_Enter));
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TFormControlObj &m_control;
};

class WidgetWindow : public TFormWindowControl
{
public:
    explicit WidgetWindow(QWidget *w) : m_widget(w)
    {
        // Placed above the panel and hidden, so nothing shows until the first paint sets its
        // bounds.
        w->move(0, -400);
        w->hide();
    }
    // The QPointer is null if the panel already destroyed the widget, and deleting null does
    // nothing.
    ~WidgetWindow() override { delete m_widget.data(); }

    void SetBounds(int x, int y, int width, int height) override
    {
        if (m_widget)
            m_widget->setGeometry(x, y, width, height);
    }
    void Show() override
    {
        // Shows only a hidden widget, so repeated paints do not show it again.
        if (m_widget && !m_widget->isVisible())
            m_widget->show();
    }
    void Hide() override
    {
        if (m_widget)
            m_widget->hide();
    }
    bool IsShowing() const override { return m_widget && m_widget->isVisible(); }

protected:
    QPointer<QWidget> m_widget;
};

class EditWindow : public WidgetWindow
{
public:
    EditWindow(TEditFormControlObj &c, QWidget *panel) : WidgetWindow(new QLineEdit(panel)), m_c(c)
    {
        auto *e = edit();
        e->setFont(fixedFont(c));
        if (c.Password)
            e->setEchoMode(QLineEdit::Password);
        if (c.MaxLength > 0)
            e->setMaxLength(c.MaxLength);
        e->installEventFilter(new KeyForwarder(c, e));
        // The widget is the connection's context, so the lambda that uses this dies with the
        // widget.
        QObject::connect(e, &QLineEdit::textChanged, e, [this](const QString &t) { m_c.Text = t; });
        StateChanged();
    }
    QLineEdit *edit() const { return static_cast<QLineEdit *>(m_widget.data()); }
    void StateChanged() override
    {
        if (!m_widget)
            return;
        // Blocking signals keeps setText from writing back into the control's Text.
        const QSignalBlocker block(edit());
        edit()->setText(m_c.Text);
        // Puts the start of the text in view.
        edit()->setCursorPosition(0);
    }

private:
    TEditFormControlObj &m_c;
};

class ButtonWindow : public WidgetWindow
{
public:
    ButtonWindow(TButtonFormControlObj &c, QWidget *panel) : WidgetWindow(new QPushButton(c.Caption, panel))
    {
        auto *b = static_cast<QPushButton *>(m_widget.data());
        b->setFont(fixedFont(c));
        // Keeps the button from being pressed by Enter as a default button.
        b->setAutoDefault(false);
        TButtonFormControlObj *obj = &c;
        // Captures the control rather than this, so a press reaches the control directly.
        QObject::connect(b, &QPushButton::clicked, b, [obj] { obj->Press(); });
    }
    // Caption and state are fixed at creation, so there is nothing to push.
    void StateChanged() override {}
};

class CheckWindow : public WidgetWindow
{
public:
    CheckWindow(TCheckBoxFormControlObj &c, QWidget *panel) : WidgetWindow(new QCheckBox(panel)), m_c(c)
    {
        auto *b = box();
        QObject::connect(b, &QCheckBox::toggled, b, [this](bool on) { m_c.Checked = on; });
        StateChanged();
    }
    QCheckBox *box() const { return static_cast<QCheckBox *>(m_widget.data()); }
    void StateChanged() override
    {
        if (!m_widget)
            return;
        const QSignalBlocker block(box());
        box()->setChecked(m_c.Checked);
    }

private:
    TCheckBoxFormControlObj &m_c;
};

class RadioWindow : public WidgetWindow
{
public:
    RadioWindow(TRadioButtonFormControlObj &c, QWidget *panel) : WidgetWindow(new QWidget(panel)), m_c(c)
    {
        // A borderless panel holds the button, as radio groups go by name,
        // not by parent.
        m_button = new QRadioButton(m_widget);
        // Without auto-exclusion Qt does not uncheck sibling buttons; the control's Click decides
        // the group, and each button's state comes back through StateChanged.
        m_button->setAutoExclusive(false);
        m_button->move(0, 0);
        // clicked fires only on user action, so pushing state with setChecked never calls Click.
        QObject::connect(m_button, &QRadioButton::clicked, m_button, [this] { m_c.Click(); });
        StateChanged();
    }
    void SetBounds(int x, int y, int width, int height) override
    {
        WidgetWindow::SetBounds(x, y, width, height);
        // The button fills the whole panel, so the click area matches the placed bounds.
        if (m_button)
            m_button->setGeometry(0, 0, width, height);
    }
    void StateChanged() override
    {
        if (!m_button)
            return;
        const QSignalBlocker block(m_button);
        m_button->setChecked(m_c.Checked);
        m_button->update();
    }

private:
    TRadioButtonFormControlObj &m_c;
    QPointer<QRadioButton> m_button;
};

class ListWindow : public WidgetWindow
{
public:
    ListWindow(TListBoxFormControlObj &c, QWidget *panel) : WidgetWindow(new QListWidget(panel)), m_c(c)
    {
        auto *l = list();
        l->setFont(fixedFont(c));
        // A multiple-choice list allows extended selection; otherwise one item at a time.
        l->setSelectionMode(c.Multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setUniformItemSizes(true);
        l->setSpacing(0);
        QObject::connect(l, &QListWidget::itemSelectionChanged, l, [this] {
            // Copies each item's selection into SelState as far as both lengths reach, then the
            // current row into ItemIndex.
            for (int i = 0; i < list()->count() && i < int(m_c.SelState.size()); ++i)
                m_c.SelState[size_t(i)] = list()->item(i)->isSelected();
            m_c.ItemIndex = list()->currentRow();
        });
        StateChanged();
    }
    QListWidget *list() const { return static_cast<QListWidget *>(m_widget.data()); }
    void StateChanged() override
    {
        if (!m_widget)
            return;
        const QSignalBlocker block(list());
        // The items are rebuilt only when their count differs from Texts.
        if (list()->count() != m_c.Texts.size()) {
            list()->clear();
            list()->addItems(m_c.Texts);
        }
        for (int i = 0; i < list()->count() && i < int(m_c.SelState.size()); ++i)
            list()->item(i)->setSelected(m_c.SelState[size_t(i)]);
        if (m_c.ItemIndex >= 0 && m_c.ItemIndex < list()->count())
            list()->setCurrentRow(m_c.ItemIndex, QItemSelectionModel::NoUpdate);
        list()->scrollToTop();
    }

private:
    TListBoxFormControlObj &m_c;
};

class ComboWindow : public WidgetWindow
{
public:
    ComboWindow(TComboFormControlObj &c, QWidget *panel) : WidgetWindow(new QComboBox(panel)), m_c(c)
    {
        auto *b = combo();
        b->setFont(fixedFont(c));
        // A user's pick writes the new index into ItemIndex.
        QObject::connect(b, &QComboBox::currentIndexChanged, b, [this](int i) { m_c.ItemIndex = i; });
        StateChanged();
    }
    QComboBox *combo() const { return static_cast<QComboBox *>(m_widget.data()); }
    void StateChanged() override
    {
        if (!m_widget)
            return;
        const QSignalBlocker block(combo());
        if (combo()->count() != m_c.Texts.size()) {
            combo()->clear();
            combo()->addItems(m_c.Texts);
        }
        // Runs under the blocker, so setting the index does not write back into ItemIndex.
        combo()->setCurrentIndex(m_c.ItemIndex);
    }

private:
    TComboFormControlObj &m_c;
};

class TextAreaWindow : public WidgetWindow
{
public:
    TextAreaWindow(TTextAreaFormControlObj &c, QWidget *panel) : WidgetWindow(new QPlainTextEdit(panel)), m_c(c)
    {
        auto *e = edit();
        e->setFont(fixedFont(c));
        // No wrapping and fixed scroll bars keep the layout the same whatever the text.
        e->setLineWrapMode(QPlainTextEdit::NoWrap);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        e->installEventFilter(new KeyForwarder(c, e));
        // Every change copies the whole plain text into the control.
        QObject::connect(e, &QPlainTextEdit::textChanged, e, [this] { m_c.Text = edit()->toPlainText(); });
        StateChanged();
    }
    QPlainTextEdit *edit() const { return static_cast<QPlainTextEdit *>(m_widget.data()); }
    void StateChanged() override
    {
        if (!m_widget)
            return;
        const QSignalBlocker block(edit());
        edit()->setPlainText(m_c.Text);
        // Shows the start of the text after it is replaced.
        edit()->moveCursor(QTextCursor::Start);
    }

private:
    TTextAreaFormControlObj &m_c;
};

} // namespace

// Tries each control type in turn and returns the first match; any other control gets null and so
// no widget.
std::unique_ptr<TFormWindowControl> CreateFormWidget(TFormControlObj &control, QWidget *panel)
{
    if (auto *c = dynamic_cast<TEditFormControlObj *>(&control))
        return std::make_unique<EditWindow>(*c, panel);
    if (auto *c = dynamic_cast<TButtonFormControlObj *>(&control))
        return std::make_unique<ButtonWindow>(*c, panel);
    if (auto *c = dynamic_cast<TCheckBoxFormControlObj *>(&control))
        return std::make_unique<CheckWindow>(*c, panel);
    if (auto *c = dynamic_cast<TRadioButtonFormControlObj *>(&control))
        return std::make_unique<RadioWindow>(*c, panel);
    if (auto *c = dynamic_cast<TListBoxFormControlObj *>(&control))
        return std::make_unique<ListWindow>(*c, panel);
    if (auto *c = dynamic_cast<TComboFormControlObj *>(&control))
        return std::make_unique<ComboWindow>(*c, panel);
    if (auto *c = dynamic_cast<TTextAreaFormControlObj *>(&control))
        return std::make_unique<TextAreaWindow>(*c, panel);
    return nullptr;
}
