/*
 * A history combo box that loads visited URLs from a registry key, adds new ones through
 * AddURLToList, writes the whole list back each time, and completes the typed address inline when
 * a key is released. The form sets RegistryKey and then calls Loaded; without a key, loading and
 * saving do nothing.
 */
#include "uURLHistory.h"

#include "uControlRules.h"
#include "uRegistry.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The keys the completion answers: letters, keypad keys and F1 to F11.
bool completesOn(const QKeyEvent *event)
{
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return true;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F11)
        return true;
    return (event->modifiers() & Qt::KeypadModifier) != 0;
}
}

TURLHistory::TURLHistory(QWidget *Parent) : QComboBox(Parent)
{
    setEditable(true);
    // Entered text is never inserted by the box itself; the list changes through LoadHistory and
    // AddURL.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    // The box completes itself; Qt's own completer would fight it.
    setCompleter(nullptr);
}

QStringList TURLHistory::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list << itemText(i);
    return list;
}

void TURLHistory::Loaded() { LoadHistory(); }

void TURLHistory::LoadHistory()
{
    if (RegistryKey.isEmpty())
        return;
    // The typed text is saved before clear and restored afterwards, so reloading does not wipe
    // what the user is typing.
    const QString text = currentText();
    clear();
    TRegistry reg(HKEY_CURRENT_USER);
    if (reg.KeyExists(RegistryKey) && reg.OpenKey(RegistryKey, false)) {
        // Every string or expandable-string value is read, whatever its name, in the order the
        // registry lists them; empty values are skipped.
        for (const QString &name : reg.GetValueNames()) {
            const TRegDataType type = reg.GetDataType(name);
            if (type != rdString && type != rdExpandString)
                continue;
            const QString url = reg.ReadString(name);
            if (!url.isEmpty())
                addItem(url);
        }
    }
    setEditText(text);
}

void TURLHistory::SaveHistory()
{
    if (RegistryKey.isEmpty())
        return;
    TRegistry reg(HKEY_CURRENT_USER);
    // Deleting the key first drops old values beyond the new count before URL0, URL1, ... are
    // written.
    reg.DeleteKey(RegistryKey);
    if (!reg.OpenKey(RegistryKey, true))
        return;
    for (int i = 0; i < count(); ++i)
        reg.WriteString(QStringLiteral("URL%1").arg(i), itemText(i));
}

void TURLHistory::AddURL(const QString &URL)
{
    const QString text = currentText();
    QStringList list = items();
    AddURLToList(list, URL);
    clear();
    addItems(list);
    setEditText(text);
    SaveHistory();
}

QString TURLHistory::FindCompletion(const QString &Typed) const { return FindURLCompletion(items(), Typed); }

void TURLHistory::keyReleaseEvent(QKeyEvent *Event)
{
    QLineEdit *edit = lineEdit();
    if (edit && (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)) {
        edit->deselect();
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
    } else if (edit && Event->key() != Qt::Key_Delete && completesOn(Event)) {
        const QString text = edit->text();
        const int caret = edit->cursorPosition();
        const QString typedProtocol = SplitURLProtocol(text).Protocol;
        const QString found = FindCompletion(text);
        if (!found.isEmpty()) {
            const QString completed = typedProtocol + found;
            edit->setText(completed);
            // A negative length selects from the end back to the caret, leaving the added tail
            // selected so the next keystroke replaces it: a text 11 long with the caret at 3
            // selects its last 8 characters.
            edit->setSelection(static_cast<int>(completed.size()), caret - static_cast<int>(completed.size()));
        }
    }
    // OnKeyUp is sent for every released key, before the base class handles it.
    emit OnKeyUp(Event->key());
    QComboBox::keyReleaseEvent(Event);
}
