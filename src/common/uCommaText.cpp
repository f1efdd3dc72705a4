/*
 * Joins and splits comma text. CommaTextJoin quotes only the items that need it. CommaTextSplit
 * walks the text once, skipping blanks (any character up to space) around items and separators.
 */
#include "uCommaText.h"

namespace {
bool needsQuotes(const QString &item)
{
    // An empty item is written bare, so it shows as nothing between two commas.
    if (item.isEmpty())
        return false;
    for (const QChar c : item)
        if (c.unicode() <= u' ' || c == u',' || c == u'"')
            return true;
    return false;
}

bool isBlank(QChar c) { return c.unicode() <= u' '; }
}

QString CommaTextJoin(const QStringList &Items)
{
    QString out;
    for (qsizetype i = 0; i < Items.size(); ++i) {
        if (i > 0)
            out += u',';
        const QString &item = Items.at(i);
        if (needsQuotes(item)) {
            QString quoted = item;
            // For example, the item a"b is written as "a""b".
            quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            out += u'"' + quoted + u'"';
        } else {
            out += item;
        }
    }
    return out;
}

QStringList CommaTextSplit(const QString &Text)
{
    QStringList items;
    const qsizetype n = Text.size();
    qsizetype i = 0;
    while (i < n && isBlank(Text.at(i)))
        ++i;
    while (i < n) {
        QString item;
        if (Text.at(i) == u'"') {
            ++i;
            // An unclosed quote takes everything up to the end of the text into the item.
            while (i < n) {
                if (Text.at(i) == u'"') {
                    // Inside quotes, a doubled quote is one literal quote and a single quote
                    // closes the item.
                    if (i + 1 < n && Text.at(i + 1) == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += Text.at(i++);
            }
            // Text after a closing quote up to the next separator belongs to
            // the same item, as a garbled store may hold it.
            while (i < n && Text.at(i) != u',' && !isBlank(Text.at(i)))
                item += Text.at(i++);
        } else {
            while (i < n && Text.at(i) != u',' && !isBlank(Text.at(i)))
                item += Text.at(i++);
        }
        // A comma at the very start gives an empty first item: ",a" splits to "" and "a".
        items << item;
        while (i < n && isBlank(Text.at(i)))
            ++i;
        if (i < n && Text.at(i) == u',') {
            ++i;
            while (i < n && isBlank(Text.at(i)))
                ++i;
            // A trailing comma with only blanks after it yields a final empty item, so "a," splits
            // to "a" and "".
            if (i == n)
                items << QString();
        }
    }
    return items;
}
