// Tag and attribute text: the first line is a tag or a stretch of markup,
// the second an attribute name, the rest a value.
#include "FuzzTargets.h"

#include "uPathHelpers.h"
#include "uTagText.h"
#include "uTextHelpers.h"

namespace vantorfuzz {

void FuzzTagText(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList parts = input.split(QLatin1Char('\n'));
    const QString text = parts.value(0);
    const QString name = parts.value(1);
    // For example, "a\nb\nc\nd" gives text "a", name "b" and value "c\nd". Missing lines become
    // empty strings through value().
    const QString value = parts.mid(2).join(QLatin1Char('\n'));

    QStringList list;
    SplitTagsAndText(list, text);
    // Splitting into tags and text must neither lose nor add characters: the pieces joined again
    // must equal the line.
    if (ConcatListItems(list) != text)
        Fail("tagtext", QStringLiteral("tags and text do not add up to the text"));
    SplitHTMLTags(text, list, true, true);
    SplitTagAttributes(text, list);
    // NextTag is called with one past its previous answer. An answer of 0 ends the walk, and an
    // answer not beyond the previous one fails, which keeps the loop finite.
    for (int pos = 1, last = 0; pos > 0; ++pos) {
        const QString tag = NextTag(text, pos);
        if (pos == 0)
            break;
        if (pos <= last)
            Fail("tagtext", QStringLiteral("NextTag does not advance at %1").arg(pos));
        last = pos;
        ElementName(tag);
        ExtractTagName(tag);
        MakeEndTag(tag);
    }
    GetTag(text, name);
    AttributeName(text);
    LocateAttribute(text, name);
    GetAttributeValue(text, name);
    RemoveAttribute(text, name);
    PosAfterFirstOf(name, text, 1);
    // Each editing call starts from a fresh copy of text, so one edit's output never feeds the
    // next. The exception is InsertBeforeText, which runs on the result of InsertAfterText.
    QString edited = text;
    SetAttribute(name + QLatin1Char('=') + value, edited);
    edited = text;
    RemoveTagPair(edited, name);
    edited = text;
    ReplaceStartTag(edited, name);
    edited = text;
    InsertAfterText(edited, name, value);
    InsertBeforeText(edited, name, value);

    GetTagAttribute(text, name);
    edited = text;
    SetTagAttribute(edited, name, value);
    edited = text;
    RemoveTagAttribute(edited, name);
    ExtractHTMLAttribute(text, name);
    StripQuotes(text);
}

} // namespace vantorfuzz
