#pragma once
// Routines behind the document window's tag commands: the kind of a tag
// text, whether a dialog edits that kind, and removing the tags that already
// wrap a selection so that applying markup twice takes it off again. They
// work on plain texts; callers pass the text of the tag or the selection.
#include <QString>

QString GetTagKindName(const QString &TagText);
bool HasTagDialog(const QString &TagText);
bool StripWrappingTags(QString &OpenText, QString &CloseText);
bool IsTagText(const QString &Text);
QString ReplaceAllText(const QString &Text, const QString &Find, const QString &Replace,
                       bool IgnoreCase);
