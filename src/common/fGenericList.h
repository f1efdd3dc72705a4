#pragma once
// A pop-up pick list placed under a button: a click on a line closes it
// and its close handler reads the choice; a click elsewhere closes it
// without a choice.
#include <QWidget>
#include <functional>

class QListWidget;

class TfrmGenericList : public QWidget
{
    Q_OBJECT
public:
    using TCloseHandler = std::function<void(TfrmGenericList &)>;

    explicit TfrmGenericList(QWidget *Parent = nullptr);

    QListWidget *lstItems;

    void SetItems(const QStringList &List);
    void SetCloseHandler(TCloseHandler Handler) { m_closeHandler = std::move(Handler); }
    // Run when the list goes away, chosen or not (the document window gives
    // its editor the focus back here).
    void SetDeactivateHandler(std::function<void()> Handler) { m_deactivate = std::move(Handler); }
    // Leaves Text alone when nothing is selected.
    void GetSelectedText(QString &Text) const;
    int GetSelectedIndex() const;
    void SetSelectedIndex(int Index);
    // Shows the list with its top-left corner at ScreenPoint, moved back
    // inside the screen when it would stick out. The list frees itself once
    // closed.
    void ShowAt(QPoint ScreenPoint);

protected:
    void closeEvent(QCloseEvent *Event) override;
    void hideEvent(QHideEvent *Event) override;

private:
    void lineClicked();
    void mouseOverLine(QPoint Pos);

    TCloseHandler m_closeHandler;
    std::function<void()> m_deactivate;
    bool m_chosen = false;
    bool m_deactivated = false;
};
