#include "uPeldOleCtrls.h"

#include <QAction>

TPeldOleControl::TPeldOleControl(QWidget *parent) : QsciScintilla(parent) {}

// The editor binds keys of its own (Ctrl+U turns the selection to lower
// case); where an enabled command of the window has the same key, as a menu
// entry shows it, the command wins.
bool TPeldOleControl::windowActionTakes(const QKeyEvent &key) const
{
    const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods == Qt::NoModifier && !(key.key() >= Qt::Key_F1 && key.key() <= Qt::Key_F35))
        return false;
    const QKeySequence pressed(key.keyCombination());
    const QWidget *top = window();
    for (const QAction *action : top->findChildren<QAction *>())
        if (action->isEnabled() && action->shortcuts().contains(pressed))
            return true;
    return false;
}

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
        if (windowActionTakes(*key)) {
            // Left unaccepted, the key goes to the window's command.
            e->ignore();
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
