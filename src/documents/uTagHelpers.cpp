/*
 * Classifies a tag text by lower-cased substring tests and peels repeated wrapping tags off a
 * selection. GetTagKindName feeds HasTagDialog. StripWrappingTags uses IsTagText and
 * ReplaceAllText to find and remove the outer tags of the joined open and close texts.
 */
#include "uTagHelpers.h"

#include "uTextHelpers.h"

#include <QStringList>

namespace {

// The text holds S followed somewhere later by ">".
bool containsTag(const QString &lowerText, const QString &start)
{
    return !ExtractSpan(lowerText, start, QStringLiteral(">")).isEmpty();
}

struct KindTest {
    const char *start;
    const char *kind;
};

// Checked in order and the first hit wins, so "<hr><p>" is a Line.
const KindTest kKindTests[] = {
    {"<hr", "Line"},
    {"<table", "Table"},
    {"<font", "Font"},
    {"<p", "Paragraph"},
    {"<ul", "Bulleted List"},
    {"<ol", "Numbered List"},
    {"<dl", "Definition List"},
    {"<textarea", "TextArea"},
    {"<select", "Select"},
    {"<input", "Input"},
};

QString linkKind(const QString &lower)
{
    // Also checked in order: a text with "href=" is a Hypertext Link whatever scheme follows.
    if (lower.contains(QLatin1String("http://")) || lower.contains(QLatin1String("href=")))
        return QStringLiteral("Hypertext Link");
    if (lower.contains(QLatin1String("mailto:")))
        return QStringLiteral("Email Link");
    if (lower.contains(QLatin1String("ftp://")))
        return QStringLiteral("FTP Link");
    if (lower.contains(QLatin1String("news://")))
        return QStringLiteral("News Link");
    return QString();
}

} // namespace

QString GetTagKindName(const QString &TagText)
{
    const QString lower = lowerAscii(TagText);
    // Page-level tags come first, so a text holding "<body" yields no kind even if it also holds
    // "<img".
    if (containsTag(lower, QStringLiteral("<html")) || containsTag(lower, QStringLiteral("<body")))
        return QString();
    if (containsTag(lower, QStringLiteral("<img")))
        return QStringLiteral("Image");
    if (containsTag(lower, QStringLiteral("<a href")))
        return linkKind(lower);
    for (const KindTest &test : kKindTests) {
        if (containsTag(lower, QString::fromLatin1(test.start)))
            return QString::fromLatin1(test.kind);
    }
    return QString();
}

bool HasTagDialog(const QString &TagText)
{
    static const QStringList withDialog = {
        QStringLiteral("Image"), QStringLiteral("Hypertext Link"), QStringLiteral("Email Link"),
        QStringLiteral("FTP Link"), QStringLiteral("News Link"), QStringLiteral("Line"),
        QStringLiteral("Font"), QStringLiteral("Paragraph"), QStringLiteral("TextArea"),
        QStringLiteral("Select"), QStringLiteral("Input"),
    };
    const QString kind = GetTagKindName(TagText);
    // This catches the three list kinds; Table is the one named kind without a dialog.
    return withDialog.contains(kind) || kind.contains(QLatin1String("List"));
}

bool IsTagText(const QString &Text)
{
    return Text.startsWith(QLatin1Char('<')) && Text.endsWith(QLatin1Char('>'));
}

QString ReplaceAllText(const QString &Text, const QString &Find, const QString &Replace,
                       bool IgnoreCase)
{
    if (Find.isEmpty())
        return Text;
    // The case-insensitive replacement comes from the three-argument overload.
    if (IgnoreCase)
        return ReplaceAllText(Text, Find, Replace);
    return QString(Text).replace(Find, Replace, Qt::CaseSensitive);
}

bool StripWrappingTags(QString &OpenText, QString &CloseText)
{
    const QString joined = OpenText + CloseText;
    const int gt = joined.indexOf(QLatin1Char('>'));
    const QString first = gt < 0 ? QString() : joined.left(gt + 1);
    // The result is used as a one-based position, with 0 meaning no "<" was found.
    const int lt = BackPos(int(joined.size()) - 1, joined, QStringLiteral("<"));
    const QString last = lt == 0 ? QString() : joined.mid(lt - 1);
    if (!IsTagText(first) || !IsTagText(last))
        return false;
    // Stops when the two tags overlap, as when joined is only "<b>" and serves as both.
    if (first.size() + last.size() > joined.size())
        return false;
    QString inner = joined.mid(first.size(), joined.size() - first.size() - last.size());

    bool stripped = false;
    // With first "<b>" and last "</b>", an inner "<b>x</b>" loses both, leaving OpenText "x" and
    // CloseText empty. A single wrapping leaves inner without them and returns false.
    if (inner.contains(first, Qt::CaseInsensitive)) {
        inner = ReplaceAllText(inner, first, QString(), true);
        OpenText = inner;
        stripped = true;
    }
    if (inner.contains(last, Qt::CaseInsensitive)) {
        inner = ReplaceAllText(inner, last, QString(), true);
        OpenText = inner;
        CloseText.clear();
        stripped = true;
    }
    return stripped;
}
