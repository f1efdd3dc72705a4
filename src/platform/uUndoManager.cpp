/*
 * Keeps the undo and redo stacks of units and replays them on the target buffer. The buffer
 * reports each change through record, which adds it to the open group or makes a one-step unit.
 * endGroup closes a group into one unit or merges it into the previous one. undoTo and redoTo move
 * units between the stacks, and m_mergeBarrier stops merging across an undo, a redo, an ungrouped
 * change or clear.
 */
#include "uUndoManager.h"

#include "uTextBuffer.h"

namespace vantor {

QString undoDescriptionText(int id)
{
    switch (id) {
    case UndoTyping: return QStringLiteral("Typing");
    case UndoDelete: return QStringLiteral("Delete");
    case UndoInsert: return QStringLiteral("Insert");
    case UndoReplace: return QStringLiteral("Replace");
    case UndoPaste: return QStringLiteral("Paste");
    case UndoCut: return QStringLiteral("Cut");
    case UndoDragDrop: return QStringLiteral("Drag and Drop");
    case UndoFormat: return QStringLiteral("Format");
    // Unknown identifiers fall back to the generic "Edit".
    default: return QStringLiteral("Edit");
    }
}

UndoManager::~UndoManager()
{
    // Tells the buffer to drop its pointer to this manager before the manager goes.
    if (m_target)
        m_target->setUndoManager(nullptr);
}

QString UndoManager::undoDescription(int index) const
{
    if (index < 0 || index >= m_undo.size())
        return {};
    // The newest unit sits at the back: with three units, index 0 reads m_undo[2].
    return m_undo[m_undo.size() - 1 - index].description;
}

QString UndoManager::redoDescription(int index) const
{
    if (index < 0 || index >= m_redo.size())
        return {};
    return m_redo[m_redo.size() - 1 - index].description;
}

void UndoManager::apply(const Unit &unit, bool reverse)
{
    if (!m_target)
        return;
    if (reverse) {
        // Undo walks the steps last to first and turns each around: an insertion is deleted at its
        // position, and a deletion is inserted back.
        for (auto it = unit.steps.crbegin(); it != unit.steps.crend(); ++it) {
            if (it->insert)
                m_target->applyStep(false, it->position, it->text);
            else
                m_target->applyStep(true, it->position, it->text);
        }
    } else {
        for (const Step &s : unit.steps)
            m_target->applyStep(s.insert, s.position, s.text);
    }
}

bool UndoManager::undoTo(int index)
{
    // Refused while a group is open; an index past the stack leaves both stacks untouched.
    if (index < 0 || index >= m_undo.size() || !m_target || m_depth > 0)
        return false;
    for (int i = 0; i <= index; ++i) {
        Unit unit = m_undo.takeLast();
        apply(unit, true);
        m_redo.append(std::move(unit));
    }
    // The barrier keeps the next typing from merging into the unit just moved.
    m_mergeBarrier = true;
    m_target->notifyUndoRedo();
    return true;
}

bool UndoManager::redoTo(int index)
{
    if (index < 0 || index >= m_redo.size() || !m_target || m_depth > 0)
        return false;
    for (int i = 0; i <= index; ++i) {
        Unit unit = m_redo.takeLast();
        apply(unit, false);
        m_undo.append(std::move(unit));
    }
    m_mergeBarrier = true;
    m_target->notifyUndoRedo();
    return true;
}

void UndoManager::beginGroup(const QString &description, bool mergeable)
{
    // Only the outermost call starts a unit; inner calls only deepen it, so their descriptions are
    // dropped.
    if (m_depth++ == 0) {
        m_open = Unit();
        m_open.description = description;
        m_open.mergeable = mergeable;
    }
}

bool UndoManager::tryMerge(const Unit &unit)
{
    if (m_mergeBarrier || !unit.mergeable || m_undo.isEmpty() || unit.steps.size() != 1)
        return false;
    Unit &prev = m_undo.last();
    if (!prev.mergeable || prev.description != unit.description || prev.steps.isEmpty())
        return false;
    const Step &s = unit.steps.first();
    Step &p = prev.steps.last();
    if (s.insert != p.insert)
        return false;
    // An insertion merges when it starts where the previous one ended and neither crosses a line
    // break: "ab" at 10, then "c" at 12, gives "abc" at 10.
    if (s.insert) {
        if (s.text.contains(QLatin1Char('\n')) || p.text.endsWith(QLatin1Char('\n'))
            || p.position + p.text.size() != s.position)
            return false;
        p.text += s.text;
        return true;
    }
    // Removing "x" at 9 right after "y" was removed at 10 gives "xy" at 9.
    if (s.position + s.text.size() == p.position) { // backspace
        p.position = s.position;
        p.text = s.text + p.text;
        return true;
    }
    if (s.position == p.position) { // delete key
        p.text += s.text;
        return true;
    }
    return false;
}

void UndoManager::endGroup()
{
    // An unmatched end is ignored.
    if (m_depth == 0 || --m_depth > 0)
        return;
    Unit unit = std::move(m_open);
    m_open = Unit();
    // An empty group leaves no unit and keeps the barrier as it was.
    if (unit.steps.isEmpty())
        return;
    if (!tryMerge(unit))
        m_undo.append(std::move(unit));
    // Clearing the barrier lets the next mergeable group join this unit.
    m_mergeBarrier = false;
}

void UndoManager::record(const Step &step)
{
    // Any new change drops the redo stack.
    m_redo.clear();
    if (m_depth > 0) {
        m_open.steps.append(step);
        return;
    }
    // Outside a group each step becomes its own unmergeable unit, and the barrier keeps the next
    // group from merging into it.
    Unit unit;
    unit.description = undoDescriptionText(step.insert ? UndoTyping : UndoDelete);
    unit.steps.append(step);
    m_undo.append(std::move(unit));
    m_mergeBarrier = true;
}

void UndoManager::clear()
{
    m_undo.clear();
    m_redo.clear();
    m_open = Unit();
    // Resetting the depth drops a group that is still open.
    m_depth = 0;
    m_mergeBarrier = true;
}

} // namespace vantor
