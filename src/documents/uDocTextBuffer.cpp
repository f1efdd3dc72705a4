/*
 * Forwards IDocText calls to a vantor::TextBuffer held through a QPointer, so once the buffer is
 * unset or destroyed each call answers a neutral value. Token lookups use the installed token
 * source when there is one. Otherwise they use HTML tokens of the whole text, cached until the
 * buffer's change count moves.
 */
#include "uDocTextBuffer.h"

void TDocTextBuffer::SetBuffer(vantor::TextBuffer *buffer)
{
    m_buffer = buffer;
    // A new buffer could share the old one's change count, so the cache is dropped explicitly.
    m_tokensValid = false;
}

int TDocTextBuffer::Length() const
{
    return m_buffer ? m_buffer->length() : 0;
}

QString TDocTextBuffer::Read(int start, int count) const
{
    return m_buffer ? m_buffer->textRange(start, count) : QString();
}

bool TDocTextBuffer::Replace(int start, int count, const QString &text)
{
    return m_buffer && m_buffer->replace(start, count, text);
}

QString TDocTextBuffer::WithDocumentLineEnds(const QString &text) const
{
    return m_buffer ? vantor::convertLineEnds(text, m_buffer->lineEnd()) : text;
}

int TDocTextBuffer::LineCount() const
{
    return m_buffer ? m_buffer->lineCount() : 1;
}

int TDocTextBuffer::LineFromPosition(int position) const
{
    return m_buffer ? m_buffer->lineFromPosition(position) : 0;
}

int TDocTextBuffer::LineStart(int line) const
{
    return m_buffer ? m_buffer->lineStart(line) : 0;
}

int TDocTextBuffer::TokenAt(int position, int *start, int *length) const
{
    *start = position;
    *length = 0;
    if (!m_buffer)
        return 0;
    if (m_tokenSource)
        return m_tokenSource(position, *start, *length);
    // The text is retokenized only after a change, so repeated lookups reuse m_tokens.
    if (!m_tokensValid || m_tokensAt != m_buffer->changeCount()) {
        m_tokens = vantor::tokenizeHtml(m_buffer->text());
        m_tokensAt = m_buffer->changeCount();
        m_tokensValid = true;
    }
    const int index = vantor::tokenIndexAt(m_tokens, position);
    // No token here returns kind 0, with the empty range at Position set above.
    if (index < 0)
        return 0;
    const vantor::HtmlToken &token = m_tokens.at(index);
    *start = token.start;
    *length = token.length;
    return token.kind;
}

bool TDocTextBuffer::WordStart(int position, int *start) const
{
    return m_buffer && m_buffer->wordStart(position, start);
}

bool TDocTextBuffer::WordEnd(int position, int *end) const
{
    return m_buffer && m_buffer->wordEnd(position, end);
}

void TDocTextBuffer::BeginUndoGroup(const QString &description)
{
    vantor::UndoManager *undo = m_buffer ? m_buffer->undoManager() : nullptr;
    if (undo)
        undo->beginGroup(description);
    // A null entry is pushed when there is no journal, so each EndUndoGroup still pops its own
    // Begin's entry even if the buffer was swapped in between.
    m_groups.append(undo);
}

void TDocTextBuffer::EndUndoGroup()
{
    // An unmatched end is ignored.
    if (m_groups.isEmpty())
        return;
    if (vantor::UndoManager *undo = m_groups.takeLast())
        undo->endGroup();
}
