#pragma once
// The value combo of the format pages: a list of ready CSS values whose
// trigger entry ("Enter Number...") opens a free-text box laid over the
// combo, with an optional list of CSS length units beside it. Entries that
// begin with "_" end a group: a line is drawn under them and the "_" is
// never shown.
#include <QComboBox>
#include <QList>
#include <QPixmap>
#include <QPointer>

class QLineEdit;

// Pictures drawn before the entries when item 0's object holds them:
// picture 2 for item 0, 1 for the trigger entry, 0 for every other item.
using TImageList = QList<QPixmap>;
Q_DECLARE_METATYPE(TImageList)

class TEditComboBox : public QComboBox
{
    Q_OBJECT
public:
    // Item data role that holds an item's object (the image list of item 0).
    static constexpr int ObjectRole = Qt::UserRole;

    explicit TEditComboBox(QWidget *parent = nullptr);
    ~TEditComboBox() override;

    QString pbTriggerText() const { return m_triggerText; }
    void setPbTriggerText(const QString &text) { m_triggerText = text; }
    bool pbLimitChar() const { return m_limitChar; }
    void setPbLimitChar(bool on) { m_limitChar = on; }
    QString pbAllowedChar() const { return m_allowedChar; }
    void setPbAllowedChar(const QString &chars) { m_allowedChar = chars; }
    bool pbCreateUnitCombo() const { return !UnitCombo.isNull(); }
    void setPbCreateUnitCombo(bool on);
    int pbComboUnitsWidth() const { return m_unitsWidth; }
    void setPbComboUnitsWidth(int width);
    bool pbAllowTextBox() const { return m_allowTextBox; }
    void setPbAllowTextBox(bool on) { m_allowTextBox = on; }
    QString pbUnitItems() const { return m_unitItems; }
    void setPbUnitItems(const QString &items) { m_unitItems = items; }
    bool pbzRelUnits() const { return m_relUnits; }
    void setPbzRelUnits(bool on);
    bool pbzAbsUnits() const { return m_absUnits; }
    void setPbzAbsUnits(bool on);
    bool pbzPCUnits() const { return m_pcUnits; }
    void setPbzPCUnits(bool on);

    void SetComboValue(const QString &value);
    QString GetComboValue() const;

    // The free-text box over the combo, and the unit list beside it (null
    // unless pbCreateUnitCombo is set).
    QLineEdit *OverlayEdit = nullptr;
    QPointer<QComboBox> UnitCombo;

    // The picture for an item, as the image list in item 0 says; null when
    // there is none.
    QPixmap itemPicture(int index) const;

signals:
    void OnChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectionChangedByUser();
    void showOverlay(const QString &text);
    void hideOverlay(bool clear);
    void clearUnit(bool enabled);
    void placeOwnedParts();
    void fillUnits();

    QString m_triggerText;
    bool m_limitChar = false;
    QString m_allowedChar;
    int m_unitsWidth = 40;
    bool m_allowTextBox = false;
    QString m_unitItems;
    bool m_relUnits = false;
    bool m_absUnits = false;
    bool m_pcUnits = false;
};

// Index of the entry equal to text or to "_" followed by it, without regard
// to case; -1 when none.
int IndexOfItem(const QComboBox *combo, const QString &text);

// Three small pictures for the value combos: a set value, the entry that
// opens the text box, and "Not Specified".
TImageList DefaultValuePictures();
