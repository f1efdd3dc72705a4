/*
 * Serves single characters of a search buffer by caching one page of PageSize characters,
 * reloading only when a position falls on another page. SetTextBuffer must come first. MoveTo
 * clamps positions to 0..Length while SetPosition does not, and Refresh runs after each edit so
 * Length and the cached page match the buffer again.
 */
#include "uSearchIterator.h"

void TSearchIterator::SetTextBuffer(ISearchBuffer *buffer)
{
    Buffer = buffer;
    Position = 0;
    PageIndex = -1;
    if (!Buffer)
        return;
    Length = Buffer->Length();
    LoadPage(0);
    // With Length 2048 this gives 2, a page that holds no characters.
    LastPage = Length / PageSize;
}

void TSearchIterator::LoadPage(int page)
{
    PageIndex = page;
    Offset = 0;
    PageCount = 0;
    PageText.clear();
    if (!Buffer)
        return;
    // With Length 1500, page 1 asks for 476 characters and page 2 asks for 0.
    PageCount = std::clamp(Length - page * PageSize, 0, PageSize);
    PageText = Buffer->Read(page * PageSize, PageCount);
    // Counts what Read actually returned.
    PageCount = int(PageText.size());
}

QChar TSearchIterator::GetChar() const
{
    if (Offset < 0 || Offset >= PageCount)
        return QLatin1Char(' ');
    return PageText.at(Offset);
}

QChar TSearchIterator::CharAt(int position)
{
    MoveTo(position);
    if (Position != position)
        return QLatin1Char(' ');
    return GetChar();
}

void TSearchIterator::SetPosition(int position)
{
    LoadPage(position / PageSize);
    Position = position;
    Offset = position - PageIndex * PageSize;
}

void TSearchIterator::MoveTo(int position)
{
    if (position < 0) {
        if (PageIndex != 0)
            LoadPage(0);
        Position = 0;
        Offset = 0;
        return;
    }
    if (position > Length) {
        const int page = Length / PageSize;
        if (PageIndex != page)
            LoadPage(page);
        Position = Length;
        Offset = Length - page * PageSize;
        return;
    }
    const int page = position / PageSize;
    if (page != PageIndex)
        LoadPage(page);
    Position = position;
    Offset = position - PageIndex * PageSize;
}

void TSearchIterator::Refresh()
{
    if (!Buffer)
        return;
    Length = Buffer->Length();
    LastPage = Length / PageSize;
    const int keep = std::min(Position, Length);
    // Forces MoveTo to re-read the page even when the cursor stays on it, since the page's text
    // may have changed.
    PageIndex = -1;
    MoveTo(keep);
}
