#pragma once
// The colour combos of the format pages: filling them from the stored CSS
// colour list, selecting the item of a CSS colour value, adding and
// deleting user colours, and drawing an item with its colour swatch.
#include "uCssColors.h"

#include <QComboBox>
#include <QStyle>

class QPainter;

// Clears the combo and fills it with "Not Specified" and the stored list.
void FillColorCombo(QComboBox *combo);

// Selects the item that matches a CSS colour value, appending its "#RRGGBB"
// form when no item matches (the appended item is not stored). An empty
// value selects item 0; a value that is no colour changes nothing.
void SelectColorItem(const QString &text, QComboBox *combo);

// Appends "#RRGGBB" of the colour, selects it and stores the list; false
// (and nothing changed) when the combo already holds that colour.
bool AddUserColor(QComboBox *combo, TCssColor colour);
// Deletes the selected item, stores the list and selects item 0; false when
// the selected item is no user colour.
bool DeleteUserColor(QComboBox *combo);

// Paints one item: the rectangle in the painter's brush, the colour
// swatch, the line under a group's last item while the list is open, and
// the text without its "_". The painter's pen gives the text colour.
void DrawColorItem(QComboBox *combo, QPainter *painter, int index, const QRect &rect,
                   QStyle::State state);

// A combo box that draws its items, open and closed, with DrawColorItem.
class TCssColorCombo : public QComboBox
{
public:
    explicit TCssColorCombo(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
