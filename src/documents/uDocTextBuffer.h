#pragma once
// A document's text buffer as the editing commands and the search engine
// see it. Every replacement is an undo step of the buffer's undo journal;
// a group around several joins them into one.
#include "uDocCommands.h"
#include "uHtmlTokenizer.h"
#include "uTextBuffer.h"

#include <QPointer>
#include <QVector>

#include <functional>

class TDocTextBuffer : public IDocText {
public:
    // The lexer kind of the token at a position, with its start and length.
    using TTokenSource = std::function<int(int position, int &start, int &length)>;

    explicit TDocTextBuffer(vantor::TextBuffer *buffer = nullptr) : m_buffer(buffer) {}
    void SetBuffer(vantor::TextBuffer *buffer);
    vantor::TextBuffer *Buffer() const { return m_buffer; }
    // The document's own lexer; without one the HTML tokenizer answers.
    void SetTokenSource(TTokenSource source) { m_tokenSource = std::move(source); }

    int Length() const override;
    QString Read(int start, int count) const override;
    bool Replace(int start, int count, const QString &text) override;
    int LineCount() const override;
    int LineFromPosition(int position) const override;
    int LineStart(int line) const override;
    int TokenAt(int position, int *start, int *length) const override;
    bool WordStart(int position, int *start) const override;
    bool WordEnd(int position, int *end) const override;
    void BeginUndoGroup(const QString &description) override;
    void EndUndoGroup() override;
    QString WithDocumentLineEnds(const QString &text) const override;

private:
    QPointer<vantor::TextBuffer> m_buffer;
    TTokenSource m_tokenSource;
    // Groups opened on which undo journal (none when the buffer had none).
    QVector<vantor::UndoManager *> m_groups;
    // The tokens of the text as it was at change count m_tokensAt.
    mutable QVector<vantor::HtmlToken> m_tokens;
    mutable quint64 m_tokensAt = 0;
    mutable bool m_tokensValid = false;
};
