#pragma once
// An edit box that can be limited to numbers within bounds, can carry a
// browse button that fills it from a file dialog, and can store its text in
// the registry (scrambled when the box masks its text).
#include <QLineEdit>

class QToolButton;

enum TPeldGlyph { sgOpen, sgSave };
enum TPeldEditOption { seOnExit = 1, seOnCarriageReturn = 2, seOnChange = 4 };

class TPeldEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TPeldEdit(QWidget *Parent = nullptr);
    ~TPeldEdit() override;

    bool NumericOnly = false;
    QString BlockChars;
    QString AllowChars;
    QString FileBrowserInitDirRegPath;
    QString FileBrowserInitDirRegValue;
    TPeldGlyph FileGlyph = sgOpen;
    bool RegStore = false;
    int Max = 0;
    int Min = 0;
    int Options = 0; // TPeldEditOption flags
    QString FileFilter;
    QString FileDefaultExt;
    int DecimalPlaces = 0;

    bool AllowDecimal() const { return m_allowDecimal; }
    void SetAllowDecimal(bool Value);
    QString Version() const { return QStringLiteral("1.4"); }
    void SetVersion(const QString &) {}
    QString RegPath() const { return m_regPath; }
    void SetRegPath(const QString &Value);
    QString RegValue() const { return m_regValue; }
    void SetRegValue(const QString &Value) { m_regValue = Value; }
    bool FileBrowser() const { return m_browse != nullptr; }
    void SetFileBrowser(bool Value);
    QToolButton *BrowseButton() const { return m_browse; }

    // Call once the form has set the properties: reads the stored text.
    void Loaded();
    void ReadFromRegistry();
    void WriteToRegistry();
    int GetIntValue() const;
    void BrowseButtonClick();

signals:
    void OnChange();
    void OnExit();
    void OnKeyPress(QChar Key);

protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void moveEvent(QMoveEvent *Event) override;
    void changeEvent(QEvent *Event) override;

private:
    void textEdited();
    void placeButton();

    bool m_allowDecimal = false;
    QString m_regPath;
    QString m_regValue;
    QToolButton *m_browse = nullptr;
};
