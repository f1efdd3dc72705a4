#pragma once
// The undo journal of a text buffer. Scintilla keeps no descriptions and
// cannot enumerate its undo actions, so the buffer records every change
// here instead: units with a description, each a list of insertions and
// deletions in character positions.
#include <QString>
#include <QVector>

namespace vantor {

class TextBuffer;

// Description identifiers passed as the last argument of the buffer's
// replace and insert operations.
enum UndoDescription {
    UndoTyping = 0,
    UndoDelete = 1,
    UndoInsert = 2,
    UndoReplace = 3,
    UndoPaste = 4,
    UndoCut = 5,
    UndoDragDrop = 6,
    UndoFormat = 7,
};

QString undoDescriptionText(int id);

class UndoManager
{
public:
    struct Step
    {
        bool insert = true;
        int position = 0;
        QString text;
    };
    struct Unit
    {
        QString description;
        QVector<Step> steps;
        bool mergeable = false;
    };

    UndoManager() = default;
    ~UndoManager();
    UndoManager(const UndoManager &) = delete;
    UndoManager &operator=(const UndoManager &) = delete;

    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }
    // Index 0 is the most recent unit; empty text when there is no such unit.
    QString undoDescription(int index) const;
    QString redoDescription(int index) const;

    // Undoes (redoes) every unit from the most recent down to and including
    // the one at index; nothing when index lies past the last unit.
    bool undoTo(int index);
    bool redoTo(int index);
    bool undo() { return undoTo(0); }
    bool redo() { return redoTo(0); }

    // Every change between begin and end becomes one unit. Groups nest; the
    // outermost description wins. A mergeable group (typing, deleting keys)
    // joins the previous unit when it continues it.
    void beginGroup(const QString &description, bool mergeable = false);
    void endGroup();
    int groupDepth() const { return m_depth; }

    void clear();

    // Called by the buffer for each change it makes while recording.
    void record(const Step &step);

    // The buffer that undo and redo edit (set by TextBuffer::setUndoManager).
    void setTarget(TextBuffer *buffer) { m_target = buffer; }
    TextBuffer *target() const { return m_target; }

private:
    void apply(const Unit &unit, bool reverse);
    bool tryMerge(const Unit &unit);

    QVector<Unit> m_undo;
    QVector<Unit> m_redo;
    Unit m_open;
    int m_depth = 0;
    bool m_mergeBarrier = true;
    TextBuffer *m_target = nullptr;
};

} // namespace vantor
