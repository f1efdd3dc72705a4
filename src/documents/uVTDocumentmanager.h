#pragma once
// The open documents in tab order. The list refers to its documents and
// never frees one.
#include <QList>

class TVTDocument;

class TVTDocumentManager
{
public:
    int Add(TVTDocument *Doc);
    int GetCount() const { return int(m_documents.size()); }
    TVTDocument *GetDocument(int Index) const;
    bool Remove(TVTDocument *Doc);
    int IndexOf(TVTDocument *Doc) const;

private:
    QList<TVTDocument *> m_documents;
};
