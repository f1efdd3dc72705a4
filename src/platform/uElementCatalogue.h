#pragma once
// The element catalogue: which HTML elements exist, their attributes with
// values and events, whether an end tag is required, and the syntax flags
// and filters that mark what a document type allows. Loaded from a text
// file shipped under the program folder's "Syntax" folder. Names are found
// without regard to case.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace vantor {

enum ClosingKind {
    ClosingForbidden = 0, // an empty element: no end tag
    ClosingRequired = 1,
    ClosingOptional = 2,
};

struct CatalogueValue
{
    QString name;
    quint32 flags = 0;
};

struct CatalogueAttribute
{
    QString name;
    QString description;
    quint32 flags = 0;
    QVector<CatalogueValue> values;
    bool isEvent() const;
};

struct CatalogueElement
{
    QString name;
    QString description;
    int closingKind = ClosingRequired;
    quint32 flags = 0;
    QVector<CatalogueAttribute> attributes;

    const CatalogueAttribute *findAttribute(QStringView name) const;
    bool requiresClosingTag() const { return closingKind == ClosingRequired; }
};

struct SyntaxFlag
{
    int bit = 0;
    QString id;
    QString description;
};

class ElementCatalogue
{
public:
    // The folder that load() reads file names from.
    void setSyntaxFolder(const QString &folder) { m_folder = folder; }
    QString syntaxFolder() const { return m_folder; }

    // Reads a catalogue file: a name inside the syntax folder, or a path.
    // On failure the catalogue keeps what it held and error says why.
    bool load(const QString &fileName, QString *error = nullptr);
    bool isLoaded() const { return !m_elements.isEmpty(); }

    int elementCount() const { return int(m_elements.size()); }
    const CatalogueElement &element(int index) const { return m_elements[index]; }
    const CatalogueElement *findElement(QStringView name) const;
    QStringList elementNames() const;

    // The active syntax filter: "ANY" keeps everything, another filter id
    // excludes what lacks its flag.
    QString filter() const { return m_filter; }
    bool setFilter(const QString &filter);
    QStringList filterIds() const;
    bool isExcluded(quint32 flags) const;

    QString flagDescription(int bit) const;
    const QVector<SyntaxFlag> &syntaxFlags() const { return m_flags; }

    // The event attributes of an element (script members of kind event).
    QStringList eventNames(QStringView element) const;

private:
    QString m_folder;
    QVector<CatalogueElement> m_elements;
    QHash<QString, int> m_index; // upper-cased name -> element
    QVector<SyntaxFlag> m_flags;
    QHash<QString, int> m_filters; // upper-cased id -> bit
    QString m_filter = QStringLiteral("ANY");
};

// Loads the shipped catalogue from folder + "Syntax/Syntax.bin". Failure
// here is the one start-up failure that ends the program; the caller shows
// the message.
bool loadElementCatalogue(ElementCatalogue &catalogue, const QString &programFolder,
                          QString *error = nullptr);

} // namespace vantor
