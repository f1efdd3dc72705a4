/*
 * Searches a buffer through TSearchIterator, holding only the page under the cursor.
 * TTextBufferSearch keeps the last hit and a range, and each FindNext resumes at the previous
 * hit's end. Edits go through ReplaceRange, which refreshes the iterator, while replaceAndAdvance
 * shifts the range end. TTagSearch drives one TTextBufferSearch, alternating its search text
 * between the two delimiters.
 */
#include "uTextBufferSearch.h"

namespace {

// Case folding of the search: the letters A-Z only.
inline QChar foldAscii(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 'A' && u <= 'Z')
        return QChar(char16_t(u + 32));
    return c;
}

inline bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

void TTextBufferSearch::SetTextBuffer(ISearchBuffer *buffer)
{
    Buffer = buffer;
    if (!Buffer)
        return;
    Iterator.SetTextBuffer(Buffer);
    Range.Start = 0;
    Range.End = Buffer->Length();
}

void TTextBufferSearch::SetRange(int start, int end)
{
    Range.Start = start;
    Range.End = end;
    if (Started && Hit.Start < start) {
        Hit.Start = start;
        Hit.End = start;
    }
}

void TTextBufferSearch::SetSearchText(const QString &text)
{
    SearchText = text;
    if (Started)
        Hit.Text = text;
}

void TTextBufferSearch::SetReplaceText(const QString &text)
{
    ReplaceText = text;
    ReplaceMode = true;
}

bool TTextBufferSearch::isBoundary(int position)
{
    // Positions outside the text count as boundaries, so a whole word at the very start or end
    // still matches.
    if (position < 0 || position >= Iterator.Length)
        return true;
    // Anything that is not part of a word (blanks and punctuation) bounds one.
    return !isWordChar(Iterator.CharAt(position));
}

bool TTextBufferSearch::matchesAt(int start, int n)
{
    for (int i = 0; i < n; ++i) {
        const QChar want = SearchText.at(i);
        const QChar have = Iterator.CharAt(start + i);
        // Characters at or below 32, the blank and the control characters, are compared exactly.
        // CharAt returns a blank past the text.
        if (MatchCase || want.unicode() <= 32) {
            if (have != want)
                return false;
        } else if (foldAscii(have) != foldAscii(want)) {
            return false;
        }
    }
    if (WholeWord && (!isBoundary(start - 1) || !isBoundary(start + n)))
        return false;
    return true;
}

bool TTextBufferSearch::FindNext(TSearchObj &hit)
{
    if (!Buffer || SearchText.isEmpty())
        return false;
    if (!Started) {
        Hit = {SearchText, Range.Start, Range.Start};
        Started = true;
    }
    const int n = int(SearchText.size());
    const int end = std::min(Range.End, Iterator.Length);
    const QChar first = SearchText.at(0);
    const QChar firstFolded = foldAscii(first);
    const bool exactFirst = MatchCase || first.unicode() <= 32;
    // Starting at Hit.End keeps a later call from finding the same hit again. With end 10 and a
    // 3-character search text, the last start tried is 7.
    for (int s = std::max(Hit.End, 0); s + n <= end; ++s) {
        const QChar c = Iterator.CharAt(s);
        if (exactFirst ? c != first : foldAscii(c) != firstFolded)
            continue;
        if (!matchesAt(s, n))
            continue;
        Hit.Text = SearchText;
        Hit.Start = s;
        Hit.End = s + n;
        if (ReplaceMode) {
            replaceAndAdvance(s, n, ReplaceText);
            // Hit.End now follows the replacement, so replacing "a" with "aa" does not find the
            // new "a" again.
            Hit.End = s + int(ReplaceText.size());
            Iterator.MoveTo(Hit.End);
        }
        hit = Hit;
        return true;
    }
    return false;
}

void TTextBufferSearch::replaceAndAdvance(int start, int count, const QString &text)
{
    // Range.End moves only when the buffer accepted the edit; replacing 3 characters with 5 adds
    // 2.
    if (ReplaceRange(start, count, text)) {
        // The range keeps covering the same text: its end moves with the edit.
        Range.End += int(text.size()) - count;
    }
}

bool TTextBufferSearch::FindEnclosingTag(TSearchObj &hit, int pos)
{
    if (!Buffer || Iterator.Length == 0)
        return false;
    const int low = std::max(Range.Start, 0);
    int open = -1;
    // The scan starts at Pos itself, clamped to the last character. Meeting ">" first means Pos
    // lies after a tag: on "<b>x", Pos 3 fails, while Pos 1 finds "<" at 0 and the hit spans 0 to
    // 3.
    for (int p = std::min(pos, Iterator.Length - 1); p >= low; --p) {
        const QChar c = Iterator.CharAt(p);
        if (c == QLatin1Char('>'))
            return false;
        if (c == QLatin1Char('<')) {
            open = p;
            break;
        }
    }
    if (open < 0)
        return false;
    const int high = std::min(Range.End, Iterator.Length);
    int close = -1;
    for (int p = open + 1; p < high; ++p) {
        if (Iterator.CharAt(p) == QLatin1Char('>')) {
            close = p;
            break;
        }
    }
    if (close < 0)
        return false;
    Hit.Start = open;
    Hit.End = close + 1;
    Hit.Text = GetText(Hit.Start, Hit.End - Hit.Start);
    if (ReplaceMode) {
        replaceAndAdvance(Hit.Start, Hit.End - Hit.Start, ReplaceText);
        Hit.End = Hit.Start + int(ReplaceText.size());
        Hit.Text = GetText(Hit.Start, Hit.End - Hit.Start);
        Iterator.MoveTo(Hit.End);
    }
    Started = true;
    hit = Hit;
    return true;
}

bool TTextBufferSearch::ReplaceRange(int start, int count, const QString &text)
{
    if (!Buffer)
        return false;
    const bool ok = Buffer->Replace(start, count, text);
    // Refreshed even when the buffer refused, so the iterator's length and page match the buffer
    // afterward.
    Iterator.Refresh();
    return ok;
}

void TTextBufferSearch::ReplaceHit(int start, const QString &text)
{
    Hit.Text = text;
    Hit.Start = start;
    // Replaces from Start up to the current Hit.End, so a caller sets Hit.End to the old span's
    // end first.
    replaceAndAdvance(Hit.Start, Hit.End - Hit.Start, text);
    Hit.End = Hit.Start + int(text.size());
    Iterator.MoveTo(Hit.End);
}

QString TTextBufferSearch::GetText(int start, int count) const
{
    if (!Buffer || count <= 0)
        return {};
    return Buffer->Read(start, count);
}

TTagSearch::TTagSearch() = default;

void TTagSearch::SetTextBuffer(ISearchBuffer *buffer)
{
    Buffer = buffer;
    Searcher.SetTextBuffer(buffer);
}

bool TTagSearch::FindNextTag(TSearchObj &tag)
{
    if (!Buffer)
        return false;
    // Seeding the searcher's hit at StartPosition makes the first "<" search begin there.
    if (!Started) {
        Searcher.Started = true;
        Searcher.Hit = {OpenDelimiter, StartPosition, StartPosition};
        Searcher.SetRange(StartPosition, Buffer->Length());
        Started = true;
    }
    Searcher.SetSearchText(OpenDelimiter);
    TSearchObj open;
    if (!Searcher.FindNext(open))
        return false;
    tag.Start = open.Start;
    Searcher.SetSearchText(CloseDelimiter);
    // The ">" is looked for only after the "<"; for "a<b>c" the tag runs from 1 to 4 with text
    // "<b>".
    Searcher.SetRange(open.End, Buffer->Length());
    TSearchObj close;
    if (!Searcher.FindNext(close))
        return false;
    tag.End = close.End;
    m_closeEnd = close.End;
    tag.Text = Searcher.GetText(tag.Start, tag.End - tag.Start);
    Hit = tag;
    return true;
}

void TTagSearch::ReplaceTag(TSearchObj &tag, const QString &newText)
{
    Searcher.Hit.Start = tag.Start;
    Searcher.Hit.End = m_closeEnd;
    // After the edit the searcher's hit ends at the new text, so the next FindNextTag starts after
    // it.
    Searcher.ReplaceHit(tag.Start, newText);
    tag.Text = newText;
    tag.End = tag.Start + int(newText.size());
    Hit = tag;
}
