#pragma once
// Finds (and optionally replaces) a text inside a range of a text buffer, and
// finds the tag that encloses a position, without copying the whole text.
#include "uSearchIterator.h"

struct TSearchObj {
    QString Text;
    int Start = 0;
    int End = 0;
};

class TTextBufferSearch {
public:
    void SetTextBuffer(ISearchBuffer *buffer);
    // Sets the range; an existing hit before the new start moves to it.
    void SetRange(int start, int end);
    void SetSearchText(const QString &text);
    // Sets the replacement and turns replace mode on: every hit is replaced.
    void SetReplaceText(const QString &text);

    // Finds the next occurrence after the previous hit; false when none is
    // left. In replace mode the hit is replaced and Hit spans the new text.
    bool FindNext(TSearchObj &hit);
    // The tag ("<" ... ">") around Pos; false when Pos is not inside a tag.
    bool FindEnclosingTag(TSearchObj &hit, int pos);

    // Replaces Count characters at Start with Text, line breaks kept.
    bool ReplaceRange(int start, int count, const QString &text);
    void ReplaceHit(int start, const QString &text);
    QString GetText(int start, int count) const;
    void SetPosition(int position) { Iterator.SetPosition(position); }

    TSearchIterator Iterator;
    QString SearchText;
    QString ReplaceText;
    bool ReplaceMode = false;
    ISearchBuffer *Buffer = nullptr;
    TSearchObj Hit;
    TSearchObj Range;
    bool MatchCase = false;
    bool WholeWord = false;
    bool Started = false;

private:
    bool matchesAt(int start, int n);
    bool isBoundary(int position);
    // Applies a replacement to the buffer and moves the range end with it.
    void replaceAndAdvance(int start, int count, const QString &text);
};

// Walks the tags of a buffer one by one.
class TTagSearch {
public:
    TTagSearch();
    void SetTextBuffer(ISearchBuffer *buffer);
    void SetStartPosition(int position) { StartPosition = position; }
    bool FindNextTag(TSearchObj &tag);
    void ReplaceTag(TSearchObj &tag, const QString &newText);
    QString GetText(int start, int count) const { return Searcher.GetText(start, count); }

    bool Started = false;
    ISearchBuffer *Buffer = nullptr;
    TTextBufferSearch Searcher;
    TSearchObj Hit;
    QString OpenDelimiter = QStringLiteral("<");
    QString CloseDelimiter = QStringLiteral(">");
    int StartPosition = 0;

private:
    int m_closeEnd = 0;
};
