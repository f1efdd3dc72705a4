#pragma once
// A combo box that keeps a history of what the user typed, filters keys and
// stores the history as comma text in one registry value below
// HKEY_CURRENT_USER.
#include <QComboBox>

enum TPeldComboOption { scAddOnExit = 1, scAddOnCR = 2, scWriteOnExit = 4, scWriteOnCR = 8 };

class TPeldCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit TPeldCombo(QWidget *Parent = nullptr);

    bool PreventDuplicates = false;
    QString BlockChars;
    QString AllowChars;
    bool RegStore = false;
    bool MoveSelectedToTop = false;
    int Options = 0; // TPeldComboOption flags

    int MaxItems() const { return m_maxItems; }
    void SetMaxItems(int Value);
    QString Version() const { return QStringLiteral("1.05"); }
    void SetVersion(const QString &) {}
    QString RegPath() const { return m_regPath; }
    void SetRegPath(const QString &Value);
    QString RegValue() const { return m_regValue; }
    void SetRegValue(const QString &Value) { m_regValue = Value; }

    // Call once the form has set the properties: reads the stored history.
    void Loaded();
    void ReadFromRegistry();
    void AddHistoryItem(const QString &Text);
    void TrimToMaxItems();
    void WriteToRegistry() { SaveToRegistry(); }

signals:
    void OnClick();
    void OnExit();
    void OnKeyPress(QChar Key);

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;

private:
    void SaveToRegistry();
    void itemChosen(int Index);

    int m_maxItems = 0;
    QString m_regPath = QStringLiteral("\\");
    QString m_regValue;
};
