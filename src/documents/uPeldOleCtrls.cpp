#include "uPeldOleCtrls.h"

TPeldOleControl::TPeldOleControl(QWidget *parent) : QsciScintilla(parent) {}

bool TPeldOleControl::event(QEvent *e)
{
    const QEvent::Type type = e->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
        || !IsInPlaceActive())
        return QsciScintilla::event(e);

    auto *key = static_cast<QKeyEvent *>(e);
    bool handled = false;
    if (type == QEvent::KeyPress && m_overridePending && m_overrideKey == key->key()) {
        // The hook already saw this key as a shortcut override.
        handled = m_overrideHandled;
    } else {
        try {
            if (OnPreTranslateKey)
                OnPreTranslateKey(key, handled);
        } catch (...) {
            handled = false;
        }
    }
    if (type == QEvent::ShortcutOverride) {
        m_overridePending = true;
        m_overrideHandled = handled;
        m_overrideKey = key->key();
        if (handled) {
            // Accepting the override keeps the form's shortcuts away; the
            // key press that follows is swallowed below.
            e->accept();
            return true;
        }
        return QsciScintilla::event(e);
    }
    m_overridePending = false;
    if (handled) {
        e->accept();
        return true;
    }
    return QsciScintilla::event(e);
}
