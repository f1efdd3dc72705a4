#include "uVTDocumentmanager.h"

int TVTDocumentManager::Add(TVTDocument *Doc)
{
    m_documents.append(Doc);
    return int(m_documents.size()) - 1;
}

TVTDocument *TVTDocumentManager::GetDocument(int Index) const
{
    if (Index < 0 || Index >= m_documents.size())
        return nullptr;
    return m_documents[Index];
}

bool TVTDocumentManager::Remove(TVTDocument *Doc)
{
    return m_documents.removeOne(Doc);
}

int TVTDocumentManager::IndexOf(TVTDocument *Doc) const
{
    return int(m_documents.indexOf(Doc));
}
