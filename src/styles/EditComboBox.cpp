/*
 * A combo box of preset values that can switch to free text. Choosing the trigger entry shows a
 * frameless line edit over the combo's field, and an optional unit combo supplies a length unit;
 * it is kept as a sibling in the parent widget, just to the combo's right. SetComboValue splits an
 * incoming value into a preset entry or a number plus a unit, and GetComboValue joins them back.
 * Entries starting with "_" close a group: the open list draws a line under them, and every
 * display drops the underscore. An image list in the first item's ObjectRole data gives rows
 * pictures, picked by position in itemPicture and drawn by both the delegate and paintEvent.
 */
#include "EditComboBox.h"

#include "uCssText.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

// Drops one leading "_", so "_auto" shows as "auto"; other text comes back unchanged.
QString shownText(const QString &text)
{
    return text.startsWith(u'_') ? text.mid(1) : text;
}

// Draws the entries: a line under group ends, the picture, the text
// without its "_".
class ValueItemDelegate : public QStyledItemDelegate
{
public:
    explicit ValueItemDelegate(TEditComboBox *combo)
        : QStyledItemDelegate(combo), m_combo(combo)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &pal = option.palette;
        painter->save();
        painter->fillRect(r, selected ? pal.highlight() : pal.base());
        const QString text = index.data(Qt::DisplayRole).toString();
        painter->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        // The group line is drawn only in the open list, and never on the highlighted row.
        if (text.startsWith(u'_') && m_combo->view()->isVisible() && !selected)
            painter->drawLine(0, r.bottom(), r.right(), r.bottom());
        const QPixmap picture = m_combo->itemPicture(index.row());
        int textLeft = r.left() + 2;
        // Pictures are shown only when the first item carries a non-empty image list; the text
        // then starts 20 px in, past a 16 px picture.
        if (!m_combo->itemData(0, TEditComboBox::ObjectRole).value<TImageList>().isEmpty()) {
            if (!picture.isNull())
                painter->drawPixmap(r.left() + 1, r.top(), picture);
            textLeft = r.left() + 20;
        }
        painter->drawText(QRect(textLeft, r.top() + 1, r.right() - textLeft, r.height() - 1),
                          Qt::AlignLeft | Qt::AlignVCenter, shownText(text));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Rows are at least 18 px high, so a 16 px picture from DefaultValuePictures fits with a
        // margin.
        size.setHeight(qMax(size.height(), 18));
        return size;
    }

private:
    TEditComboBox *m_combo;
};

} // namespace

TEditComboBox::TEditComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setItemDelegate(new ValueItemDelegate(this));
    // The overlay is a child of the combo and stays hidden until a free value is set or the
    // trigger entry is chosen.
    OverlayEdit = new QLineEdit(this);
    OverlayEdit->setFrame(false);
    OverlayEdit->hide();
    // Lets eventFilter swallow keys outside m_allowedChar.
    OverlayEdit->installEventFilter(this);
    connect(OverlayEdit, &QLineEdit::textChanged, this, &TEditComboBox::OnChange);
    // activated fires only on user choices, so the setCurrentIndex calls in SetComboValue do not
    // show or hide the overlay by themselves.
    connect(this, &QComboBox::activated, this, &TEditComboBox::selectionChangedByUser);
    placeOwnedParts();
}

TEditComboBox::~TEditComboBox()
{
    // The unit combo's parent is the combo's parent, not the combo, so it would outlive the combo
    // unless deleted here.
    delete UnitCombo.data();
}

void TEditComboBox::setPbCreateUnitCombo(bool on)
{
    if (on == pbCreateUnitCombo())
        return;
    if (!on) {
        delete UnitCombo.data();
        return;
    }
    // Created disabled; it is enabled when the trigger entry is chosen or when a value with a unit
    // is set.
    UnitCombo = new QComboBox(parentWidget());
    UnitCombo->setEnabled(false);
    connect(UnitCombo.data(), &QComboBox::activated, this, &TEditComboBox::OnChange);
    fillUnits();
    placeOwnedParts();
    UnitCombo->setVisible(isVisible());
}

void TEditComboBox::setPbComboUnitsWidth(int width)
{
    // Widths below 40 are raised to 40, so 25 becomes 40.
    m_unitsWidth = width > 40 ? width : 40;
    placeOwnedParts();
}

void TEditComboBox::setPbzRelUnits(bool on)
{
    m_relUnits = on;
    fillUnits();
}

void TEditComboBox::setPbzAbsUnits(bool on)
{
    m_absUnits = on;
    fillUnits();
}

void TEditComboBox::setPbzPCUnits(bool on)
{
    m_pcUnits = on;
    fillUnits();
}

void TEditComboBox::fillUnits()
{
    if (!UnitCombo)
        return;
    UnitCombo->clear();
    // The order matters: selectionChangedByUser picks index 0, which is "pt" when absolute units
    // are on, else "em", else "%".
    if (m_absUnits)
        UnitCombo->addItems({"pt", "mm", "cm", "in", "pc"});
    if (m_relUnits)
        UnitCombo->addItems({"em", "ex", "px"});
    if (m_pcUnits)
        UnitCombo->addItem(QStringLiteral("%"));
    // No unit is selected after a refill.
    UnitCombo->setCurrentIndex(-1);
}

void TEditComboBox::placeOwnedParts()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The edit leaves room for the drop-down button: width 120 with a 17 px scroll-bar extent
    // gives an edit 96 px wide.
    OverlayEdit->setGeometry(3, 3, qMax(0, width() - scrollBar - 7), qMax(0, height() - 4));
    if (UnitCombo) {
        if (UnitCombo->parentWidget() != parentWidget()) {
            UnitCombo->setParent(parentWidget());
            UnitCombo->setVisible(isVisible());
        }
        // In the parent's coordinates, 3 px right of the combo, with the same top and height.
        UnitCombo->setGeometry(x() + width() + 3, y(), m_unitsWidth, height());
    }
}

void TEditComboBox::showOverlay(const QString &text)
{
    OverlayEdit->setText(text);
    OverlayEdit->show();
    OverlayEdit->raise();
}

void TEditComboBox::hideOverlay(bool clear)
{
    OverlayEdit->hide();
    if (clear)
        OverlayEdit->clear();
}

void TEditComboBox::clearUnit(bool enabled)
{
    if (!UnitCombo)
        return;
    UnitCombo->setCurrentIndex(-1);
    UnitCombo->setEnabled(enabled);
}

void TEditComboBox::selectionChangedByUser()
{
    // Any other entry hides the overlay but keeps its text, so choosing the trigger again brings
    // the typed value back.
    if (m_triggerText.isEmpty() || currentText() != m_triggerText) {
        hideOverlay(false);
        clearUnit(false);
    } else if (m_allowTextBox) {
        showOverlay(OverlayEdit->text());
        if (UnitCombo) {
            UnitCombo->setEnabled(true);
            if (UnitCombo->count() > 0)
                UnitCombo->setCurrentIndex(0);
        }
        OverlayEdit->setFocus();
    }
    emit OnChange();
}

void TEditComboBox::SetComboValue(const QString &value)
{
    // Matching uses ASCII lower case, so a free value also appears lower-cased in the overlay.
    const QString v = AsciiLower(value);
    if (v.isEmpty() || v == u"*reset*") {
        if (count() > 0)
            setCurrentIndex(0);
        hideOverlay(true);
        clearUnit(false);
        return;
    }
    // A preset entry matches with or without its leading "_", in any case.
    const int index = IndexOfItem(this, v);
    if (index >= 0) {
        setCurrentIndex(index);
        hideOverlay(false);
        clearUnit(false);
        return;
    }
    // A value that is not preset falls back to the first entry when free text is not allowed.
    if (!m_allowTextBox) {
        if (count() > 0)
            setCurrentIndex(0);
        return;
    }
    if (!UnitCombo) {
        showOverlay(v);
        return;
    }
    int unit = -1;
    int unitLength = 0;
    // The unit is sought in the last one, then the last two characters, matched exactly. "12px"
    // fails on "x", matches "px" and shows "12"; "50%" matches "%" and shows "50".
    for (int length : {1, 2}) {
        if (v.size() < length)
            continue;
        unit = UnitCombo->findText(v.right(length), Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (unit >= 0) {
            unitLength = length;
            break;
        }
    }
    if (unit >= 0) {
        UnitCombo->setCurrentIndex(unit);
        UnitCombo->setEnabled(true);
        showOverlay(v.left(v.size() - unitLength));
    } else {
        // With no unit found, the whole value goes into the overlay, and the unit combo is enabled
        // with nothing selected.
        showOverlay(v);
        clearUnit(true);
    }
}

QString TEditComboBox::GetComboValue() const
{
    QString text;
    // isHidden reflects only the overlay's own show and hide, so the value is right even while the
    // combo itself is off screen.
    if (!OverlayEdit->isHidden()) {
        text = OverlayEdit->text();
        // For example "12" with unit "px" gives "12px"; with no unit selected it gives just the
        // trimmed number.
        if (UnitCombo)
            text = (text + UnitCombo->currentText()).trimmed();
    } else if (currentIndex() >= 0) {
        text = itemText(currentIndex());
    }
    return shownText(text);
}

QPixmap TEditComboBox::itemPicture(int index) const
{
    const TImageList pictures = itemData(0, ObjectRole).value<TImageList>();
    int picture = 0;
    // The first row gets picture 2, and the last row gets picture 1 when a trigger is set; all
    // others get 0, in the order DefaultValuePictures builds. An index beyond the list gives a
    // null pixmap.
    if (index == 0)
        picture = 2;
    else if (index == count() - 1 && !m_triggerText.isEmpty())
        picture = 1;
    return picture < pictures.size() ? pictures.at(picture) : QPixmap();
}

void TEditComboBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = shownText(option.currentText);
    option.currentIcon = QIcon();
    // The style draws only the frame and button from the cleared option; the picture and text are
    // drawn below.
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                QStyle::SC_ComboBoxEditField, this);
    int textLeft = field.left() + 2;
    if (!itemData(0, ObjectRole).value<TImageList>().isEmpty()) {
        const QPixmap picture = itemPicture(currentIndex());
        if (!picture.isNull())
            painter.drawPixmap(field.left() + 1, field.top() + (field.height() - picture.height()) / 2,
                               picture);
        textLeft = field.left() + 20;
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(textLeft, field.top(), field.right() - textLeft, field.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, option.currentText);
}

void TEditComboBox::resizeEvent(QResizeEvent *event)
{
    QComboBox::resizeEvent(event);
    placeOwnedParts();
}

void TEditComboBox::moveEvent(QMoveEvent *event)
{
    QComboBox::moveEvent(event);
    placeOwnedParts();
}

void TEditComboBox::showEvent(QShowEvent *event)
{
    QComboBox::showEvent(event);
    placeOwnedParts();
    // The unit combo is a sibling, not a child, so it is shown here and hidden in hideEvent along
    // with the combo.
    if (UnitCombo)
        UnitCombo->show();
}

void TEditComboBox::hideEvent(QHideEvent *event)
{
    QComboBox::hideEvent(event);
    if (UnitCombo)
        UnitCombo->hide();
}

void TEditComboBox::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    // After reparenting, placeOwnedParts moves the unit combo to the new parent.
    if (event->type() == QEvent::ParentChange)
        placeOwnedParts();
}

bool TEditComboBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == OverlayEdit && event->type() == QEvent::KeyPress && m_limitChar) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        // Only printable text is checked, so Backspace, arrows and other keys with empty or
        // control text pass. With allowed "0123456789.", typing "a" is swallowed.
        if (!typed.isEmpty() && typed.at(0).unicode() >= ' ') {
            for (QChar c : typed)
                if (!m_allowedChar.contains(c))
                    return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

int IndexOfItem(const QComboBox *combo, const QString &text)
{
    // Returns the first entry equal to Text or "_" plus Text, ignoring case; -1 when none matches.
    const QString underscored = u'_' + text;
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (item.compare(text, Qt::CaseInsensitive) == 0
            || item.compare(underscored, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TImageList DefaultValuePictures()
{
    TImageList pictures;
    // Three 16 px pictures, in the order itemPicture indexes them: 0 for a set value, 1 for the
    // trigger row, 2 for the first row.
    for (int kind = 0; kind < 3; ++kind) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(64, 64, 64), 1));
        switch (kind) {
        case 0: // a set value: a small filled square
            p.setBrush(QColor(40, 90, 170));
            p.drawRect(5, 5, 6, 6);
            break;
        case 1: // opens the text box: three dots
            p.setBrush(QColor(64, 64, 64));
            for (int x : {3, 7, 11})
                p.drawEllipse(QRectF(x, 7, 2, 2));
            break;
        default: // not specified: a crossed-out circle
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(3.5, 3.5, 9, 9));
            p.drawLine(QPointF(5, 11), QPointF(11, 5));
            break;
        }
        pictures << pixmap;
    }
    return pictures;
}
