#pragma once
// The host of the editor control: an editor widget whose key messages pass
// a hook before the control's own key bindings and before the form's
// shortcuts, and whose properties can be set by dispatch id.
#include <QKeyEvent>
#include <QVariant>

#include <Qsci/qsciscintilla.h>

#include <functional>

class TPeldOleControl : public QsciScintilla
{
    Q_OBJECT
public:
    // Sees every key message (press and release) while the control is
    // active; setting Handled stops the key: it reaches neither the
    // control nor the form's shortcuts.
    using TPreTranslateKeyEvent = std::function<void(QKeyEvent *Msg, bool &Handled)>;
    TPreTranslateKeyEvent OnPreTranslateKey;

    explicit TPeldOleControl(QWidget *parent = nullptr);

    void SetIntegerProp(int DispId, int Value) { SetDispatchProperty(DispId, QVariant(Value)); }
    int GetIntegerProp(int DispId) const { return GetDispatchProperty(DispId).toInt(); }

    virtual void SetDispatchProperty(int DispId, const QVariant &Value) { Q_UNUSED(DispId); Q_UNUSED(Value); }
    virtual QVariant GetDispatchProperty(int DispId) const { Q_UNUSED(DispId); return {}; }

protected:
    // The control is in place and active: it shows a document.
    virtual bool IsInPlaceActive() const { return true; }
    bool event(QEvent *e) override;

private:
    bool windowActionTakes(const QKeyEvent &key) const;

    bool m_overridePending = false;
    bool m_overrideHandled = false;
    int m_overrideKey = 0;
};
