/*
 * Keeps a document's text in a hidden QScintilla editor and offers it in UTF-16 character
 * positions, while Scintilla stores UTF-8 bytes. Conversions go through Scintilla's UTF-16 line
 * index, with a shortcut while the text is pure ASCII. Each edit reaches onModified through a
 * "before" notification. A deletion is measured and recorded at once; an insertion stays open
 * until settle() reads its text in place. Finished changes queue in m_pending, and flushChanges()
 * passes them to the advised sinks and to textChanged. Undo steps reach an attached UndoManager
 * only while m_recording is set.
 */
#include "uTextBuffer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

#include <Qsci/qscidocument.h>
#include <Qsci/qsciscintilla.h>

#include <new>

namespace vantor {

namespace {

// Classes used by the word queries: letters, digits and underscore form words, whitespace forms
// blanks, and any other character is its own class.
enum class CharClass { Word, Blank, Other };

CharClass classOf(QChar c)
{
    if (c.isLetterOrNumber() || c == QLatin1Char('_'))
        return CharClass::Word;
    if (c.isSpace())
        return CharClass::Blank;
    return CharClass::Other;
}

// UTF-16 units of a UTF-8 text: one per lead byte, two for four-byte forms.
int utf16Length(const char *p, qsizetype n)
{
    int count = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        // Continuation bytes (10xxxxxx) are skipped, so "é" as C3 A9 counts 1, and a lead byte of
        // 0xF0 or above counts 2 for the surrogate pair it becomes.
        if ((b & 0xC0) != 0x80)
            count += b >= 0xF0 ? 2 : 1;
    }
    return count;
}

// Line breaks in a text: LF, CR LF and a lone CR each count once.
int lineBreaks(const char *p, qsizetype n)
{
    int count = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // A CR directly followed by LF is not counted; the LF after it is, so "a\r\nb\rc" gives 2.
        if (p[i] == '\n' || (p[i] == '\r' && (i + 1 >= n || p[i + 1] != '\n')))
            ++count;
    }
    return count;
}

// True as soon as one byte lies outside ASCII; resetBytes and settle use it to decide whether
// character and byte positions may be taken as equal.
bool hasHighBytes(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return true;
    }
    return false;
}

// Lifts recording of undo steps for the lifetime of the guard.
class RecordingOff
{
public:
    // Saves the current value and clears it; the destructor puts the saved value back, so nested
    // guards and early returns leave the flag as it was.
    explicit RecordingOff(bool &flag) : m_flag(flag), m_old(flag) { m_flag = false; }
    ~RecordingOff() { m_flag = m_old; }

private:
    bool &m_flag;
    bool m_old;
};

// A view's read-only setting is the Scintilla document's: lift it while
// the buffer itself edits, so programmatic changes always apply.
class WritableDocument
{
public:
    explicit WritableDocument(QsciScintilla *holder) : m_holder(holder)
    {
        // Only a document that was read-only gets the setting back in the destructor.
        m_readOnly = m_holder->SendScintilla(QsciScintillaBase::SCI_GETREADONLY) != 0;
        if (m_readOnly)
            m_holder->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 0UL);
    }
    ~WritableDocument()
    {
        if (m_readOnly)
            m_holder->SendScintilla(QsciScintillaBase::SCI_SETREADONLY, 1UL);
    }

private:
    QsciScintilla *m_holder;
    bool m_readOnly = false;
};

// Maps LineEnd to Scintilla's end-of-line mode; Lf falls through to LF.
int eolMode(LineEnd kind)
{
    switch (kind) {
    case LineEnd::CrLf: return QsciScintillaBase::SC_EOL_CRLF;
    case LineEnd::Cr: return QsciScintillaBase::SC_EOL_CR;
    case LineEnd::Lf: break;
    }
    return QsciScintillaBase::SC_EOL_LF;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

namespace {

// Counts of CR LF, LF and lone CR, and which kind came first; for UTF-16
// text and for UTF-8 bytes alike.
template <typename Char>
LineEnd detectLineEndIn(const Char *p, qsizetype n, LineEnd fallback)
{
    // Indexes: 0 for CR LF, 1 for LF, 2 for a lone CR.
    int counts[3] = {0, 0, 0};
    int first = -1;
    for (qsizetype i = 0; i < n; ++i) {
        int kind = -1;
        if (p[i] == Char('\n')) {
            kind = 1;
        } else if (p[i] == Char('\r')) {
            kind = (i + 1 < n && p[i + 1] == Char('\n')) ? 0 : 2;
            // Skips the LF of a CR LF pair so that it is not counted again as a LF.
            if (kind == 0)
                ++i;
        }
        if (kind < 0)
            continue;
        ++counts[kind];
        if (first < 0)
            first = kind;
    }
    if (first < 0)
        return fallback;
    int best = first;
    // Only a strictly larger count replaces best, so a tie keeps the kind met first:
    // "a\nb\r\nc\r\n" has one LF first and two CR LF and gives CrLf, while "a\nb\r\n" gives Lf.
    for (int kind = 0; kind < 3; ++kind)
        if (counts[kind] > counts[best])
            best = kind;
    return best == 0 ? LineEnd::CrLf : best == 1 ? LineEnd::Lf : LineEnd::Cr;
}

} // namespace

LineEnd detectLineEnd(const QString &text, LineEnd fallback)
{
    // Reads the QString's storage as char16_t units, so one template serves UTF-16 text and UTF-8
    // bytes.
    return detectLineEndIn(reinterpret_cast<const char16_t *>(text.constData()), text.size(), fallback);
}

QString lineEndText(LineEnd kind)
{
    switch (kind) {
    case LineEnd::CrLf: return QStringLiteral("\r\n");
    case LineEnd::Cr: return QStringLiteral("\r");
    case LineEnd::Lf: break;
    }
    return QStringLiteral("\n");
}

QString convertLineEnds(const QString &text, LineEnd kind)
{
    // A text without CR or LF is returned as it is.
    if (!hasLineBreak(text))
        return text;
    const QString end = lineEndText(kind);
    QString result;
    // Leaves room for growth, since writing LF as CR LF adds one unit per line end.
    result.reserve(text.size() + text.size() / 16);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            // CR LF is consumed as one line end, so it becomes one Kind and not two.
            if (i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            result += end;
        } else if (c == QLatin1Char('\n')) {
            result += end;
        } else {
            result += c;
        }
    }
    return result;
}

TextBuffer::TextBuffer(QObject *parent) : QObject(parent)
{
    // The editor has no parent, so the destructor deletes it; WA_DontShowOnScreen keeps it from
    // ever appearing.
    m_holder = new QsciScintilla();
    m_holder->setAttribute(Qt::WA_DontShowOnScreen);
    m_holder->setUtf8(true);
    // Scintilla's own undo stays off; undo steps go to the UndoManager through record() in
    // onModified and settle().
    send(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0);
    send(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    // The UTF-16 line index is what the index-position messages in bytePosition, charPosition,
    // length and lineFromPosition read.
    send(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX, QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
    // Only the "before" notifications: the "after" ones make QScintilla
    // count characters from the start of the text on every change, which
    // costs milliseconds per edit in a large document.
    send(QsciScintillaBase::SCI_SETMODEVENTMASK,
         QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE);
    // Writes the default line end into the document's end-of-line mode.
    setLineEnd(m_lineEnd);
    // Only position, modification type, text and length are passed on; the remaining notification
    // arguments are dropped.
    connect(m_holder, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *text, int length, int, int, int, int, int, int) {
                onModified(position, type, text, length);
            });
}

TextBuffer::~TextBuffer()
{
    // Detaches the undo manager so that it keeps no pointer to a destroyed buffer.
    if (m_undo)
        m_undo->setTarget(nullptr);
    delete m_holder;
}

QsciDocument TextBuffer::document() const
{
    return m_holder->document();
}

long TextBuffer::send(unsigned int msg, unsigned long w, long l) const
{
    return m_holder->SendScintilla(msg, w, l);
}

int TextBuffer::byteLength() const
{
    // Closes an open insertion first; length() relies on this, because settle() clears m_ascii for
    // a fresh non-ASCII insertion before length() reads the flag.
    settle();
    return int(send(QsciScintillaBase::SCI_GETLENGTH));
}

int TextBuffer::bytePosition(int charPos) const
{
    settle();
    // Negative positions clamp to 0, and below, positions at or past the end give the byte length.
    if (charPos <= 0)
        return 0;
    // In ASCII text each character is one byte.
    if (m_ascii)
        return qMin(charPos, byteLength());
    const int total = length();
    if (charPos >= total)
        return byteLength();
    // Finds the line holding charPos, then that line's first character and first byte, and moves
    // on from that byte by the remaining UTF-16 units: for a line starting at character 10 and
    // byte 12, charPos 13 gives the position 3 units past byte 12.
    const long line = send(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, charPos,
                           QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
    const long lineChar = send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line,
                               QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
    const long lineByte = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    if (charPos == lineChar)
        return int(lineByte);
    return int(send(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, lineByte, charPos - lineChar));
}

int TextBuffer::charPosition(int bytePos) const
{
    settle();
    if (bytePos <= 0)
        return 0;
    if (m_ascii)
        return qMin(bytePos, byteLength());
    // The reverse direction: the character index of the line's start plus the UTF-16 units between
    // the line's first byte and bytePos.
    const long line = send(QsciScintillaBase::SCI_LINEFROMPOSITION, bytePos);
    const long lineChar = send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, line,
                               QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
    const long lineByte = send(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    return int(lineChar + send(QsciScintillaBase::SCI_COUNTCODEUNITS, lineByte, bytePos));
}

int TextBuffer::length() const
{
    const int bytes = byteLength();
    if (m_ascii)
        return bytes;
    // The last line's character index plus the units from its first byte to the end: with the last
    // line at character 40 and byte 50, and 7 further ASCII bytes, the length is 47.
    const long last = send(QsciScintillaBase::SCI_GETLINECOUNT) - 1;
    const long lineChar = send(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, last,
                               QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
    const long lineByte = send(QsciScintillaBase::SCI_POSITIONFROMLINE, last);
    return int(lineChar + send(QsciScintillaBase::SCI_COUNTCODEUNITS, lineByte, bytes));
}

QString TextBuffer::text() const
{
    return textRange(0, length());
}

QString TextBuffer::textRange(int start, int count) const
{
    if (count <= 0 || start < 0)
        return {};
    const int from = bytePosition(start);
    // In ASCII mode the end byte is the end character clipped to the text; otherwise bytePosition
    // does the clipping.
    const int to = m_ascii ? qMin(start + count, byteLength()) : bytePosition(start + count);
    if (to <= from)
        return {};
    // A pointer straight into Scintilla's buffer for the range; the text is copied out of it at
    // once, before any further change.
    const auto *p = reinterpret_cast<const char *>(
        send(QsciScintillaBase::SCI_GETRANGEPOINTER, from, to - from));
    if (!p)
        return {};
    // ASCII bytes read the same under Latin-1 as under UTF-8.
    return m_ascii ? QString::fromLatin1(p, to - from) : QString::fromUtf8(p, to - from);
}

QChar TextBuffer::charAt(int position) const
{
    const QString s = textRange(position, 1);
    // A position outside the text gives a null QChar.
    return s.isEmpty() ? QChar() : s.at(0);
}

bool TextBuffer::replace(int start, int count, const QString &text, int undoFlag, int description)
{
    // A start past the end fails, and count is clipped to what follows start: with length 10,
    // start 8 and count 5 replace 2 characters.
    const int len = length();
    if (start < 0 || start > len)
        return false;
    count = qBound(0, count, len - start);
    // Replacing nothing by nothing changes nothing and still succeeds.
    if (count == 0 && text.isEmpty())
        return true;
    const int from = bytePosition(start);
    const int to = bytePosition(start + count);
    // Line ends are made the buffer's kind before the text becomes UTF-8.
    const QByteArray bytes = convertLineEnds(text, m_lineEnd).toUtf8();

    // Without an undo manager no group is opened, whatever undoFlag says.
    const bool group = undoFlag != 0 && m_undo;
    if (group)
        m_undo->beginGroup(undoDescriptionText(description));
    {
        // The guard restores m_recording on leaving the block; inside it, recording follows
        // undoFlag for this edit only.
        RecordingOff off(m_recording);
        WritableDocument writable(m_holder);
        m_recording = undoFlag != 0 && m_undo;
        send(QsciScintillaBase::SCI_SETTARGETSTART, from);
        send(QsciScintillaBase::SCI_SETTARGETEND, to);
        // onModified receives the before-delete of the old range, then the before-insert of the
        // new bytes.
        m_holder->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(bytes.size()),
                                bytes.constData());
        settle(); // the insertion joins the group
    }
    if (group)
        m_undo->endGroup();
    // The sinks and textChanged see the change before replace returns.
    flushChanges();
    return true;
}

bool TextBuffer::insert(int position, const QString &text, int undoFlag, int description)
{
    return replace(position, 0, text, undoFlag, description);
}

void TextBuffer::applyStep(bool insert, int position, const QString &text)
{
    // A replayed step is recorded nowhere, and its text goes in as given, without converting line
    // ends.
    RecordingOff off(m_recording);
    WritableDocument writable(m_holder);
    const int from = bytePosition(position);
    if (insert) {
        const QByteArray bytes = text.toUtf8();
        send(QsciScintillaBase::SCI_SETTARGETSTART, from);
        send(QsciScintillaBase::SCI_SETTARGETEND, from);
        m_holder->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, uintptr_t(bytes.size()),
                                bytes.constData());
    } else {
        // A removal spans as many characters as the journal's text holds.
        const int to = bytePosition(position + int(text.size()));
        send(QsciScintillaBase::SCI_DELETERANGE, from, to - from);
    }
    flushChanges();
}

void TextBuffer::notifyUndoRedo()
{
    // Place 18 announces an undo or redo step to the sinks.
    fire(18);
}

void TextBuffer::resetText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    resetBytes(bytes.constData(), bytes.size());
}

void TextBuffer::resetBytes(const char *utf8, qsizetype size)
{
    RecordingOff off(m_recording);
    WritableDocument writable(m_holder);
    // The clearing is measured in onModified while m_ascii still describes the old text; the flag
    // changes only after it and before the new text arrives, so each change is measured under the
    // right flag.
    send(QsciScintillaBase::SCI_CLEARALL);
    // The new bytes decide the line end; bytes without any line end keep the current kind.
    setLineEnd(detectLineEndIn(utf8, size, m_lineEnd));
    m_ascii = !hasHighBytes(utf8, size);
    m_holder->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, uintptr_t(size), utf8);
    // The old undo history refers to text that is gone.
    if (m_undo)
        m_undo->clear();
    // Sends the removal of the old text and the insertion of the new one.
    flushChanges();
}

void TextBuffer::setLineEnd(LineEnd kind)
{
    m_lineEnd = kind;
    // The mode belongs to the Scintilla document, so every view showing
    // this buffer writes it on Enter and converts pasted text to it.
    send(QsciScintillaBase::SCI_SETEOLMODE, eolMode(kind));
}

int TextBuffer::lineCount() const
{
    return int(send(QsciScintillaBase::SCI_GETLINECOUNT));
}

int TextBuffer::lineFromPosition(int position) const
{
    settle();
    // In ASCII mode the character position is the byte position; otherwise it is clipped to the
    // text before the UTF-16 line index is asked.
    if (m_ascii)
        return int(send(QsciScintillaBase::SCI_LINEFROMPOSITION, qMax(0, position)));
    return int(send(QsciScintillaBase::SCI_LINEFROMINDEXPOSITION, qBound(0, position, length()),
                    QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16));
}

int TextBuffer::lineStart(int line) const
{
    // Lines before the first start at 0, and lines past the last start at the end of the text.
    if (line < 0 || line >= lineCount())
        return line < 0 ? 0 : length();
    return charPosition(int(send(QsciScintillaBase::SCI_POSITIONFROMLINE, line)));
}

int TextBuffer::lineLength(int line) const
{
    if (line < 0 || line >= lineCount())
        return 0;
    // Scintilla's line end position lies before the line's CR, LF or CR LF, so the line end is not
    // counted.
    const int endChar = charPosition(int(send(QsciScintillaBase::SCI_GETLINEENDPOSITION, line)));
    return endChar - lineStart(line);
}

bool TextBuffer::wordRange(int position, int *start, int *length) const
{
    int s = 0, e = 0;
    // Both ends must exist; wordStart fails when no word character lies at or before the position.
    if (!wordStart(position, &s) || !wordEnd(position, &e))
        return false;
    const CharClass cls = classOf(charAt(position));
    if (cls != CharClass::Word) {
        // wordStart looks back for a word; a blank or sign run starts here.
        s = position;
        // In "ab  cd" position 2 is a blank: wordStart gives 0 and wordEnd 4, then s backs only
        // over blanks and stays 2, so the range is 2, length 2.
        while (s > 0 && classOf(charAt(s - 1)) == cls)
            --s;
    }
    if (start)
        *start = s;
    if (length)
        *length = e - s;
    return true;
}

bool TextBuffer::wordEnd(int position, int *end) const
{
    const int len = length();
    // An out-of-range position, which includes every position of an empty text, fails.
    if (position < 0 || position >= len)
        return false;
    const CharClass cls = classOf(charAt(position));
    int e = position + 1;
    // Reads ahead 256 characters at a time; a chunk holding another class ends the run, while a
    // chunk of one class reads the next.
    constexpr int chunk = 256;
    while (e < len) {
        const QString part = textRange(e, chunk);
        int i = 0;
        while (i < part.size() && classOf(part[i]) == cls)
            ++i;
        e += i;
        if (i < part.size())
            break;
    }
    if (end)
        *end = e;
    return true;
}

bool TextBuffer::wordStart(int position, int *start) const
{
    const int len = length();
    if (position < 0 || position >= len)
        return false;
    int p = position;
    // Back to the nearest word character at or before the position.
    while (p >= 0 && classOf(charAt(p)) != CharClass::Word)
        --p;
    // Fails when nothing at or before the position is a word character, such as a position inside
    // blanks that open the text.
    if (p < 0)
        return false;
    constexpr int chunk = 256;
    // Reads backward in chunks of up to 256 characters ending at p and counts the word characters
    // at each chunk's end; a chunk made only of word characters moves p to its start and the loop
    // goes on.
    while (p > 0) {
        const int from = qMax(0, p - chunk);
        const QString part = textRange(from, p - from);
        int i = int(part.size());
        while (i > 0 && classOf(part[i - 1]) == CharClass::Word)
            --i;
        p = from + i;
        if (i > 0)
            break;
    }
    if (start)
        *start = p;
    return true;
}

FileResult TextBuffer::load(const QString &path)
{
    FileResult result;
    try {
        // A folder is refused before any open is tried.
        const QFileInfo info(path);
        if (info.isDir()) {
            result.error = QStringLiteral("Is a folder");
            return result;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result.error = file.errorString();
            return result;
        }
        // The file is read whole; a read error after a successful open still fails the load.
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            result.error = file.errorString();
            return result;
        }
        // Valid UTF-8 is what the editor holds: those bytes go in as they
        // are, without a round trip through UTF-16.
        const bool bom = bytes.startsWith("\xEF\xBB\xBF");
        // The BOM's three bytes are not part of the text; the encoding keeps its presence so that
        // save writes it again.
        const qsizetype skip = bom ? 3 : 0;
        if (isValidUtf8(bytes.constData() + skip, bytes.size() - skip)) {
            resetBytes(bytes.constData() + skip, bytes.size() - skip);
            m_encoding = bom ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
        } else {
            // Bytes that are not valid UTF-8 go through decodeText, which chooses both the
            // encoding and the text.
            const DecodedText decoded = decodeText(bytes);
            resetText(decoded.text);
            m_encoding = decoded.encoding;
        }
        // Place 18 also follows a load.
        fire(18);
        result.ok = true;
    } catch (const std::bad_alloc &) {
        result.outOfMemory = true;
        result.error = QStringLiteral("Out of memory");
    }
    return result;
}

FileResult TextBuffer::save(const QString &path)
{
    FileResult result;
    try {
        // The editor holds UTF-8: a UTF-8 file is written from its bytes as
        // they are. Other encodings go through the text.
        const bool holdsUtf8 = m_encoding == TextEncoding::Utf8 || m_encoding == TextEncoding::Utf8Bom;
        // Stays true for UTF-8, which has a form for every character.
        bool fits = true;
        QByteArray bytes;
        if (!holdsUtf8) {
            bytes = encodeText(text(), m_encoding, &fits);
            // Characters that the encoding has no byte for: UTF-8 keeps
            // them all, and that is what the editor holds.
        }
        // QSaveFile writes to a separate file; only commit() puts it in place, and an early return
        // discards it.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            result.error = file.errorString();
            return result;
        }
        bool written = true;
        // Encoded bytes are written only when every character fit; otherwise the UTF-8 branch
        // writes the buffer's own bytes.
        if (!holdsUtf8 && fits) {
            written = file.write(bytes) == bytes.size();
        } else {
            settle();
            const qsizetype size = byteLength();
            // Asks Scintilla for the whole text as one contiguous block, so it is written in one
            // call; an empty text writes nothing beyond the BOM.
            const auto *p = reinterpret_cast<const char *>(send(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
            if (m_encoding == TextEncoding::Utf8Bom)
                written = file.write("\xEF\xBB\xBF", 3) == 3;
            written = written && (size == 0 || (p && file.write(p, size) == size));
        }
        if (!written || !file.commit()) {
            result.error = file.errorString();
            return result;
        }
        // The switch to UTF-8 happens only after a committed save, so a failed save keeps the old
        // encoding.
        if (!fits) {
            m_encoding = TextEncoding::Utf8;
            result.encodingChanged = true;
        }
        result.ok = true;
    } catch (const std::bad_alloc &) {
        result.outOfMemory = true;
        result.error = QStringLiteral("Out of memory");
    }
    return result;
}

void TextBuffer::setUndoManager(UndoManager *undo)
{
    // Attaching the same manager again does nothing; otherwise the old one is detached before the
    // new one is pointed at this buffer.
    if (m_undo == undo)
        return;
    if (m_undo)
        m_undo->setTarget(nullptr);
    m_undo = undo;
    if (m_undo)
        m_undo->setTarget(this);
}

quint32 TextBuffer::advise(TextBufferEvents *sink)
{
    // A null sink gets cookie 0, which advise never issues because cookies start at 1.
    if (!sink)
        return 0;
    const quint32 cookie = m_nextCookie++;
    m_sinks[cookie] = sink;
    return cookie;
}

bool TextBuffer::unadvise(quint32 cookie)
{
    // True only when the cookie was registered.
    return m_sinks.erase(cookie) > 0;
}

void TextBuffer::fire(int place, int a1, int a2, int a3, int a4)
{
    // A sink may unadvise itself while it is called; walk a copy.
    const auto sinks = m_sinks;
    for (const auto &entry : sinks) {
        // A sink removed during an earlier call of this round is skipped.
        if (m_sinks.count(entry.first))
            entry.second->bufferEvent(place, a1, a2, a3, a4);
    }
}

void TextBuffer::onModified(int position, int type, const char *text, int length)
{
    Q_UNUSED(text);
    // The event mask set in the constructor lets only these two kinds through; anything else is
    // ignored.
    const bool insert = type & QsciScintillaBase::SC_MOD_BEFOREINSERT;
    if (!insert && !(type & QsciScintillaBase::SC_MOD_BEFOREDELETE))
        return;
    // An insertion still open is read first, while its bytes are still where it recorded them.
    settle();
    ++m_changeCount;
    // Positions are measured now, before the change, where they still hold;
    // the notifications follow after the change.
    if (insert) {
        // Before an insertion its text is not in the buffer yet, so only its place and byte length
        // are kept, and settle() reads the text later.
        OpenInsert open;
        open.record = m_recording && m_undo;
        open.bytePosition = position;
        open.byteLength = length;
        open.position = charPosition(position);
        open.line = int(send(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
        open.active = true;
        m_open = open;
    } else {
        Change change;
        change.insert = false;
        // A deletion's text is still in place and is measured now: removing "é\n" (C3 A9 0A) gives
        // count 2 and linesDelta -1.
        change.position = charPosition(position);
        change.line = int(send(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
        const auto *p = reinterpret_cast<const char *>(
            send(QsciScintillaBase::SCI_GETRANGEPOINTER, position, length));
        change.count = p ? utf16Length(p, length) : 0;
        change.linesDelta = p ? -lineBreaks(p, length) : 0;
        if (m_recording && m_undo && p)
            m_undo->record({false, change.position, QString::fromUtf8(p, length)});
        m_pending.append(change);
    }
    scheduleFlush();
}

void TextBuffer::settle() const
{
    // Without an open insertion there is nothing to do; a second call does not read the same text
    // again.
    if (!m_open.active)
        return;
    m_open.active = false;
    // Nothing else has changed since the insertion: its text is in place.
    const auto *p = reinterpret_cast<const char *>(
        send(QsciScintillaBase::SCI_GETRANGEPOINTER, m_open.bytePosition, m_open.byteLength));
    Change change;
    change.insert = true;
    change.position = m_open.position;
    change.line = m_open.line;
    if (p) {
        // A non-ASCII insertion ends the ASCII shortcut; only resetBytes can turn it back on.
        if (m_ascii && hasHighBytes(p, m_open.byteLength))
            m_ascii = false;
        change.count = utf16Length(p, m_open.byteLength);
        change.linesDelta = lineBreaks(p, m_open.byteLength);
        // The insertion is recorded only if recording was on when it began.
        if (m_open.record && m_undo)
            m_undo->record({true, change.position, QString::fromUtf8(p, m_open.byteLength)});
    }
    m_pending.append(change);
}

void TextBuffer::scheduleFlush()
{
    // A change typed in a view is flushed by the view when its edit ends;
    // the event loop catches any other way in.
    if (m_flushScheduled)
        return;
    // One timer at a time: changes made before it fires join the same flush.
    m_flushScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_flushScheduled = false;
        flushChanges();
    });
}

void TextBuffer::flushChanges()
{
    // A flush already running returns at once; the running loop picks up the changes a handler
    // adds.
    if (m_flushing)
        return;
    m_flushing = true;
    // Handlers may edit the buffer again; their changes join the queue.
    settle();
    // settle() after each change closes any insertion a handler made, so it joins the queue in
    // order.
    for (; !m_pending.isEmpty(); settle()) {
        const Change c = m_pending.takeFirst();
        if (c.insert) {
            fire(16, c.position, c.count);
            fire(15, c.line, c.line + qMax(0, c.linesDelta), c.linesDelta);
            fire(17, c.position, 0, c.count, c.linesDelta);
            emit textChanged(c.position, 0, c.count, c.linesDelta);
        } else {
            // A removal reports a single line in place 15 together with its negative delta.
            fire(19, c.position, c.count, c.linesDelta);
            fire(15, c.line, c.line, c.linesDelta);
            fire(17, c.position, c.count, 0, c.linesDelta);
            emit textChanged(c.position, c.count, 0, c.linesDelta);
        }
    }
    m_flushing = false;
}

} // namespace vantor
