/*
 * Parses a line-based catalogue text into elements, their attributes and allowed values, plus
 * numbered syntax flags and named filters that each select one flag bit. load() collects every
 * record into local containers and moves them into the members only after the whole file has
 * parsed, so a failed load leaves the previous catalogue untouched. An "attrs" line looks up sets,
 * values and descriptions at the moment it is read, so those lines must come earlier in the file.
 * Each "attrs" line adds to the most recent "element" line. Element lookups go through an
 * upper-cased name index; attribute lookups scan case-insensitively.
 */
#include "uElementCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vantor {

namespace {

enum : quint32 {
    FlagStrict = 1u << 0,
    FlagTransitional = 1u << 1,
    FlagFrameset = 1u << 2,
    FlagDeprecated = 1u << 3,
    FlagEvent = 1u << 4,
};

// Turns the one-letter type code of an "element" line into type flags, e.g. "S" gives
// Strict|Transitional|Frameset and "F" gives Frameset alone; any other code gives 0, which load()
// rejects.
quint32 dtdFlags(QStringView dtd)
{
    if (dtd == u"S")
        return FlagStrict | FlagTransitional | FlagFrameset;
    if (dtd == u"L")
        return FlagTransitional | FlagFrameset | FlagDeprecated;
    if (dtd == u"F")
        return FlagFrameset;
    return 0;
}

} // namespace

bool CatalogueAttribute::isEvent() const
{
    return flags & FlagEvent;
}

// A linear case-insensitive scan in which the first match wins.
const CatalogueAttribute *CatalogueElement::findAttribute(QStringView name) const
{
    for (const CatalogueAttribute &a : attributes) {
        if (name.compare(a.name, Qt::CaseInsensitive) == 0)
            return &a;
    }
    return nullptr;
}

// Element names are stored upper-cased, so upper-casing the query makes the lookup
// case-insensitive.
const CatalogueElement *ElementCatalogue::findElement(QStringView name) const
{
    const auto it = m_index.constFind(name.toString().toUpper());
    return it == m_index.constEnd() ? nullptr : &m_elements[*it];
}

QStringList ElementCatalogue::elementNames() const
{
    QStringList names;
    names.reserve(m_elements.size());
    for (const CatalogueElement &e : m_elements)
        names.append(e.name);
    return names;
}

// Blank text or "ANY" in any case clears filtering; an unknown id returns false and keeps the
// current filter.
bool ElementCatalogue::setFilter(const QString &filter)
{
    const QString id = filter.trimmed().toUpper();
    if (id == u"ANY" || id.isEmpty()) {
        m_filter = QStringLiteral("ANY");
        return true;
    }
    if (!m_filters.contains(id))
        return false;
    m_filter = id;
    return true;
}

QStringList ElementCatalogue::filterIds() const
{
    QStringList ids{QStringLiteral("ANY")};
    for (auto it = m_filters.constBegin(); it != m_filters.constEnd(); ++it)
        ids.append(it.key());
    std::sort(ids.begin() + 1, ids.end());
    return ids;
}

bool ElementCatalogue::isExcluded(quint32 flags) const
{
    if (m_filter == u"ANY")
        return false;
    // With filter bit 2, flags 0b011 lack that bit and are excluded; an id missing from m_filters
    // excludes nothing.
    const int bit = m_filters.value(m_filter, -1);
    return bit >= 0 && !(flags & (1u << bit));
}

QString ElementCatalogue::flagDescription(int bit) const
{
    for (const SyntaxFlag &f : m_flags) {
        if (f.bit == bit)
            return f.description;
    }
    return {};
}

QStringList ElementCatalogue::eventNames(QStringView element) const
{
    QStringList names;
    if (const CatalogueElement *e = findElement(element)) {
        for (const CatalogueAttribute &a : e->attributes) {
            if (a.isEvent())
                names.append(a.name);
        }
    }
    return names;
}

bool ElementCatalogue::load(const QString &fileName, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // Relative names resolve against the syntax folder; with no folder set they are opened as
    // given.
    const QString path = QFileInfo(fileName).isAbsolute() || m_folder.isEmpty()
        ? fileName
        : QDir(m_folder).filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("%1: %2").arg(path, file.errorString()));
    const QString content = QString::fromUtf8(file.readAll());

    QVector<CatalogueElement> elements;
    QVector<SyntaxFlag> flags;
    QHash<QString, int> filters;
    QHash<QString, QStringList> sets;
    QHash<QString, QStringList> values; // "name" or "name@ELEMENT" -> values
    QHash<QString, QString> descriptions;

    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int number = 0; number < lines.size(); ++number) {
        const QString line = lines[number].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString &key = words[0];
        // Rejoins the trailing words as free text, so runs of spaces in a description collapse to
        // one.
        auto rest = [&](int from) { return words.mid(from).join(QLatin1Char(' ')); };
        auto bad = [&]() {
            return fail(QStringLiteral("%1, line %2: cannot read \"%3\"").arg(path).arg(number + 1).arg(line));
        };
        if (key == u"flag" && words.size() >= 3) {
            bool ok = false;
            const int bit = words[1].toInt(&ok);
            if (!ok || bit < 0 || bit > 31)
                return bad();
            flags.append({bit, words[2], rest(3)});
        } else if (key == u"filter" && words.size() == 3) {
            // The id is stored upper-cased so setFilter() matches it in any case; a repeated id
            // replaces the earlier bit.
            bool ok = false;
            const int bit = words[2].toInt(&ok);
            if (!ok || bit < 0 || bit > 31)
                return bad();
            filters.insert(words[1].toUpper(), bit);
        } else if (key == u"set" && words.size() >= 2) {
            sets.insert(words[1], words.mid(2));
        } else if (key == u"values" && words.size() >= 2) {
            // A scoped target stores one key per listed element, e.g. "align@P,DIV left" gives the
            // keys "align@P" and "align@DIV".
            const QString target = words[1];
            const int at = int(target.indexOf(QLatin1Char('@')));
            if (at < 0) {
                values.insert(target.toLower(), words.mid(2));
            } else {
                const QString name = target.left(at).toLower();
                for (const QString &el : target.mid(at + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                    values.insert(name + QLatin1Char('@') + el.toUpper(), words.mid(2));
            }
        } else if (key == u"attr" && words.size() >= 2) {
            descriptions.insert(words[1].toLower(), rest(2));
        } else if (key == u"element" && words.size() >= 4) {
            CatalogueElement e;
            e.name = words[1].toUpper();
            if (words[2] == u"required")
                e.closingKind = ClosingRequired;
            else if (words[2] == u"optional")
                e.closingKind = ClosingOptional;
            else if (words[2] == u"forbidden")
                e.closingKind = ClosingForbidden;
            else
                return bad();
            e.flags = dtdFlags(words[3]);
            if (!e.flags)
                return bad();
            e.description = rest(4);
            elements.append(e);
        } else if (key == u"attrs" && !elements.isEmpty()) {
            // An attrs line before any element line falls through to the final else and fails.
            CatalogueElement &e = elements.last();
            QStringList items = words.mid(1);
            // Expand %SET items (sets may name other sets).
            for (int guard = 0; guard < 8; ++guard) {
                // Each round replaces every %NAME by its members; a cap of eight rounds keeps a
                // set that names itself from looping forever, and an unknown name fails the load.
                QStringList expanded;
                bool again = false;
                for (const QString &item : items) {
                    if (item.startsWith(QLatin1Char('%'))) {
                        if (!sets.contains(item.mid(1)))
                            return bad();
                        expanded += sets.value(item.mid(1));
                        again = true;
                    } else {
                        expanded.append(item);
                    }
                }
                items = expanded;
                if (!again)
                    break;
            }
            for (const QString &item : items) {
                CatalogueAttribute a;
                // A trailing ":L" keeps only the code-"L" types that the element also has: on an
                // "S" element, (Transitional|Frameset|Deprecated) & (Strict|Transitional|Frameset)
                // leaves Transitional|Frameset.
                const bool loose = item.endsWith(u":L");
                a.name = (loose ? item.chopped(2) : item).toLower();
                // A name already on the element, even one from an earlier attrs line, is skipped.
                if (e.findAttribute(a.name))
                    continue;
                a.flags = loose ? dtdFlags(u"L") & e.flags : e.flags;
                if (!loose && (e.flags & FlagDeprecated))
                    a.flags |= FlagDeprecated;
                if (a.name.startsWith(u"on"))
                    a.flags |= FlagEvent;
                a.description = descriptions.value(a.name);
                // A list scoped to this element wins over the attribute's general list.
                const QStringList vals = values.contains(a.name + QLatin1Char('@') + e.name)
                    ? values.value(a.name + QLatin1Char('@') + e.name)
                    : values.value(a.name);
                for (const QString &v : vals)
                    a.values.append({v, a.flags & ~quint32(FlagEvent)});
                e.attributes.append(a);
            }
        } else {
            return bad();
        }
    }
    if (elements.isEmpty())
        return fail(QStringLiteral("%1: no elements").arg(path));

    m_elements = std::move(elements);
    m_flags = std::move(flags);
    m_filters = std::move(filters);
    // With duplicate element names, findElement() finds the later one while elementNames() lists
    // both.
    m_index.clear();
    for (int i = 0; i < m_elements.size(); ++i)
        m_index.insert(m_elements[i].name, i);
    // A filter id that the new file no longer defines falls back to "ANY".
    if (!m_filters.contains(m_filter))
        m_filter = QStringLiteral("ANY");
    return true;
}

bool loadElementCatalogue(ElementCatalogue &catalogue, const QString &programFolder, QString *error)
{
    // The folder stays set even if loading fails.
    catalogue.setSyntaxFolder(QDir(programFolder).filePath(QStringLiteral("Syntax")));
    return catalogue.load(QStringLiteral("Syntax.bin"), error);
}

} // namespace vantor
