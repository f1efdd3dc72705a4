/*
 * Fills the colour combos from the stored colour list, selects or appends the item for a CSS
 * colour value, adds and deletes user colours, and draws each item as a swatch beside its text.
 * Adding or deleting an item rewrites the stored list from the combo's items 1 to last, so the
 * combo and the store stay alike. DrawColorItem takes its background from the painter's brush and
 * its text colour from the pen. The list delegate sets both before calling it for the open list,
 * and TCssColorCombo::paintEvent does the same for the closed combo.
 */
#include "uCssColorCombo.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace {

QStringList itemTexts(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Item 0 ("Not Specified") is dropped by ColorListText, so only the colour entries are saved.
void storeList(const QComboBox *combo)
{
    SaveColorList(ColorListText(itemTexts(combo)));
}

// The colour value keeps red in its lowest byte, while QColor takes the channels apart: 0x0080FF
// gives red 255, green 128 and blue 0.
QColor toQColor(TCssColor colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The swatch colour of an item text; false when the text names no colour.
bool swatchColour(const QString &text, TCssColor *colour)
{
    if (ColorIdentToColor(text, colour))
        return true;
    // A group's last entry starts with "_"; the colour is read from the rest, as hex when "#"
    // follows, else as an identifier: "_yellow" gives yellow, "_#FF0000" gives red.
    if (text.startsWith(u'_')) {
        if (text.size() > 1 && text.at(1) == u'#') {
            *colour = HexToColor(text.mid(2));
            return true;
        }
        return ColorIdentToColor(text.mid(1), colour);
    }
    if (text.startsWith(u'#')) {
        *colour = HexToColor(text);
        return true;
    }
    return false;
}

class ColorItemDelegate : public QStyledItemDelegate
{
public:
    explicit ColorItemDelegate(QComboBox *combo)
        : QStyledItemDelegate(combo), m_combo(combo)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // DrawColorItem fills with the brush and writes with the pen, so both are set here from
        // the row's selected state; save and restore keep them from reaching the next row.
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setBrush(selected ? option.palette.highlight() : option.palette.base());
        painter->setPen(selected ? option.palette.highlightedText().color()
                                 : option.palette.text().color());
        DrawColorItem(m_combo, painter, index.row(), option.rect, option.state);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // At least 20 pixels high: the swatch is inset 3 pixels at top and bottom, which leaves it
        // 14 pixels, as high as it is wide.
        size.setHeight(qMax(size.height(), 20));
        return size;
    }

private:
    QComboBox *m_combo;
};

} // namespace

void FillColorCombo(QComboBox *combo)
{
    combo->clear();
    combo->addItem(NotSpecifiedText);
    combo->addItems(LoadColorList().split(u','));
}

void SelectColorItem(const QString &text, QComboBox *combo)
{
    if (text.isEmpty()) {
        combo->setCurrentIndex(0);
        return;
    }
    // The text is first matched as written, so "Red" finds "red" or "_red"; only when that fails
    // is it brought to #rrggbb form.
    int index = IndexOfColorItem(itemTexts(combo), text);
    if (index >= 0) {
        combo->setCurrentIndex(index);
        return;
    }
    const QString normalised = NormalizeCssColor(text);
    if (normalised.isEmpty())
        return;
    index = IndexOfColorItem(itemTexts(combo), normalised);
    // "#f08" becomes "#ff0088", matched without regard to case, and is appended as "#FF0088" when
    // no item holds it.
    if (index < 0) {
        combo->addItem(normalised.toUpper());
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
}

bool AddUserColor(QComboBox *combo, TCssColor colour)
{
    const QString entry = u'#' + ColorToHex(colour);
    // The test ignores case and also matches the "_" form, so "#FF0000" is refused when "#ff0000"
    // or "_#FF0000" is listed.
    if (IndexOfColorItem(itemTexts(combo), entry) >= 0)
        return false;
    combo->addItem(entry);
    combo->setCurrentIndex(combo->count() - 1);
    storeList(combo);
    return true;
}

bool DeleteUserColor(QComboBox *combo)
{
    const int index = combo->currentIndex();
    // Refused when nothing is selected (-1), for "Not Specified", and for any text found in the
    // default list.
    if (index < 0 || !IsUserColorItem(combo->itemText(index)))
        return false;
    combo->removeItem(index);
    storeList(combo);
    combo->setCurrentIndex(0);
    return true;
}

void DrawColorItem(QComboBox *combo, QPainter *painter, int index, const QRect &rect,
                   QStyle::State state)
{
    const QString text = combo->itemText(index);
    const QBrush background = painter->brush();
    painter->fillRect(rect, background);

    const QRect swatch(rect.left() + 3, rect.top() + 3, 14, qMax(0, rect.height() - 6));
    TCssColor colour = 0;
    // Texts that name no colour, such as "Not Specified", get a swatch in the background colour,
    // so only its black outline shows.
    const QColor fill = swatchColour(text, &colour) ? toQColor(colour) : background.color();
    painter->fillRect(swatch, fill);
    painter->save();
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    // The outline is one pixel smaller so that its right and bottom edges fall on the swatch and
    // not beyond it.
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    painter->restore();

    // The group line appears only in the open list and not on the highlighted row; the closed
    // combo passes State_Selected, which keeps it out.
    if (text.startsWith(u'_') && combo->view()->isVisible() && !(state & QStyle::State_Selected))
        painter->drawLine(0, rect.bottom(), rect.right(), rect.bottom());

    const QString shown = text.startsWith(u'_') ? text.mid(1) : text;
    // The text starts 20 pixels in: 3 before the swatch, 14 for it, 3 after.
    painter->drawText(QRect(rect.left() + 20, rect.top() + 2, qMax(0, rect.width() - 20),
                            qMax(0, rect.height() - 2)),
                      Qt::AlignLeft | Qt::AlignVCenter, shown);
}

TCssColorCombo::TCssColorCombo(QWidget *parent)
    : QComboBox(parent)
{
    setItemDelegate(new ColorItemDelegate(this));
}

void TCssColorCombo::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws only the frame and arrow; text and icon are cleared so that DrawColorItem
    // can draw the item in the edit field instead.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() < 0)
        return;
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                QStyle::SC_ComboBoxEditField, this);
    painter.setBrush(palette().base());
    painter.setPen(palette().color(QPalette::Text));
    // The closed combo shows one item; no group line belongs there.
    DrawColorItem(this, &painter, currentIndex(), field, QStyle::State_Selected);
}
