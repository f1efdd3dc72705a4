#pragma once
// Small text routines over a tag or a short stretch of markup: split it
// into tags and text, find, replace and remove tags, and read, set and
// remove attributes. Tag and attribute names match without regard to case;
// results are cut from the given text, so its case survives. Positions are
// 1-based, 0 meaning "none".
#include <QString>
#include <QStringList>

QString ConcatListItems(const QStringList &list);
// Appends the tags and the text runs between them to list, in order.
void SplitTagsAndText(QStringList &list, const QString &text);

QString MakeEndTag(const QString &tag);
QString ElementName(const QString &tag);
QString ExtractTagName(const QString &tag);

// The next start tag at or after pos; pos becomes the position of its ">",
// or 0 (with an empty result) when no start tag is left.
QString NextTag(const QString &text, int &pos);
// The first start tag of that element (the name must end there: B finds
// no BODY), nested angle brackets counted; empty when none.
QString GetTag(const QString &text, const QString &name);
void RemoveTagPair(QString &text, const QString &tag);
void ReplaceStartTag(QString &text, const QString &newTag);
void InsertAfterText(QString &text, const QString &find, const QString &addition);
void InsertBeforeText(QString &text, const QString &find, const QString &addition);

struct TAttributeLocation
{
    int NameStart = 0;
    int NameEnd = 0;
    int EqualsSign = 0;
    int ValueStart = 0;
    int ValueEnd = 0; // the character that ends the value
};

QString AttributeName(const QString &attribute);
// Only attribute names are searched, never text inside a value: ALIGN is
// not found in STYLE="text-align: left".
TAttributeLocation LocateAttribute(const QString &tag, const QString &name);
QString GetAttributeValue(const QString &tag, const QString &name);
void SetAttribute(const QString &attribute, QString &tag);
QString RemoveAttribute(const QString &tag, const QString &name);

int PosAfterFirstOf(const QString &chars, const QString &text, int start);
