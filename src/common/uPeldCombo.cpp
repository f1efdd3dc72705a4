/*
 * Turns an editable combo box into a history of typed text. Pressing Enter or leaving the box can
 * add the current text as an item, and the whole item list can be saved as one comma-joined string
 * value and read back by ReadFromRegistry. The Options flags choose which of those events add and
 * which save, and nothing is read or saved unless RegStore is set. Loaded should run after
 * RegPath, RegValue and the flags are set, because reading replaces every item. Chosen items can
 * move to the top, and typed characters must pass PeldComboKeyAllowed before the box sees them.
 */
#include "uPeldCombo.h"

#include "uCommaText.h"
#include "uControlRules.h"
#include "uRegistry.h"
#include "uUiServices.h"

#include <QKeyEvent>
#include <QLineEdit>

TPeldCombo::TPeldCombo(QWidget *Parent) : QComboBox(Parent)
{
    setEditable(true);
    // The base box never adds typed text itself; only AddHistoryItem does.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, &TPeldCombo::itemChosen);
}

// A negative count is taken as its size, so -5 keeps 5 items; 0 means no limit.
void TPeldCombo::SetMaxItems(int Value) { m_maxItems = Value < 0 ? -Value : Value; }

void TPeldCombo::SetRegPath(const QString &Value)
{
    // Prefixes a backslash when missing, so "Software\App" is stored as "\Software\App".
    m_regPath = Value.startsWith(u'\\') ? Value : u'\\' + Value;
}

void TPeldCombo::Loaded() { ReadFromRegistry(); }

void TPeldCombo::ReadFromRegistry()
{
    if (!RegStore)
        return;
    TRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey(m_regPath, true))
        return;
    QString stored;
    if (reg.GetDataType(m_regValue) == rdString || reg.GetDataType(m_regValue) == rdExpandString)
        stored = reg.ReadString(m_regValue);
    // Stored text that is missing or of another type gives an empty list, which clears the box.
    clear();
    addItems(CommaTextSplit(stored));
    TrimToMaxItems();
    if (count() > 0)
        setCurrentIndex(0);
}

void TPeldCombo::AddHistoryItem(const QString &Text)
{
    if (Text.isEmpty())
        return;
    // MatchFixedString ignores case, so "abc" counts as a duplicate of "ABC".
    if (PreventDuplicates && findText(Text, Qt::MatchFixedString) >= 0)
        return;
    // Adding the first item to an empty editable box selects it and overwrites the edit text, so
    // the typed text is kept and restored.
    const QString kept = currentText();
    addItem(Text);
    // The new item is added at the end and then moved to index 0, so the newest entry comes first.
    if (MoveSelectedToTop) {
        removeItem(count() - 1);
        insertItem(0, Text);
    }
    setEditText(kept);
}

void TPeldCombo::TrimToMaxItems()
{
    // Removes items from the end, which drops the oldest entries when new ones go in at the top.
    if (m_maxItems > 0)
        while (count() > m_maxItems)
            removeItem(count() - 1);
}

void TPeldCombo::SaveToRegistry()
{
    if (m_regPath.isEmpty() || m_regValue.isEmpty()) {
        UiServices().ShowError(QStringLiteral(
            "Internal PeldCombo Error : You have called WriteToRegistry while the RegPath or RegValue properties are blank."));
        return;
    }
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    TRegistry reg(HKEY_CURRENT_USER);
    if (reg.OpenKey(m_regPath, true))
        reg.WriteString(m_regValue, CommaTextJoin(items));
}

void TPeldCombo::itemChosen(int Index)
{
    // Index 0 is already on top, so it is not moved.
    if (MoveSelectedToTop && Index > 0) {
        const QString text = itemText(Index);
        removeItem(Index);
        insertItem(0, text);
        setCurrentIndex(0);
    }
    emit OnClick();
}

void TPeldCombo::keyPressEvent(QKeyEvent *Event)
{
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        if (Options & scAddOnCR) {
            AddHistoryItem(currentText());
            TrimToMaxItems();
        }
        if (RegStore && (Options & scWriteOnCR))
            SaveToRegistry();
        // Enter is consumed here and never reaches the base box.
        Event->accept();
        return;
    }
    const QString text = Event->text();
    if (text.size() == 1 && (text.at(0).isPrint() || text.at(0) == QChar(KeyBackspace))) {
        // A rejected key is accepted and dropped, and OnKeyPress fires only for keys that were
        // allowed.
        if (!PeldComboKeyAllowed(text.at(0), AllowChars, BlockChars)) {
            Event->accept();
            return;
        }
        emit OnKeyPress(text.at(0));
    }
    QComboBox::keyPressEvent(Event);
}

void TPeldCombo::focusOutEvent(QFocusEvent *Event)
{
    // OnExit fires before the text is added or saved.
    QComboBox::focusOutEvent(Event);
    emit OnExit();
    if (Options & scAddOnExit)
        AddHistoryItem(currentText());
    if (RegStore && (Options & scWriteOnExit))
        SaveToRegistry();
}
