#pragma once
// The open documents in tab order. The list owns its documents: a document
// lives from Add until Remove (or the end of the list), and is freed once.
#include <memory>
#include <vector>

class TVTDocument;

class TVTDocumentManager
{
public:
    TVTDocumentManager();
    ~TVTDocumentManager();
    TVTDocumentManager(const TVTDocumentManager &) = delete;
    TVTDocumentManager &operator=(const TVTDocumentManager &) = delete;

    // Takes the document; returns it for the caller's further use.
    TVTDocument *Add(std::unique_ptr<TVTDocument> Doc);
    int GetCount() const { return int(m_documents.size()); }
    TVTDocument *GetDocument(int Index) const;
    // Frees the document; false when the list does not hold it.
    bool Remove(TVTDocument *Doc);
    int IndexOf(const TVTDocument *Doc) const;

private:
    std::vector<std::unique_ptr<TVTDocument>> m_documents;
};
