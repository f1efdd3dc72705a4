#pragma once
// The search engine's view of a document's text buffer: reads ranges and
// replaces text in place, each replacement one undo step unless a group
// around it joins them.
#include "uSearchBuffer.h"
#include "uTextBuffer.h"

#include <QPointer>

class TDocumentSearchBuffer : public ISearchBuffer
{
public:
    explicit TDocumentSearchBuffer(vantor::TextBuffer *Buffer = nullptr) : m_buffer(Buffer) {}
    void SetBuffer(vantor::TextBuffer *Buffer) { m_buffer = Buffer; }
    vantor::TextBuffer *Buffer() const { return m_buffer; }

    int Length() const override { return m_buffer ? m_buffer->length() : 0; }
    QString Read(int start, int count) const override
    {
        return m_buffer ? m_buffer->textRange(start, count) : QString();
    }
    bool Replace(int start, int count, const QString &text) override
    {
        return m_buffer && m_buffer->replace(start, count, text);
    }

private:
    QPointer<vantor::TextBuffer> m_buffer;
};
