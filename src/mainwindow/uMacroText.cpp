#include "uMacroText.h"

namespace {

// Markers are matched without regard to case; a missing one leaves the text whole.
QString textAfter(const QString &Text, const QString &Marker)
{
    const qsizetype at = Text.indexOf(Marker, 0, Qt::CaseInsensitive);
    return at < 0 ? Text : Text.mid(at + Marker.size());
}

QString textBefore(const QString &Text, const QString &Marker)
{
    const qsizetype at = Text.indexOf(Marker, 0, Qt::CaseInsensitive);
    return at < 0 ? Text : Text.left(at);
}

} // namespace

QString MacroStartText(const QString &Entry)
{
    return textBefore(textAfter(Entry, QStringLiteral("}}{{")), QStringLiteral("{{}}"));
}

QString MacroEndText(const QString &Entry)
{
    return textAfter(Entry, QStringLiteral("{{}}"));
}
