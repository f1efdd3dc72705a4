#pragma once
// One text buffer per document: a Scintilla document held by a hidden
// editor, so documents that are not shown can still be read and edited.
// Positions and counts at this interface are character indexes (UTF-16
// units of QString), first character 0, whatever Scintilla counts inside.
#include "uTextEncoding.h"
#include "uUndoManager.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>
#include <memory>

class QsciDocument;
class QsciScintilla;

namespace vantor {

// Receiver of a buffer's change notifications. The event interface has 21
// places; each call passes the place (1..21) and up to four integers.
// The buffer sends, after every change of the text, in this order:
//   16 (position, inserted count)            for an insertion,
//   19 (position, removed count, lines delta) for a removal,
//   15 (first line, last line, lines delta),
//   17 (position, removed count, inserted count, lines delta),
// and place 18 (no arguments) after an undo or redo step and after a load.
// The notifications of a change made through this class arrive before its
// call returns; those of a change typed in a view arrive when the view's
// edit is complete (at the latest from the event loop).
class TextBufferEvents
{
public:
    virtual ~TextBufferEvents() = default;
    // Returns 0 for success, a failure code otherwise.
    virtual int bufferEvent(int place, int a1, int a2, int a3, int a4) = 0;
};

// The line ends of a buffer: what Enter, a paste and every inserted text
// get, so that a document keeps one kind.
enum class LineEnd { CrLf, Lf, Cr };

// The kind that ends most lines of Text (on a tie, the one met first);
// Fallback when the text has no line end.
LineEnd detectLineEnd(const QString &text, LineEnd fallback);
// Text with every line end (CR LF, LF or a lone CR) written as Kind.
QString convertLineEnds(const QString &text, LineEnd kind);
QString lineEndText(LineEnd kind);

struct FileResult
{
    bool ok = false;
    bool outOfMemory = false;
    // A save found characters the file's encoding cannot hold and wrote
    // the file, and will write it from now on, as UTF-8.
    bool encodingChanged = false;
    QString error;
};

class TextBuffer : public QObject
{
    Q_OBJECT
public:
    explicit TextBuffer(QObject *parent = nullptr);
    ~TextBuffer() override;

    // The Scintilla document, for the editor views that show this buffer.
    QsciDocument document() const;

    int length() const;
    QString text() const;
    // Count characters from start; the range is clipped to the text.
    QString textRange(int start, int count) const;
    QChar charAt(int position) const;

    // Replaces count characters at start by text (count 0 inserts); the
    // line ends of text are made the buffer's own first. With
    // undoFlag 1 the change is one undo unit described by description
    // (an UndoDescription); with 0 it is not recorded.
    bool replace(int start, int count, const QString &text, int undoFlag = 1,
                 int description = UndoReplace);
    bool insert(int position, const QString &text, int undoFlag = 1,
                int description = UndoInsert);

    int lineCount() const;
    int lineFromPosition(int position) const;
    int lineStart(int line) const;
    // Characters of the line without its line end.
    int lineLength(int line) const;

    // Word queries: a word is a run of letters, digits and "_"; at a blank
    // or another character the run of that class counts as the word.
    bool wordRange(int position, int *start, int *length) const;
    bool wordEnd(int position, int *end) const;
    bool wordStart(int position, int *start) const;

    // Loads the whole file into the buffer. On any failure the buffer keeps
    // what it held and the error text says why.
    FileResult load(const QString &path);
    // Writes the text in the encoding it was read in (new text: UTF-8),
    // beside the old file and renamed over it, so a failure keeps the old one.
    FileResult save(const QString &path);
    TextEncoding encoding() const { return m_encoding; }
    void setEncoding(TextEncoding e) { m_encoding = e; }

    // Replaces the whole text without recording undo (a fresh text). The
    // buffer's line ends become the text's own; a text without any keeps
    // the buffer's.
    void resetText(const QString &text);

    // Enter and pastes in every view, and every replace() and insert(),
    // write this kind of line end. Setting it does not touch the text. A
    // new buffer writes CR LF, as the program's own templates do. A view
    // that attaches the document sets the mode to its own: set it again
    // after attaching.
    LineEnd lineEnd() const { return m_lineEnd; }
    void setLineEnd(LineEnd kind);

    UndoManager *undoManager() const { return m_undo; }
    void setUndoManager(UndoManager *undo);

    quint32 advise(TextBufferEvents *sink);
    bool unadvise(quint32 cookie);

    // Conversions for the views: Scintilla byte positions to and from
    // character positions of this buffer.
    int bytePosition(int charPosition) const;
    int charPosition(int bytePosition) const;
    int byteLength() const;

    // Used by the undo journal to replay a step; recorded nowhere.
    void applyStep(bool insert, int position, const QString &text);
    void notifyUndoRedo();

    // Sends the notifications of the changes made since the last call.
    void flushChanges();
    // Counts every change as it happens (before its notifications).
    quint64 changeCount() const { return m_changeCount; }

signals:
    // After every change of the text (any view or call).
    void textChanged(int position, int removed, int added, int linesDelta);

private:
    // Replaces the whole text by UTF-8 bytes without recording undo.
    void resetBytes(const char *utf8, qsizetype size);
    void onModified(int position, int type, const char *text, int length);
    void scheduleFlush();
    long send(unsigned int msg, unsigned long w = 0, long l = 0) const;
    void fire(int place, int a1 = 0, int a2 = 0, int a3 = 0, int a4 = 0);

    QsciScintilla *m_holder = nullptr;
    UndoManager *m_undo = nullptr;
    std::map<quint32, TextBufferEvents *> m_sinks;
    quint32 m_nextCookie = 1;
    TextEncoding m_encoding = TextEncoding::Utf8;
    LineEnd m_lineEnd = LineEnd::CrLf;
    mutable bool m_ascii = true;
    bool m_recording = true;
    struct Change
    {
        bool insert = true;
        int position = 0; // characters
        int count = 0;    // characters
        int line = 0;
        int linesDelta = 0;
    };
    // An insertion whose text is read once it is in place: QScintilla
    // passes no text with the notification that comes before it.
    struct OpenInsert
    {
        bool active = false;
        bool record = false;
        int bytePosition = 0;
        int byteLength = 0;
        int position = 0;
        int line = 0;
    };
    void settle() const;
    mutable OpenInsert m_open;
    mutable QVector<Change> m_pending;
    bool m_flushing = false;
    bool m_flushScheduled = false;
    quint64 m_changeCount = 0;
};

} // namespace vantor
