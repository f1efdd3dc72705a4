#pragma once
// A cursor over a text buffer that reads it one page of 1,024 characters at a time.
#include "uSearchBuffer.h"

class TSearchIterator {
public:
    static constexpr int PageSize = 1024;

    void SetTextBuffer(ISearchBuffer *buffer);
    void LoadPage(int page);
    // The character at the cursor; a blank at the end of the text.
    QChar GetChar() const;
    // The character at an absolute position (the page is loaded when needed).
    QChar CharAt(int position);
    int GetPosition() const { return Position; }
    bool AtEnd() const { return Position >= Length; }
    void SetPosition(int position);
    void MoveTo(int position);
    // Re-reads the length and the current page after the buffer changed.
    void Refresh();

    int Position = 0;
    int Offset = 0;
    int Length = 0;
    int LastPage = 0;
    int PageIndex = -1;
    int PageCount = 0;
    QString PageText;
    ISearchBuffer *Buffer = nullptr;
};
