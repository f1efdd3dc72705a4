/*
 * Keeps the open documents as owning pointers in tab order; indexes are positions in that list.
 */
#include "uVTDocumentmanager.h"

#include "uVTDocument.h"

TVTDocumentManager::TVTDocumentManager() = default;

TVTDocumentManager::~TVTDocumentManager() = default;

TVTDocument *TVTDocumentManager::Add(std::unique_ptr<TVTDocument> Doc)
{
    m_documents.push_back(std::move(Doc));
    return m_documents.back().get();
}

TVTDocument *TVTDocumentManager::GetDocument(int Index) const
{
    // An out-of-range index gives null instead of failing, for example index 3 in a list of three.
    if (Index < 0 || Index >= GetCount())
        return nullptr;
    return m_documents[size_t(Index)].get();
}

bool TVTDocumentManager::Remove(TVTDocument *Doc)
{
    const int index = IndexOf(Doc);
    if (index < 0)
        return false;
    // Out of the list first: the document's destructor may look at it.
    std::unique_ptr<TVTDocument> gone = std::move(m_documents[size_t(index)]);
    m_documents.erase(m_documents.begin() + index);
    // The freed document's destructor runs here, after the list has already shrunk.
    gone.reset();
    return true;
}

int TVTDocumentManager::IndexOf(const TVTDocument *Doc) const
{
    // A linear search by address; null is not found unless a null was added.
    for (size_t i = 0; i < m_documents.size(); ++i)
        if (m_documents[i].get() == Doc)
            return int(i);
    return -1;
}
