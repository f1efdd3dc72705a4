#pragma once
// The URL box of the preview window: a combo box whose list is the history
// of visited addresses, stored as the values "URL0", "URL1", ... of one
// registry key below HKEY_CURRENT_USER, with inline completion while typing.
#include <QComboBox>

class TURLHistory : public QComboBox
{
    Q_OBJECT
public:
    explicit TURLHistory(QWidget *Parent = nullptr);

    QString RegistryKey;

    // Call once the form has set RegistryKey: reads the stored history.
    void Loaded();
    void LoadHistory();
    void SaveHistory();
    void AddURL(const QString &URL);
    void AddCurrentURL() { AddURL(currentText()); }
    QString FindCompletion(const QString &Typed) const;

signals:
    void OnKeyUp(int Key);

protected:
    void keyReleaseEvent(QKeyEvent *Event) override;

private:
    QStringList items() const;
};
